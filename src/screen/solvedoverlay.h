// "Solved!" over the board: black outline with a blurred shadow, light cyan fill, fading in and
// out over 100 ms. Clicks pass through it to the board.
#pragma once

#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

namespace vardello {

class SolvedOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SolvedOverlay(QWidget* parent = nullptr);

    // The text size and the board bound that sets the outline and shadow widths.
    void setSizes(double fontSize, double puzzleSize);
    // Fades to 1 or 0 over 100 ms; no change when already heading there.
    void setTargetOpacity(double target);
    double opacity() const { return _opacity; }
    double targetOpacity() const { return _target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderText();

    double _fontSize = 10;
    double _puzzleSize = 100;
    double _opacity = 0;
    double _target = 0;
    QVariantAnimation _fade;
    QImage _rendered; // the text with its outline and shadow, redrawn only when sizes change
};

} // namespace vardello
