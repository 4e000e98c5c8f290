// Text elements at pixel sizes.
#include "screen/textstyle.h"

#include "screen/pixels.h"

#include <algorithm>
#include <cmath>

namespace vardello {

namespace {
constexpr const char* boldProperty = "vardelloBold";
}

QFont textFont(const QFont& inherited, double fontSize, bool isBold) {
    QFont font = inherited;
    // Qt takes whole pixel sizes; a size of 0 would be ignored, so keep at least 1.
    font.setPixelSize(px(fontSize, 1));
    if (isBold) {
        font.setWeight(QFont::Bold);
    }
    return font;
}

QLabel* t(const QString& text, double fontSize, bool isBold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty(boldProperty, isBold);
    label->setFont(textFont(label->font(), fontSize, isBold));
    return label;
}

void setTextSize(QLabel* label, double fontSize) {
    const bool isBold = label->property(boldProperty).toBool();
    QFont font = label->font();
    font.setPixelSize(px(fontSize, 1));
    if (isBold) {
        font.setWeight(QFont::Bold);
    }
    label->setFont(font);
}

} // namespace vardello
