// A window onto the running game for the end-to-end tests: when VARDELLO_PROBE_DIR names a
// folder, the game answers requests written there with a description of its screen (and, on
// request, a grab of its window). Without that variable nothing is attached.
#pragma once

class QWidget;

namespace vardello {

class MyHomePage;

// Attaches the probe to the screen when the environment asks for it.
void attachScreenProbeFromEnvironment(MyHomePage& screen);

} // namespace vardello
