// A spinning progress indicator: a rotating arc in the theme's blue, shown while pictures load.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace vardello {

class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(double strokeWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double _strokeWidth;
    QTimer _timer; // repaints only while the spinner is visible
    // The arc's position follows the time since it was shown, so a late repaint catches up
    // instead of slowing the spin.
    QElapsedTimer _shown;
};

} // namespace vardello
