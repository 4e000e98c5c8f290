// A drop-down list of texts whose arrow is sized with its text (1.2 × the text size).
#pragma once

#include <QComboBox>

namespace vardello {

class DropDown : public QComboBox {
    Q_OBJECT

public:
    explicit DropDown(QWidget* parent = nullptr);

    // Replaces the entries (only when they differ) and shows `value` as the choice.
    void setEntries(const QStringList& items, const QString& value);
    void setFontSize(double fontSize);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _fontSize = 12;
};

} // namespace vardello
