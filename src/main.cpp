// Vardello: a sliding-tile quilt puzzle.
#include "screen/appshell.h"

#include <QApplication>
#include <QWidget>

#include <malloc.h>

int main(int, char** argv) {
    // Every new game decodes a few megabytes of tile pictures and drops the previous set. Keep
    // freed memory for reuse instead of handing it back and faulting fresh pages in each time:
    // on a virtual machine the page faults cost more than decoding the pictures.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    // The game has no command line: Qt sees the program's name only, so none of its own options
    // (-reverse, -stylesheet, -style, ...) can change the screen.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vardello::setUpApplication(app);
    const auto window = vardello::createMainWindow();
    window->show();
    return QApplication::exec();
}
