// The compact push-button look: small padding, rounded corners, colours from the palette, a wide
// focus frame in the theme's blue.
#include "screen/compactbutton.h"

#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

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
    // The border and the padding inside it keep one sum, so the label stays put when the
    // button takes the keyboard and its thin border grows into the wide blue focus frame.
    const int border = px(0.06 * fontSize, 1);
    const int focusFrame = theme::focusFrameWidth(fontSize);
    const int padV = px(0.15 * fontSize, 1);
    const int padH = px(0.6 * fontSize, 2);
    const auto number = [](int value) { return QString::number(std::max(0, value)); };
    const QString sheet =
        QStringLiteral("QPushButton { color: %1; background-color: %2; border: %3px solid %4;"
                       " border-radius: %5px; padding: %6px %7px; min-width: %8px;"
                       // The frame is the focus mark: no second one inside it.
                       " outline: none; }"
                       "QPushButton:hover { background-color: %9; }"
                       "QPushButton:pressed { background-color: %10; }"
                       "QPushButton:focus { border: %11px solid %12; padding: %13px %14px; }"
                       // Greyed but still legible, whatever the palette's own disabled colours.
                       "QPushButton:disabled { color: #8a8a8a; background-color: #e0e0e0;"
                       " border-color: #cfcfcf; }")
            .arg(text.name(), face.name(), number(border), face.darker(130).name(),
                 number(px(0.25 * fontSize, 2)), number(padV), number(padH),
                 number(px(1.5 * fontSize, 0)), face.lighter(106).name(), face.darker(115).name(),
                 number(focusFrame), theme::primaryBlue.name(), number(padV + border - focusFrame),
                 number(padH + border - focusFrame));
    button->setStyleSheet(sheet);
}

} // namespace vardello
