// The six pages of How to Play: each a column of texts on its own coloured page, sized by one
// text size.
#pragma once

#include <QSize>

#include <vector>

class QBoxLayout;
class QLabel;
class QWidget;

namespace vardello {

class Pager;

class HowToPlayPages {
public:
    static constexpr int count = 6;

    // Builds the six pages into the pager, in reading order; the pager owns them.
    explicit HowToPlayPages(Pager* pager);

    // The pages' text size and the padding around each column. The indent is one text size and
    // a list's number box 1.25 of it, so both follow the text.
    void setSizes(double textSize, int padding);
    // Whether every page shows its whole column on a page of this size.
    bool fitOn(QSize page) const;

private:
    Pager* _pager;
    std::vector<QWidget*> _pages;
    // The parts of the pages whose sizes follow the text size: the indented columns and the
    // number boxes of the lists.
    std::vector<QBoxLayout*> _indented;
    std::vector<QLabel*> _listLabels;
};

} // namespace vardello
