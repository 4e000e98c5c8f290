// The compact push-button look: small padding, rounded corners, colours from the palette.
#include "screen/compactbutton.h"

#include "screen/pixels.h"
#include "screen/textstyle.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace vardello {

void applyCompactStyle(QPushButton* button, double fontSize) {
    button->setFont(textFont(button->font(), fontSize));
    // The application's palette, not the button's: a style sheet rewrites the button's own
    // palette, and reading that back would feed the sheet its own colours on the next call.
    const QPalette palette = QApplication::palette(button);
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor focus = palette.color(QPalette::Active, QPalette::Highlight);
    // A fixed border width keeps the button from changing size when it takes the focus.
    const int border = px(0.06 * fontSize, 1);
    const QString sheet =
        QStringLiteral("QPushButton { color: %1; background-color: %2; border: %3px solid %4;"
                       " border-radius: %5px; padding: %6px %7px; min-width: %8px; }"
                       "QPushButton:hover { background-color: %9; }"
                       "QPushButton:pressed { background-color: %10; }"
                       "QPushButton:focus { border-color: %11; }"
                       // Greyed but still legible, whatever the palette's own disabled colours.
                       "QPushButton:disabled { color: #8a8a8a; background-color: #e0e0e0;"
                       " border-color: #cfcfcf; }")
            .arg(text.name(), face.name(), QString::number(border), face.darker(130).name(),
                 QString::number(px(0.25 * fontSize, 2)), QString::number(px(0.15 * fontSize, 1)),
                 QString::number(px(0.6 * fontSize, 2)), QString::number(px(1.5 * fontSize, 0)),
                 face.lighter(106).name(), face.darker(115).name(), focus.name());
    button->setStyleSheet(sheet);
}

} // namespace vardello
