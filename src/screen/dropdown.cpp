// The drop-down list.
#include "screen/dropdown.h"

#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>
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

void DropDown::setPossibleEntries(const QStringList& texts) {
    _possibleEntries = texts;
    updateGeometry();
}

void DropDown::setFontSize(double fontSize) {
    _fontSize = fontSize;
    const QFont font = textFont(QComboBox::font(), fontSize);
    setFont(font);
    view()->setFont(font);
    updateGeometry();
}

void DropDown::setFocusFrameWidth(int width) {
    _focusFrameWidth = std::max(2, width);
    updateGeometry();
    update();
}

// The frame around the value: thin, so the list is as wide as its longest entry and its arrow,
// yet never narrower than the focus frame drawn in it.
int DropDown::margin() const {
    return std::max(px(0.15 * _fontSize, 2), _focusFrameWidth);
}

int DropDown::arrowSize() const {
    return px(1.2 * _fontSize);
}

QSize DropDown::sizeHint() const {
    // The widest entry it holds or can ever hold, so the list keeps its width whichever entry
    // it shows. Advances are fractional: rounding one down would cut the last letter off that
    // entry.
    const QFontMetrics metrics(font());
    const QFontMetricsF exact(font());
    int widest = 0;
    const auto cover = [&](const QString& text) {
        widest = std::max(widest, static_cast<int>(std::ceil(exact.horizontalAdvance(text))));
    };
    for (int i = 0; i < count(); ++i) {
        cover(itemText(i));
    }
    for (const QString& text : _possibleEntries) {
        cover(text);
    }
    return {margin() + widest + arrowSize() + margin(),
            std::max(metrics.height(), arrowSize()) + 2 * margin()};
}

QRect DropDown::valueRect() const {
    return rect().adjusted(margin(), 0, -(arrowSize() + margin()), 0);
}

bool DropDown::showsWholeValue() const {
    // The same question the painting asks.
    const QString value = currentText();
    return fontMetrics().elidedText(value, Qt::ElideRight, valueRect().width()) == value;
}

void DropDown::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow; // drawn below, at the text's scale
    // The style's own focus mark is a faint line; the frame below replaces it.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (hasFocus()) {
        // In the margin round the value, so the value stays where it is.
        const double frame = _focusFrameWidth;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::primaryBlue, frame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2), frame, frame);
        painter.restore();
    }

    const double arrow = 1.2 * _fontSize;
    const QRectF box(width() - margin() - arrow, (height() - arrow) / 2.0, arrow, arrow);
    // The arrow fills the middle of its box, as a drop-down icon does: a triangle pointing down.
    QPolygonF triangle;
    triangle << QPointF(box.left() + arrow * 7 / 24, box.top() + arrow * 10 / 24)
             << QPointF(box.left() + arrow * 17 / 24, box.top() + arrow * 10 / 24)
             << QPointF(box.left() + arrow / 2, box.top() + arrow * 15 / 24);
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(triangle);

    painter.setPen(ink);
    // Only in windows too small for any legible size does the value get shortened.
    const QRect text = valueRect();
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
}

void DropDown::wheelEvent(QWheelEvent* event) {
    // A closed list does not scroll through its entries: the wheel goes on to the screen, which
    // ignores it. The open list is a popup of its own and scrolls there as usual.
    event->ignore();
}

void DropDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_F4:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // These open the list; the entry is chosen in it (click or Enter), Escape closes it.
        if (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) {
            event->ignore();
            return;
        }
        showPopup();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        event->accept(); // a closed combo box would step to the neighbouring entry
        return;
    default:
        break;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->accept(); // typing would jump to a matching entry: ignored on a closed list
        return;
    }
    event->ignore(); // Tab, Escape and the rest keep their usual meaning
}

} // namespace vardello
