// Vardello: a sliding-tile quilt puzzle.
#include "screen/appshell.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vardello::setUpApplication(app);
    const auto window = vardello::createMainWindow();
    window->show();
    return QApplication::exec();
}
