// What screen readers are told beyond Qt's own widgets: the window is a frame titled
// "Vardello", the board a table of its cells, the goal a picture named by its pattern, How to
// Play a dialog whose pager shows a screen reader only the page on screen.
#pragma once

namespace vardello {

class HowToPlayDialog;

// Registers the game's accessible interfaces with Qt. Call once the QApplication exists and
// before the window is shown; later calls do nothing.
void installAccessibility();

// Names the focused panel of the help dialog after the page on screen and gives it the page's
// text as description, following every page change, so a screen reader reads each page as the
// player turns to it.
void narrateHelp(HowToPlayDialog* dialog);

} // namespace vardello
