// A window onto the running game for the end-to-end tests: when VARDELLO_PROBE_DIR names a
// private folder, the game answers requests written there with a description of its screen
// (and, on request, a grab of its window). Only the program the tests play is built with it
// (CMake option VARDELLO_TEST_PROBE); the installed game has none.
#pragma once

namespace vardello {

class MyHomePage;

// Attaches the probe to the screen when the environment asks for it and the folder it names is
// the user's own and writable by no one else.
void attachScreenProbeFromEnvironment(MyHomePage& screen);

} // namespace vardello
