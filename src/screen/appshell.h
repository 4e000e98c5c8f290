// The application shell: name, theme, locale and the one window.
#pragma once

#include <QWidget>

#include <memory>

class QApplication;

namespace vardello {

class MyHomePage;

// The debug log goes to standard output. When whoever reads it has gone (`vardello | head -1`),
// a line that cannot be written is dropped and the game plays on: the broken pipe no longer ends
// the program. Call first thing in main.
void dropLogLinesNobodyReads();

// Around the construction of the QApplication: call watchForNoDisplay right before it and
// displayOpened right after. When Qt cannot open the display (no X display named, one that does
// not answer, no Wayland compositor), the game says so in one line on standard error, naming the
// display, and exits with status 1, instead of Qt's abort with its advice to reinstall. Qt's
// other messages of that time are passed on once the display is open.
void watchForNoDisplay();
void displayOpened();

// Application-wide settings: name "Vardello", the Fusion style with a blue palette, the single
// locale en-US, the font. Call once, right after the QApplication exists.
void setUpApplication(QApplication& app);

// The first size of the game's window on a screen whose available area is `available`: on a
// screen at least as wide as it is high a landscape window (width at least 1.7 × height), on a
// taller one a portrait window (width at most 0.6 × height), the largest such size within four
// fifths of the area's width and height, so the board gets 0.9 of the window's shorter side
// instead of the 0.6 a square window gives it. The ratios keep clear of the shapes' bounds
// (1.63 and 0.67), so a window a few pixels off still has its shape. Never larger than the area.
QSize firstWindowSize(const QSize& available);

// The game's window, titled "Vardello", sized to suit the display and centred on it. It builds the
// screen when it is first shown: the window is mapped first and the screen built while the display
// maps it, so the window is there sooner and its first frame, painted when the display exposes it,
// still shows the whole screen.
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
