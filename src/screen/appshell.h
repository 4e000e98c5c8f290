// The application shell: name, theme, locale and the one window.
#pragma once

#include <QWidget>

#include <memory>

class QApplication;

namespace vardello {

class MyHomePage;

// Application-wide settings: name "Vardello", the Fusion style with a blue palette, the single
// locale en-US, the font. Call once, right after the QApplication exists.
void setUpApplication(QApplication& app);

// The game's window, titled "Vardello", sized to suit the display. It builds the screen when it
// is first shown: the window is mapped first and the screen built while the display maps it, so
// the window is there sooner and its first frame, painted when the display exposes it, still
// shows the whole screen.
class MainWindow final : public QWidget {
public:
    MainWindow();
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The game's one screen; null until the window has been shown.
    MyHomePage* homePage() const { return _homePage; }

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MyHomePage* _homePage = nullptr;
};

std::unique_ptr<MainWindow> createMainWindow();

} // namespace vardello
