// The raised light-yellow band at the top: the title picture and two credit lines.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace vardello {

struct Dimensions;

class TitleBand : public QWidget {
    Q_OBJECT

public:
    explicit TitleBand(QWidget* parent = nullptr);

    // Sizes everything from the record and returns the height the band needs at that width.
    int applyDimensions(const Dimensions& dimensions, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();

    QPixmap _title;
    QLabel* _picture;
    QLabel* _creditTop;
    QLabel* _creditBottom;
    double _elevation = 0;
    double _gap = 0;
};

} // namespace vardello
