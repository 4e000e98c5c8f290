// The six pages of How to Play: their texts, and the sizes that follow the text size.
#include "screen/howtoplaypages.h"

#include "screen/pager.h"
#include "screen/pixels.h"
#include "screen/textstyle.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <initializer_list>

namespace vardello {

namespace {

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

struct PageContent {
    const char* name;
    void (*body)(const PageColumn&);
};

const PageContent pageContents[HowToPlayPages::count] = {
    {"Puzzle Elements", page1},  {"Puzzle Objective", page2}, {"Movement", page3},
    {"Puzzle Selection", page4}, {"Strategy Tips", page5},    {"Final Notes", page6},
};

} // namespace

HowToPlayPages::HowToPlayPages(Pager* pager) : _pager(pager) {
    for (int index = 0; index < count; ++index) {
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
              QStringLiteral("%1 of %2").arg(index + 1).arg(count));
        emptyLine(column);
        content.body(indent(column));
        // The column hangs from the top of the page; what is left stays empty below it.
        layout->addStretch(1);

        _pages.push_back(page);
        _pager->addPage(page);
    }
}

void HowToPlayPages::setSizes(double textSize, int padding) {
    const QFont pageFont = textFont(_pager->font(), textSize);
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

bool HowToPlayPages::fitOn(QSize page) const {
    // The layouts answer for the new sizes at once: a font change reaches every label, and
    // every label invalidates the layouts above it, before setSizes returns.
    return std::all_of(_pages.begin(), _pages.end(), [page](const QWidget* each) {
        return each->layout()->totalHeightForWidth(page.width()) <= page.height();
    });
}

} // namespace vardello
