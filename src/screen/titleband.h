// The raised light-yellow band at the top: the title picture and two credit lines.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace vardello {

struct Dimensions;

class TitleBand : public QWidget {
    Q_OBJECT

public:
    explicit TitleBand(QWidget* parent = nullptr);

    // Sizes everything from the record and returns the height of the band itself at that width.
    // The widget reaches lower by the room its shadow needs, which overlaps the gap below.
    int applyDimensions(const Dimensions& dimensions, int width);
    // Places the band (without its shadow room) at the given rectangle of the parent.
    void setBandGeometry(const QRect& band);
    int shadowRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();
    int bandHeight() const;

    QSize _titleSize; // the title picture's own size, for its proportions
    QLabel* _picture;
    QLabel* _creditTop;
    QLabel* _creditBottom;
    double _elevation = 0;
    double _gap = 0;
};

} // namespace vardello
