// The game's one screen: title band, selection row, goal, command buttons and the board with its
// move count line, arranged for portrait, landscape or square windows.
#pragma once

#include "board/thumbnail.h"
#include "model/grid.h"
#include "screen/dimensions.h"
#include "screen/howtoplaydialog.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace vardello {

class AssetBundle;
class BoardArea;
class BoardFocus;
class DropDown;
class MoveCountLine;
class MyHomePageState;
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
    DropDown* levelList() const { return _lists[0]; }
    DropDown* difficultyList() const { return _lists[1]; }
    DropDown* designList() const { return _lists[2]; }
    QPushButton* howToPlayButton() const { return _buttons[0]; }
    QPushButton* restoreButton() const { return _buttons[1]; }
    QPushButton* rescrambleButton() const { return _buttons[2]; }
    QPushButton* nextLevelButton() const { return _buttons[3]; }
    BoardArea* boardArea() const { return _boardArea; }
    MoveCountLine* moveCountLine() const { return _moveCount; }
    Thumbnail* thumbnail() const { return _thumbnail; }
    HowToPlayDialog* helpDialog() const { return _dialog; }
    // The board's commands, in its context menu and on their keys.
    QMenu* boardMenu() const { return _boardMenu; }
    QAction* undoAction() const { return _undoAction; }
    QAction* redoAction() const { return _redoAction; }
    QAction* hintAction() const { return _hintAction; }
    QAction* solveAction() const { return _solveAction; }

    // Brings every widget up to the controller's state (the screen's build step).
    void build();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createWidgets();
    void connectController();
    void layOut();
    void openHelp();
    void createBoardCommands();
    void updateBoardCommands();
    void showHint(Point cell, Direction direction);
    void watchForThePlayerWhileSolving(bool solving);

    struct Placement; // sizes of the sections in one pass
    void placePortrait(const Dimensions& d, const Placement& p);
    void placeLandscape(const Dimensions& d, const Placement& p);
    void placeSquare(const Dimensions& d, const Placement& p);
    void placeGoalSection(QPoint topLeft, const Placement& p);
    void placeButtonColumn(QPoint topLeft, const Placement& p);
    void placeBoardSection(QRect space, const Placement& p);
    void fitSelectionRow(const Dimensions& d, int width, Placement& p);
    void placeSelectionRow(int left, int top, int width, const Placement& p);

    std::unique_ptr<MyHomePageState> _state;
    Orientation _orientation = Orientation::square;

    TitleBand* _title = nullptr;
    std::array<QLabel*, 3> _labels{};
    std::array<DropDown*, 3> _lists{};
    QLabel* _goalLabel = nullptr;
    QPointer<Thumbnail> _thumbnail;
    Spinner* _goalSpinner = nullptr;
    QLabel* _goalMessage = nullptr;
    std::array<QPushButton*, 4> _buttons{};
    MoveCountLine* _moveCount = nullptr;
    BoardArea* _boardArea = nullptr;
    Spinner* _boardSpinner = nullptr;
    QLabel* _boardMessage = nullptr;
    QPointer<HowToPlayDialog> _dialog;
    QMenu* _boardMenu = nullptr;
    QAction* _undoAction = nullptr;
    QAction* _redoAction = nullptr;
    QAction* _hintAction = nullptr;
    QAction* _solveAction = nullptr;
    BoardFocus* _focus = nullptr;

    std::shared_ptr<Grid> _overlayGrid; // the grid whose solved changes the overlay follows
    Notifier::Subscription _solvedSubscription;
    quint64 _boardKey = 0; // the controller's puzzle key the shown board was made for
};

} // namespace vardello
