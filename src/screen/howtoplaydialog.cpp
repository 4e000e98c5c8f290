// The how-to-play dialog: its overlay, panel, keys, fades and the six help pages.
#include "screen/howtoplaydialog.h"

#include "screen/compactbutton.h"
#include "screen/pager.h"
#include "screen/pixels.h"
#include "screen/textstyle.h"
#include "screen/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vardello {

namespace {

const QColor shadeColour(0, 0, 0, 138); // black at 54 %, dim enough to read as "behind"
const QColor lightRed = QColor::fromRgba(0xFFEF9A9A);
const QColor lightBlue = QColor::fromRgba(0xFF90CAF9);
const QColor pageTextColour = Qt::black;

// Where a page's content goes, and the lists of widgets whose sizes follow the dialog's
// geometry (the indented columns and the number boxes of the lists).
struct PageColumn {
    QBoxLayout* layout;
    std::vector<QBoxLayout*>* indented;
    std::vector<QLabel*>* listLabels;
};

// One run of a styled text: bold or at the page's own weight.
struct Run {
    QString text;
    bool isBold = false;
};

QLabel* addLabel(const PageColumn& column, const QString& text, Qt::TextFormat format) {
    auto* label = new QLabel(text);
    label->setTextFormat(format);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column.layout->addWidget(label);
    return label;
}

void line(const PageColumn& column, const QString& text) {
    addLabel(column, text, Qt::PlainText);
}

// An empty line is a text of one space, so it is exactly one line of the page's text high.
void emptyLine(const PageColumn& column) {
    line(column, QStringLiteral(" "));
}

// The page's name in bold, one space, then the counter in italic.
void title(const PageColumn& column, const QString& name, const QString& counter) {
    addLabel(
        column,
        QStringLiteral("<b>%1</b> <i>(%2)</i>").arg(name.toHtmlEscaped(), counter.toHtmlEscaped()),
        Qt::RichText);
}

PageColumn indent(const PageColumn& column) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(0);
    column.layout->addWidget(box);
    column.indented->push_back(layout);
    return {layout, column.indented, column.listLabels};
}

// A numbered row: the label in its fixed-width box, the text wrapping in the rest of the row,
// both from the same top edge so the number sits on the text's first line.
void row(const PageColumn& column, const QString& label, const QString& text,
         Qt::TextFormat format) {
    auto* rowBox = new QWidget;
    auto* layout = new QHBoxLayout(rowBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    column.layout->addWidget(rowBox);

    auto* number = new QLabel(label);
    number->setTextFormat(Qt::PlainText);
    number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(number, 0, Qt::AlignTop);
    column.listLabels->push_back(number);

    auto* body = new QLabel(text);
    body->setTextFormat(format);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(body, 1, Qt::AlignTop);
}

void listRow(const PageColumn& column, const QString& label, const QString& text) {
    row(column, label, text, Qt::PlainText);
}

void listRowFmt(const PageColumn& column, const QString& label, std::initializer_list<Run> runs) {
    QString html;
    for (const Run& run : runs) {
        const QString escaped = run.text.toHtmlEscaped();
        html += run.isBold ? QStringLiteral("<b>%1</b>").arg(escaped) : escaped;
    }
    row(column, label, html, Qt::RichText);
}

void page1(const PageColumn& body) {
    line(body, "Vardello is a sliding tile puzzle played on a square (or rectangular) grid.");
    emptyLine(body);
    line(body, "The grid is filled with various tiles:");
    const PageColumn list = indent(body);
    listRow(list, "1.", "Unit tiles that occupy 1 grid cell.");
    listRow(list, "2.",
            "Merged tiles (horizontal or vertical rectangles) that move as single piece.");
    listRow(list, "3.",
            "Fixed tiles (indicated by a circle in the center of the tile) which cannot move.");
    listRow(list, "4.", QStringLiteral("There is one cell that is empty — called the \"Blank\"."));
}

void page2(const PageColumn& body) {
    listRow(body, "1.",
            "The goal is to rearrange the tiles so as to match the (thumbnail) goal pattern.");
    listRow(body, "2.", "The blank needs to be in the lower right corner in the final pattern.");
    listRow(body, "3.",
            "When solved, the blank gets replaced by an extra image tile to complete the quilt "
            "pattern.");
}

void page3(const PageColumn& body) {
    listRow(body, "1.",
            "Click on tiles to move them in a line toward the blank. It is possible to move an "
            "entire line of tiles toward the blank.");
    listRow(body, "2.",
            "Rectangular (merged) tiles can only move in the direction of their long axis.");
    listRow(body, "3.", "A single click moving multiple tiles counts as 1 move in the Move Count.");
    listRow(body, "4.",
            "Arrow keys can be used from a keyboard, but will only move 1 tile at a time, and "
            "will only work with focus on the grid (use the 'Tab' key to shift focus until it is "
            "on the grid).");
}

void page4(const PageColumn& body) {
    listRow(body, "1.",
            "Select a puzzle from the \"Tile Layout\" Menu: This defines the piece shapes (unit "
            "and merged tiles) and fixed tiles (obstacles).");
    listRow(body, "2.", "Select a \"Difficulty\" Setting: Solved, Trivial, Easy, Medium, Hard.");
    listRow(body, "3.",
            "Select a Quilt Pattern from the \"Image\" menu. This sets the coloring pattern "
            "overlaid on the tiles.");
    listRow(body, "4.",
            "Each selection initializes a NEW (randomly scrambled) puzzle according to the "
            "selections. The amount of scrambling depends on the difficulty level.");
    listRowFmt(body, "5.",
               {{"Use the "},
                {"Restore", true},
                {" button to reset puzzle to the last scrambled state."}});
    listRowFmt(body, "6.",
               {{"The "},
                {"Rescramble", true},
                {" button creates a new random state (with the amount of scrambling determined "
                 "by the Difficulty selection)."}});
}

void page5(const PageColumn& body) {
    listRow(body, "1.", "Try starting with some corner and edge tiles.");
    listRow(body, "2.",
            "Since the blank must end up in the lower right corner, leave the tiles in that "
            "section until last.");
}

void page6(const PageColumn& body) {
    listRow(body, "1.",
            "Grid puzzles such as these (with 1 blank) have a parity constraint:\n"
            "It is not possible to swap EXACTLY 2 unit tiles, so all reachable positions "
            "involve an even number of swaps.");
    listRow(body, "2.",
            "Sometimes there are 2 or more tiles with identical color patterns. So if you've "
            "nearly solved a puzzle, but 2 distinct tiles remain swapped, look for 2 identical "
            "tiles to swap along with them.\n"
            "[Not all puzzles & patterns have identical tiles, though.]");
    emptyLine(body);
    line(body, "Enjoy!!");
}

// How tall a page's column is at a width, measured from its labels: after a font change the
// layouts' own answers lag behind until the event loop has run.
int columnHeight(const QLayout* layout, int width) {
    const QMargins margins = layout->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const bool isRow = qobject_cast<const QHBoxLayout*>(layout) != nullptr;
    const auto isFixedWidth = [](const QWidget* widget) {
        return widget->minimumWidth() == widget->maximumWidth();
    };
    // In a numbered row the number's box keeps its width and the text takes the rest.
    int fixedWidths = 0;
    for (int i = 0; isRow && i < layout->count(); ++i) {
        const QWidget* widget = layout->itemAt(i)->widget();
        if (widget != nullptr && isFixedWidth(widget)) {
            fixedWidths += widget->minimumWidth();
        }
    }
    int height = 0;
    int members = 0;
    for (int i = 0; i < layout->count(); ++i) {
        const QWidget* widget = layout->itemAt(i)->widget();
        if (widget == nullptr) {
            continue; // the stretch under the column takes whatever is left
        }
        int itemWidth = inner;
        if (isRow) {
            itemWidth = isFixedWidth(widget) ? widget->minimumWidth() : inner - fixedWidths;
        }
        int itemHeight = 0;
        if (widget->layout() != nullptr) {
            itemHeight = columnHeight(widget->layout(), itemWidth);
        } else if (widget->hasHeightForWidth()) {
            itemHeight = widget->heightForWidth(itemWidth);
        } else {
            itemHeight = widget->sizeHint().height();
        }
        height = isRow ? std::max(height, itemHeight) : height + itemHeight;
        ++members;
    }
    if (!isRow && members > 1) {
        height += layout->spacing() * (members - 1);
    }
    return height + margins.top() + margins.bottom();
}

struct PageContent {
    const char* name;
    void (*body)(const PageColumn&);
};

const PageContent pageContents[HowToPlayDialog::pageCount] = {
    {"Puzzle Elements", page1},  {"Puzzle Objective", page2}, {"Movement", page3},
    {"Puzzle Selection", page4}, {"Strategy Tips", page5},    {"Final Notes", page6},
};

} // namespace

HowToPlayDialog* HowToPlayDialog::open(QWidget* window) {
    auto* dialog = new HowToPlayDialog(window);
    dialog->show();
    dialog->raise();
    dialog->_panel->setFocus(Qt::OtherFocusReason);
    dialog->fadeTo(1.0);
    return dialog;
}

HowToPlayDialog::HowToPlayDialog(QWidget* window)
    : QWidget(window), _window(window), _dimensions(QSizeF(window->size())),
      _panel(new QWidget(this)), _panelLayout(new QVBoxLayout(_panel)), _pager(new Pager),
      _ok(new QPushButton(QStringLiteral("OK"))), _fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("helpDialog"));
    _panel->setObjectName(QStringLiteral("helpPanel"));
    _ok->setObjectName(QStringLiteral("helpOk"));
    // Nothing under the shade may take a click, a wheel turn or a key while the dialog is up.
    setAttribute(Qt::WA_NoMousePropagation);
    // A click on the shade hands the focus to the panel rather than to the screen behind.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(_panel);

    _panel->setAutoFillBackground(true);
    QPalette panelPalette = _panel->palette();
    panelPalette.setColor(QPalette::Window, theme::paleCyan);
    _panel->setPalette(panelPalette);
    _panel->setFocusPolicy(Qt::StrongFocus);
    _panel->installEventFilter(this);

    _panelLayout->addWidget(_pager, 1);
    _panelLayout->addWidget(_ok, 0, Qt::AlignHCenter);
    // Enter on the focused "OK" presses it, as well as reaching the key listener.
    _ok->setAutoDefault(true);
    _ok->installEventFilter(this);
    connect(_ok, &QPushButton::clicked, this, &HowToPlayDialog::requestClose);
    setTabOrder(_panel, _ok);

    buildPages();

    _fade->setDuration(fadeMs);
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
            placePanel();
            update();
        }
    });

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusInside(now); });
    window->installEventFilter(this);
    setGeometry(window->rect());
    applyDimensions();
}

HowToPlayDialog::~HowToPlayDialog() {
    // Destroying a widget moves the focus away, and QApplication reports that before the
    // QObject part of this dialog disconnects itself: stop listening while still a dialog.
    disconnect(qApp, nullptr, this, nullptr);
}

void HowToPlayDialog::buildPages() {
    for (int index = 0; index < pageCount; ++index) {
        const PageContent& content = pageContents[index];
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        // Pages 1, 3 and 5 are red, 2, 4 and 6 blue, so the neighbours at the edges stand out.
        palette.setColor(QPalette::Window, index % 2 == 0 ? lightRed : lightBlue);
        palette.setColor(QPalette::WindowText, pageTextColour);
        page->setPalette(palette);

        auto* layout = new QVBoxLayout(page);
        layout->setSpacing(0);
        const PageColumn column{layout, &_indented, &_listLabels};
        title(column, QString::fromUtf8(content.name),
              QStringLiteral("%1 of %2").arg(index + 1).arg(pageCount));
        emptyLine(column);
        content.body(indent(column));
        // The column hangs from the top of the page; what is left stays empty below it.
        layout->addStretch(1);

        _pages.push_back(page);
        _pager->addPage(page);
    }
}

void HowToPlayDialog::applyDimensions() {
    const Dimensions& d = _dimensions;
    const int margin = px(d.space1);
    const QRect panel = rect().adjusted(margin, margin, -margin, -margin);
    _panelRect = panel;
    placePanel();
    const int padding = px(d.space2);
    _panelLayout->setContentsMargins(padding, padding, padding, padding);
    _panelLayout->setSpacing(padding);
    applyCompactStyle(_ok, d.h2);

    // The pages' size, worked out here rather than read back: the layouts only place the
    // pager on the next turn of the event loop.
    const int pagerWidth = std::max(0, panel.width() - 2 * padding);
    const int pagerHeight = std::max(0, panel.height() - 3 * padding - _ok->sizeHint().height());
    const int pageWidth = static_cast<int>(std::floor(Pager::viewportFraction * pagerWidth));

    applyPageSizes(d.dialogFontSize);
    if (pagesFit(pageWidth, pagerHeight)) {
        return;
    }
    // A page must not cut its text off, and it cannot scroll. In a window too flat for the
    // longest page (a wide landscape, or the smallest windows), all six pages step down
    // together to the largest whole pixel size at which every one of them fits.
    for (int size = px(d.dialogFontSize) - 1; size >= 1; --size) {
        applyPageSizes(size);
        if (pagesFit(pageWidth, pagerHeight)) {
            return;
        }
    }
}

void HowToPlayDialog::applyPageSizes(double textSize) {
    // The indent is one text size and a list's number box 1.25 of it, so both shrink with it.
    const QFont pageFont = textFont(_pager->font(), textSize);
    const int padding = px(_dimensions.space2);
    for (QWidget* page : _pages) {
        page->setFont(pageFont);
        page->layout()->setContentsMargins(padding, padding, padding, padding);
    }
    for (QBoxLayout* column : _indented) {
        column->setContentsMargins(px(textSize), 0, 0, 0);
    }
    for (QLabel* label : _listLabels) {
        label->setFixedWidth(px(1.25 * textSize));
    }
}

bool HowToPlayDialog::pagesFit(int pageWidth, int pageHeight) const {
    return std::all_of(_pages.begin(), _pages.end(), [=](const QWidget* page) {
        return columnHeight(page->layout(), pageWidth) <= pageHeight;
    });
}

void HowToPlayDialog::requestClose() {
    if (_closed) {
        return;
    }
    _closed = true;
    fadeTo(0.0);
}

void HowToPlayDialog::finishFade() {
    if (_fade->state() != QAbstractAnimation::Stopped) {
        _fade->setCurrentTime(_fade->totalDuration());
    }
}

bool HowToPlayDialog::isFading() const {
    return _fade->state() == QAbstractAnimation::Running;
}

void HowToPlayDialog::placePanel() {
    // While fading, the panel keeps its size, its layout and the keyboard focus, but stands
    // outside the dialog, where nothing of it is painted.
    const int outOfSight = isFading() ? -(_panelRect.right() + 10000) : 0;
    _panel->setGeometry(_panelRect.translated(outOfSight, 0));
}

void HowToPlayDialog::showFadeFrame(double opacity) {
    _opacity = opacity;
    if (isFading()) {
        placePanel();
        _panelPicture = _panel->grab(); // as it is now: its pages may be moving
    }
    update();
}

void HowToPlayDialog::fadeTo(double opacity) {
    _fade->stop();
    const double from = _opacity;
    _fade->setStartValue(from);
    _fade->setEndValue(opacity);
    // A fade that starts part of the way (a close during the fade-in) keeps the same pace.
    const auto duration = px(fadeMs * std::abs(opacity - from));
    _fade->setDuration(std::max(1, duration));
    _fade->start();
    showFadeFrame(from);
}

bool HowToPlayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window) {
        if (event->type() == QEvent::Resize) {
            setGeometry(_window->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A widget the screen adds or moves into the window lands on top; put the shade
            // back over it once it has settled in.
            QMetaObject::invokeMethod(
                this, [this] { raise(); }, Qt::QueuedConnection);
        }
        return false;
    }
    // A key the focused "OK" passes on travels up to the panel as well: act on it once.
    if (event->type() == QEvent::KeyPress && (watched == _ok || !_ok->hasFocus())) {
        handleKey(static_cast<QKeyEvent*>(event));
    }
    // Only listening: the event goes on to the button or the panel as usual.
    return false;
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

bool HowToPlayDialog::focusNextPrevChild(bool next) {
    if (_closed) {
        // Fading out (or hiding, which moves the focus on): the screen may have it back.
        return QWidget::focusNextPrevChild(next);
    }
    // Tab and Backtab go round the panel and "OK" only; the screen behind stays out of reach.
    QWidget* target = _ok->hasFocus() ? _panel : _ok;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void HowToPlayDialog::keepFocusInside(QWidget* now) {
    if (_closed || now == nullptr || now == this || isAncestorOf(now) ||
        now->window() != window()) {
        return;
    }
    // Something behind the shade took the focus (the screen asking for it right after opening
    // the dialog, say): the dialog keeps it while open. Queued, as the focus is mid-change.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!_closed) {
                _panel->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

void HowToPlayDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _dimensions = Dimensions(QSizeF(size()));
    applyDimensions();
}

void HowToPlayDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor shade = shadeColour;
    shade.setAlphaF(shadeColour.alphaF() * static_cast<float>(_opacity));
    painter.fillRect(rect(), shade);
    if (!_panelPicture.isNull()) {
        painter.setOpacity(_opacity);
        painter.drawPixmap(_panelRect.topLeft(), _panelPicture);
    }
}

// The shade swallows every pointer event, so a click on it does nothing at all.
void HowToPlayDialog::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void HowToPlayDialog::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void HowToPlayDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void HowToPlayDialog::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void HowToPlayDialog::wheelEvent(QWheelEvent* event) {
    event->accept();
}
void HowToPlayDialog::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

// Keys that nothing inside used stop here instead of reaching the screen behind.
void HowToPlayDialog::keyPressEvent(QKeyEvent* event) {
    event->accept();
}
void HowToPlayDialog::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace vardello
