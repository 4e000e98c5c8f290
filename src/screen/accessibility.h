// What screen readers are told beyond Qt's own widgets: the window is a frame titled
// "Vardello", the board a table of its cells, the goal a picture named by its pattern, How to
// Play a dialog whose pager shows a screen reader only the page on screen.
#pragma once

class QAccessibleEvent;
class QAccessibleInterface;

namespace vardello {

class HowToPlayDialog;

// Registers the game's accessible interfaces with Qt. Call once the QApplication exists and
// before the window is shown; later calls do nothing.
void installAccessibility();

// Names the focused panel of the help dialog after the page on screen and gives it the page's
// text as description, following every page change, so a screen reader reads each page as the
// player turns to it.
void narrateHelp(HowToPlayDialog* dialog);

// Hands an event to the screen reader, through Qt, and to the watcher, if one is set.
void tellScreenReader(QAccessibleEvent& event);
// Hides and shows a notification again, so that a screen reader reads its text out: Orca speaks
// a notification that shows, whatever has the focus.
void showNotificationAnew(QAccessibleInterface* notification);
// Sees every event tellScreenReader sends, whether or not a screen reader listens. Qt's own
// update handler hears nothing where the platform has no accessibility (the offscreen platform
// of the tests: measured, QAccessible::isActive() stays false there even after setActive), so
// tests watch here. nullptr stops watching.
using AccessibilityWatcher = void (*)(QAccessibleEvent* event);
void watchAccessibilityEvents(AccessibilityWatcher watcher);

} // namespace vardello
