// The how-to-play dialog: its panel, keys and sizes.
#include "screen/howtoplaydialog.h"

#include "screen/compactbutton.h"
#include "screen/pager.h"
#include "screen/pixels.h"
#include "screen/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <cmath>

namespace vardello {

HowToPlayDialog* HowToPlayDialog::open(QWidget* window) {
    auto* dialog = new HowToPlayDialog(window);
    dialog->fadeIn();
    dialog->_panel->setFocus(Qt::OtherFocusReason);
    return dialog;
}

HowToPlayDialog::HowToPlayDialog(QWidget* window)
    : ModalOverlay(window), _dimensions(QSizeF(window->size())), _panel(new QWidget(this)),
      _panelLayout(new QVBoxLayout(_panel)), _pager(new Pager),
      _ok(new QPushButton(QStringLiteral("OK"))), _pages(_pager) {
    setObjectName(QStringLiteral("helpDialog"));
    _panel->setObjectName(QStringLiteral("helpPanel"));
    _ok->setObjectName(QStringLiteral("helpOk"));
    // A click on the shade hands the focus to the panel rather than to the screen behind.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(_panel);

    _panel->setAutoFillBackground(true);
    QPalette panelPalette = _panel->palette();
    panelPalette.setColor(QPalette::Window, theme::paleCyan);
    _panel->setPalette(panelPalette);
    _panel->setFocusPolicy(Qt::StrongFocus);

    _panelLayout->addWidget(_pager, 1);
    _panelLayout->addWidget(_ok, 0, Qt::AlignHCenter);
    // Enter on the focused "OK" presses it; Escape goes on to the dialog.
    _ok->setAutoDefault(true);
    _ok->setDefault(true);
    _ok->installEventFilter(this);
    connect(_ok, &QPushButton::clicked, this, &HowToPlayDialog::requestClose);
    setTabOrder(_panel, _ok);

    applyDimensions();
}

void HowToPlayDialog::applyDimensions() {
    const Dimensions& d = _dimensions;
    const int margin = px(d.space1);
    placePanel(_panel, rect().adjusted(margin, margin, -margin, -margin));
    const int padding = px(d.space2);
    _panelLayout->setContentsMargins(padding, padding, padding, padding);
    _panelLayout->setSpacing(padding);
    applyCompactStyle(_ok, d.h2);
    // Placed now rather than on the next turn of the event loop, so the pager's size is known.
    _panelLayout->activate();
    const QSize page(static_cast<int>(std::floor(Pager::viewportFraction * _pager->width())),
                     _pager->height());

    _pages.setSizes(d.dialogFontSize, padding);
    // A page must not cut its text off, and it cannot scroll. In a window too flat for the
    // longest page (a wide landscape, or the smallest windows), all six pages step down
    // together to the largest whole pixel size at which every one of them fits.
    for (int size = px(d.dialogFontSize) - 1; size >= 1 && !_pages.fitOn(page); --size) {
        _pages.setSizes(size, padding);
    }
}

bool HowToPlayDialog::eventFilter(QObject* watched, QEvent* event) {
    // The focused "OK" would take the arrows to move the focus: they turn the pages instead.
    if (watched == _ok && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            handleKey(key);
            return true;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

void HowToPlayDialog::keyPressEvent(QKeyEvent* event) {
    handleKey(event);
    ModalOverlay::keyPressEvent(event);
}

void HowToPlayDialog::handleKey(const QKeyEvent* event) {
    // Auto-repeats count as presses too; the closed flag keeps a held key from closing twice.
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        requestClose();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (_pager->count() == 0) {
            break;
        }
        // From the middle of a drag or a glide, the step is taken from the nearest page.
        const int nearest = static_cast<int>(std::floor(_pager->currentPage() + 0.5));
        _pager->animateToPage(event->key() == Qt::Key_Left ? nearest - 1 : nearest + 1);
        break;
    }
    default:
        break;
    }
}

void HowToPlayDialog::resizeEvent(QResizeEvent* event) {
    ModalOverlay::resizeEvent(event);
    _dimensions = Dimensions(QSizeF(size()));
    applyDimensions();
}

} // namespace vardello
