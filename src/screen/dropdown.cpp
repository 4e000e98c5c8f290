// The drop-down list.
#include "screen/dropdown.h"

#include "screen/textstyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <cmath>

namespace vardello {

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::StrongFocus);
}

void DropDown::setEntries(const QStringList& items, const QString& value) {
    QStringList current;
    for (int i = 0; i < count(); ++i) {
        current << itemText(i);
    }
    if (current != items) {
        clear();
        addItems(items);
    }
    setCurrentIndex(static_cast<int>(items.indexOf(value)));
}

void DropDown::setFontSize(double fontSize) {
    _fontSize = fontSize;
    const QFont font = textFont(QComboBox::font(), fontSize);
    setFont(font);
    view()->setFont(font);
    updateGeometry();
}

QSize DropDown::sizeHint() const {
    // The widest entry, a little padding and room for the arrow.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    }
    const int arrow = static_cast<int>(std::lround(1.2 * _fontSize));
    const int pad = static_cast<int>(std::lround(0.4 * _fontSize));
    return {widest + arrow + 3 * pad, metrics.height() + pad};
}

void DropDown::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow; // drawn below, at the text's scale
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const double arrow = 1.2 * _fontSize;
    const double pad = 0.4 * _fontSize;
    const QRectF box(width() - pad - arrow, (height() - arrow) / 2.0, arrow, arrow);
    // The arrow fills the middle of its box, as a drop-down icon does: a triangle pointing down.
    QPolygonF triangle;
    triangle << QPointF(box.left() + arrow * 7 / 24, box.top() + arrow * 10 / 24)
             << QPointF(box.left() + arrow * 17 / 24, box.top() + arrow * 10 / 24)
             << QPointF(box.left() + arrow / 2, box.top() + arrow * 15 / 24);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(triangle);

    QRect textRect =
        rect().adjusted(static_cast<int>(pad), 0, -static_cast<int>(pad + arrow + pad), 0);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A list squeezed by a narrow window shortens its text rather than overlap its neighbours.
    const QString text = fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace vardello
