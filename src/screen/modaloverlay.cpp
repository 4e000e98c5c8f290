// The modal layer: shade, blocked input, Tab kept inside, fades and closing once.
#include "screen/modaloverlay.h"

#include "screen/pixels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vardello {

namespace {
const QColor shadeColour(0, 0, 0, 138); // black at 54 %, dim enough to read as "behind"
}

ModalOverlay::ModalOverlay(QWidget* window)
    : QWidget(window), _window(window), _fade(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_NoMousePropagation);
    connect(_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showFadeFrame(value.toDouble()); });
    connect(_fade, &QVariantAnimation::finished, this, [this] {
        if (_closed) {
            hide();
            emit closed();
            deleteLater();
        } else {
            // At rest: the panel paints itself again, in its place.
            _panelPicture = QPixmap();
            movePanel();
            update();
        }
    });
    window->installEventFilter(this);
    setGeometry(window->rect());
}

void ModalOverlay::placePanel(QWidget* panel, const QRect& rect) {
    _panel = panel;
    _panelRect = rect;
    movePanel();
}

void ModalOverlay::fadeIn() {
    show();
    raise();
    fadeTo(1.0);
}

void ModalOverlay::requestClose() {
    if (_closed) {
        return;
    }
    _closed = true;
    fadeTo(0.0);
}

void ModalOverlay::finishFade() {
    if (_fade->state() != QAbstractAnimation::Stopped) {
        _fade->setCurrentTime(_fade->totalDuration());
    }
}

bool ModalOverlay::isFading() const {
    return _fade->state() == QAbstractAnimation::Running;
}

void ModalOverlay::fadeTo(double opacity) {
    _fade->stop();
    const double from = _opacity;
    _fade->setStartValue(from);
    _fade->setEndValue(opacity);
    // A fade that starts part of the way (a close during the fade-in) keeps the same pace.
    _fade->setDuration(std::max(1, px(fadeMs * std::abs(opacity - from))));
    _fade->start();
    showFadeFrame(from);
}

void ModalOverlay::showFadeFrame(double opacity) {
    _opacity = opacity;
    if (isFading() && _panel != nullptr) {
        movePanel();
        _panelPicture = _panel->grab(); // as it is now: its pages may be moving
    }
    update();
}

void ModalOverlay::movePanel() {
    if (_panel != nullptr) {
        const int outOfSight = isFading() ? -(_panelRect.right() + 10000) : 0;
        _panel->setGeometry(_panelRect.translated(outOfSight, 0));
    }
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window) {
        if (event->type() == QEvent::Resize) {
            setGeometry(_window->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A widget the screen adds or moves into the window lands on top; put the shade
            // back over it once it has settled in.
            QMetaObject::invokeMethod(
                this, [this] { raise(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    if (_closed) {
        // Fading out (or hiding, which moves the focus on): the screen may have it back.
        return QWidget::focusNextPrevChild(next);
    }
    // Tab and Backtab go round the overlay's own widgets; the screen behind stays out of reach.
    QWidget* const from = QApplication::focusWidget();
    if (from == nullptr || !isAncestorOf(from)) {
        return false;
    }
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != from &&
             !(isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled() &&
               (candidate->focusPolicy() & Qt::TabFocus) != 0));
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor shade = shadeColour;
    shade.setAlphaF(shadeColour.alphaF() * static_cast<float>(_opacity));
    painter.fillRect(rect(), shade);
    if (!_panelPicture.isNull()) {
        painter.setOpacity(_opacity);
        painter.drawPixmap(_panelRect.topLeft(), _panelPicture);
    }
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void ModalOverlay::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace vardello
