// A spinning progress indicator: a rotating arc in the theme's blue, shown while pictures load.
#pragma once

#include <QTimer>
#include <QWidget>

namespace vardello {

class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(double strokeWidth, QWidget* parent = nullptr);

    void setStrokeWidth(double strokeWidth);
    double strokeWidth() const { return _strokeWidth; }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double _strokeWidth;
    QTimer _timer; // ticks only while the spinner is visible
    int _frame = 0;
};

} // namespace vardello
