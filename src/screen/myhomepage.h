// The game's one screen: title band, selection row, goal, command buttons and the board with its
// move count line, arranged for portrait, landscape or square windows.
#pragma once

#include "board/thumbnail.h"
#include "model/grid.h"
#include "screen/boardcommands.h"
#include "screen/dimensions.h"
#include "screen/howtoplaydialog.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPushButton;

namespace vardello {

struct Arrangement;
class AssetBundle;
class BoardArea;
class BoardFocus;
class BoardNarrator;
class DropDown;
class MoveCountLine;
class MyHomePageState;
struct SectionSizes;
class Spinner;
class TitleBand;

class MyHomePage : public QWidget {
    Q_OBJECT

public:
    explicit MyHomePage(std::shared_ptr<const AssetBundle> bundle, QWidget* parent = nullptr);
    explicit MyHomePage(QWidget* parent = nullptr);
    ~MyHomePage() override;

    MyHomePageState& controller() const { return *_state; }
    Orientation orientation() const { return _orientation; }

    // The pieces of the screen, for tests and screenshots.
    DropDown* levelList() const { return _levelList; }
    DropDown* difficultyList() const { return _difficultyList; }
    DropDown* designList() const { return _designList; }
    QPushButton* howToPlayButton() const { return _howToPlayButton; }
    QPushButton* restoreButton() const { return _restoreButton; }
    QPushButton* rescrambleButton() const { return _rescrambleButton; }
    QPushButton* nextLevelButton() const { return _nextLevelButton; }
    BoardArea* boardArea() const { return _boardArea; }
    MoveCountLine* moveCountLine() const { return _moveCount; }
    Thumbnail* thumbnail() const { return _thumbnail; }
    HowToPlayDialog* helpDialog() const { return _dialog; }
    // The board's commands, in its context menu and on their keys.
    QMenu* boardMenu() const { return _commands->menu(); }
    QAction* undoAction() const { return _commands->undo(); }
    QAction* redoAction() const { return _commands->redo(); }
    QAction* hintAction() const { return _commands->hint(); }
    QAction* solveAction() const { return _commands->solve(); }

    // Brings every widget up to the controller's state (the screen's build step).
    void build();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createWidgets();
    void connectController();
    void layOut();
    void openHelp();
    void showHint(Point cell, Direction direction);

    // Steps the selection row's text down until the row fits the width, and measures it.
    void fitSelectionRow(const Dimensions& d, int width, SectionSizes& sizes);
    void place(const Arrangement& arrangement);
    // The selection row and the button column, in Tab order.
    std::array<QLabel*, 3> selectionLabels() const;
    std::array<DropDown*, 3> lists() const;
    std::array<QPushButton*, 4> buttons() const;

    std::unique_ptr<MyHomePageState> _state;
    Orientation _orientation = Orientation::square;

    TitleBand* _title = nullptr;
    QLabel* _tileLayoutLabel = nullptr;
    DropDown* _levelList = nullptr;
    QLabel* _difficultyLabel = nullptr;
    DropDown* _difficultyList = nullptr;
    QLabel* _imageLabel = nullptr;
    DropDown* _designList = nullptr;
    QLabel* _goalLabel = nullptr;
    QPointer<Thumbnail> _thumbnail;
    Spinner* _goalSpinner = nullptr;
    QLabel* _goalMessage = nullptr;
    QPushButton* _howToPlayButton = nullptr;
    QPushButton* _restoreButton = nullptr;
    QPushButton* _rescrambleButton = nullptr;
    QPushButton* _nextLevelButton = nullptr;
    MoveCountLine* _moveCount = nullptr;
    BoardArea* _boardArea = nullptr;
    Spinner* _boardSpinner = nullptr;
    QLabel* _boardMessage = nullptr;
    QPointer<HowToPlayDialog> _dialog;
    BoardCommands* _commands = nullptr;
    BoardFocus* _focus = nullptr;
    BoardNarrator* _narrator = nullptr; // a child of the board area

    std::shared_ptr<Grid> _overlayGrid; // the grid whose moves set the overlay's opacity
    Notifier::Subscription _solvedSubscription;
    quint64 _boardKey = 0; // the controller's puzzle key the shown board was made for
};

} // namespace vardello
