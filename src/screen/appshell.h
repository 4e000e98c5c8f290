// The application shell: name, theme, locale, the board's notifications on the event loop, and
// the one window.
#pragma once

#include <memory>

class QApplication;
class QWidget;

namespace vardello {

// Delivers the board's change notifications from Qt's event loop.
void bindNotificationsToEventLoop();

// Application-wide settings: name "Vardello", the Fusion style with a blue palette, the single
// locale en-US, the font. Call once, right after the QApplication exists.
void setUpApplication(QApplication& app);

// The game's window: the screen, titled "Vardello", sized to suit the display.
std::unique_ptr<QWidget> createMainWindow();

} // namespace vardello
