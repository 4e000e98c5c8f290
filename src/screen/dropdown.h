// A drop-down list of texts whose arrow is sized with its text (1.2 × the text size), with a
// focus frame in the theme's blue.
#pragma once

#include <QComboBox>

namespace vardello {

// The list opens on a click or from the keyboard and chooses only in the open list: the wheel
// over a closed list and the keys that would step a closed combo box through its entries do
// not change the choice (a choice starts a new game, which must never happen by accident).
class DropDown : public QComboBox {
    Q_OBJECT

public:
    explicit DropDown(QWidget* parent = nullptr);

    // Replaces the entries (only when they differ) and shows `value` as the choice.
    void setEntries(const QStringList& items, const QString& value);
    // Every text the list can ever hold, whatever its entries now: its size covers the widest
    // of them, so changing the entries never changes the list's size.
    void setPossibleEntries(const QStringList& texts);
    void setFontSize(double fontSize);
    // The focus frame's width; the margin round the value is at least as wide.
    void setFocusFrameWidth(int width);
    // Whether the shown value fits uncut in the list's present width.
    bool showsWholeValue() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int margin() const;
    int arrowSize() const;
    QRect valueRect() const;

    double _fontSize = 12;
    QStringList _possibleEntries;
    int _focusFrameWidth = 2;
};

} // namespace vardello
