// The board area as a screen reader sees it: a table named "Board" of the board's rows and
// columns, one cell per cell of the board naming what it holds and where that belongs, and the
// board's news (BoardNarrator) as its description and as the name of a notification, its last
// child.
#pragma once

#include <QAccessibleWidget>

#include <map>

namespace vardello {

class BoardArea;
class Grid;

// What a screen reader reads that is no widget of its own and has nothing inside it (a board's
// cell, a notification): no object, no children, and a text the reader cannot change.
class LeafAccessible : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardArea* area);
    ~BoardAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The grid the board shows, or nullptr while pictures load.
    const Grid* grid() const;
    BoardArea* area() const;
    // A cell's rectangle on the screen.
    QRect cellRect(int row, int column) const;
    // The notification that carries the board's news, after the cells.
    QAccessibleInterface* news() const;

private:
    void dropCells();

    mutable std::map<int, QAccessible::Id> _cells; // by index, row after row
    mutable QAccessible::Id _news = 0;
};

} // namespace vardello
