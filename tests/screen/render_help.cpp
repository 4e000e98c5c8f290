// Renders the help dialog on one page over a plain window of a given size, to a PNG file, so the
// pages can be looked at in every window shape.
#include "screen/compactbutton.h"
#include "screen/howtoplaydialog.h"
#include "screen/pager.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: render_help WIDTH HEIGHT PAGE OUTPUT.png\n"
               "  PAGE 1 to 6 shows the dialog on that page; 0 shows the window alone.\n",
               stderr);
    return 2;
}

// Something to see behind the shade, with the compact buttons as the screen shows them.
void fillBackdrop(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(QStringLiteral("The game screen behind the dialog"));
    layout->addWidget(label);
    const double fontSize = 0.0375 * std::min(window->width(), window->height());
    for (const char* text : {"How to Play", "Restore", "Rescramble", "Next Level"}) {
        auto* button = new QPushButton(QString::fromUtf8(text));
        vardello::applyCompactStyle(button, fontSize);
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->itemAt(layout->count() - 1)->widget()->setEnabled(false);
    layout->addStretch(1);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The look the game sets up for itself: Fusion on a blue palette.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Highlight, QColor::fromRgba(0xFF2196F3));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFFB2EBF2));
    QApplication::setPalette(palette);

    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        return usage();
    }
    bool ok = true;
    const int width = args[1].toInt(&ok);
    const int height = ok ? args[2].toInt(&ok) : 0;
    const int page = ok ? args[3].toInt(&ok) : 0;
    if (!ok || width <= 0 || height <= 0 || page < 0 || page > 6) {
        return usage();
    }

    QWidget window;
    window.resize(width, height);
    fillBackdrop(&window);
    window.show();
    if (page > 0) {
        auto* dialog = vardello::HowToPlayDialog::open(&window);
        dialog->finishFade();
        dialog->pager()->setCurrentPage(page - 1);
    }
    // Let the layouts settle before taking the picture.
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    if (!window.grab().save(args[4])) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
