// Vardello: a sliding-tile quilt puzzle.
#include "screen/appshell.h"

#include <QApplication>

#ifdef VARDELLO_TEST_PROBE
#include "screen/screenprobe.h"
#endif

int main(int, char** argv) {
    vardello::dropLogLinesNobodyReads();
    // The game has no command line: Qt sees the program's name only, so none of its own options
    // (-reverse, -stylesheet, -style, ...) can change the screen.
    int qtArgc = 1;
    vardello::watchForNoDisplay();
    QApplication app(qtArgc, argv);
    vardello::displayOpened();
    vardello::setUpApplication(app);
    const auto window = vardello::createMainWindow();
    window->show();
#ifdef VARDELLO_TEST_PROBE
    // Only the game the end-to-end tests play has the probe; the installed game has none.
    vardello::attachScreenProbeFromEnvironment(*window->homePage());
#endif
    return QApplication::exec();
}
