// The game screen: builds its widgets once, brings them up to the controller's state, and places
// them in the arrangement that suits the window's shape.
#include "screen/myhomepage.h"

#include "board/animatedpuzzle.h"
#include "board/boardgeometry.h"
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "game/controller.h"
#include "screen/boardarea.h"
#include "screen/boardfocus.h"
#include "screen/compactbutton.h"
#include "screen/dropdown.h"
#include "screen/howtoplaydialog.h"
#include "screen/movecountline.h"
#include "screen/pixels.h"
#include "screen/solvedoverlay.h"
#include "screen/spinner.h"
#include "screen/textstyle.h"
#include "screen/theme.h"
#include "screen/titleband.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vardello {

namespace {

QStringList toList(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) {
        list << QString::fromStdString(item);
    }
    return list;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList difficultyNames() {
    QStringList names;
    for (const Difficulty* difficulty : Difficulty::all()) {
        names << toQString(difficulty->name());
    }
    return names;
}

// Every design any level offers, each once, in the order the levels first name them.
QStringList allDesigns(const Wireframes& wireframes) {
    QStringList designs;
    for (const auto& level : wireframes.entries()) {
        for (const std::string& design : level.second.keys()) {
            if (!designs.contains(QString::fromStdString(design))) {
                designs << QString::fromStdString(design);
            }
        }
    }
    return designs;
}

// "Spread": the free width is shared equally around the members, half a share at each end.
std::vector<int> spread(int left, int width, const std::vector<int>& widths) {
    int used = 0;
    for (int w : widths) {
        used += w;
    }
    const double share = double(width - used) / double(widths.size());
    std::vector<int> lefts;
    double x = left + share / 2;
    for (int w : widths) {
        lefts.push_back(px(x));
        x += w + share;
    }
    return lefts;
}

} // namespace

struct MyHomePage::Placement {
    int titleHeight = 0;
    std::array<QSize, 3> labels{};
    std::array<QSize, 3> lists{};
    int selectionHeight = 0;
    int columnGap = 0; // the least room between two columns of the selection row
    QSize goalLabel;
    QSize goalBox;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int margin = 0; // around each command button
    QSize moveLine;
    QSize board;
    int gap = 0;

    int selectionColumnWidth(std::size_t i) const {
        return std::max(labels[i].width(), lists[i].width());
    }
    QSize goalSection() const {
        return {std::max(goalLabel.width(), goalBox.width()),
                goalLabel.height() + goalBox.height()};
    }
    QSize buttonColumn() const {
        return {buttonWidth + 2 * margin, 4 * (buttonHeight + 2 * margin)};
    }
    QSize boardSection() const {
        return {std::max(moveLine.width(), board.width()), moveLine.height() + board.height()};
    }
};

MyHomePage::MyHomePage(QWidget* parent) : MyHomePage(defaultAssetBundle(), parent) {}

MyHomePage::MyHomePage(std::shared_ptr<const AssetBundle> bundle, QWidget* parent)
    : QWidget(parent), _state(std::make_unique<MyHomePageState>(std::move(bundle))) {
    setAutoFillBackground(false);
    createWidgets();
    connectController();
    build();
}

MyHomePage::~MyHomePage() {
    delete _dialog;
}

void MyHomePage::createWidgets() {
    // Built in Tab order: the three lists, the four buttons, the board area.
    _title = new TitleBand(this);
    _title->setObjectName(QStringLiteral("titleBand"));
    const char* labelTexts[] = {"Tile Layout:", "Difficulty:", "Image:"};
    const char* names[] = {"tileLayout", "difficulty", "image"};
    for (std::size_t i = 0; i < 3; ++i) {
        _labels[i] = t(QString::fromUtf8(labelTexts[i]), 12, true, this);
        _labels[i]->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Label"));
        _lists[i] = new DropDown(this);
        _lists[i]->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("List"));
    }
    // Each list is sized for the widest entry it can ever show, so the lists keep one size (and
    // one text size) for a window whichever level is chosen, and a click lands where a list was.
    _lists[0]->setPossibleEntries(toList(_state->wireframes().keys()));
    _lists[1]->setPossibleEntries(difficultyNames());
    _lists[2]->setPossibleEntries(allDesigns(_state->wireframes()));
    // A choice in any list, the current entry included, starts a new game for it and then
    // hands the keyboard to the board.
    using Select = void (MyHomePageState::*)(const std::string&);
    const Select selects[] = {&MyHomePageState::selectLevel, &MyHomePageState::selectDifficulty,
                              &MyHomePageState::selectDesign};
    for (std::size_t i = 0; i < 3; ++i) {
        DropDown* list = _lists[i];
        connect(list, &QComboBox::activated, this, [this, list, select = selects[i]](int index) {
            (_state.get()->*select)(list->itemText(index).toStdString());
            _focus->request();
        });
    }

    _goalLabel = t(QStringLiteral("Goal:"), 12, false, this);
    _goalSpinner = new Spinner(4, this);
    _goalMessage = t(QString(), 12, false, this);
    _goalMessage->setWordWrap(true);
    _goalMessage->setAlignment(Qt::AlignCenter);

    const char* buttonTexts[] = {"How to Play", "Restore", "Rescramble", "Next Level"};
    const char* buttonNames[] = {"howToPlayButton", "restoreButton", "rescrambleButton",
                                 "nextLevelButton"};
    for (std::size_t i = 0; i < 4; ++i) {
        _buttons[i] = new QPushButton(QString::fromUtf8(buttonTexts[i]), this);
        _buttons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
        _buttons[i]->setFocusPolicy(Qt::StrongFocus);
        // Return and Enter press the focused button, as Space does: QPushButton does that for
        // an auto-default button, which outside a dialog means nothing else.
        _buttons[i]->setAutoDefault(true);
    }
    connect(_buttons[0], &QPushButton::clicked, _state.get(), &MyHomePageState::howToPlayCommand);
    connect(_buttons[1], &QPushButton::clicked, _state.get(), &MyHomePageState::restoreCommand);
    connect(_buttons[2], &QPushButton::clicked, _state.get(), &MyHomePageState::rescrambleCommand);
    connect(_buttons[3], &QPushButton::clicked, _state.get(), &MyHomePageState::nextLevelCommand);

    _moveCount = new MoveCountLine(this);
    _boardArea = new BoardArea(this);
    _boardArea->setObjectName(QStringLiteral("boardArea"));
    _boardSpinner = new Spinner(2, this);
    _boardMessage = t(QString(), 12, false, this);
    _boardMessage->setWordWrap(true);
    _boardMessage->setAlignment(Qt::AlignCenter);

    _focus = new BoardFocus(this, _boardArea);

    // The desktop's own keys: F1 for help, Ctrl+Q to quit. Neither reaches the board.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, _state.get(), &MyHomePageState::howToPlayCommand);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, [this] { window()->close(); });
    createBoardCommands();

    QWidget* previous = _lists[0];
    for (QWidget* next : {static_cast<QWidget*>(_lists[1]), static_cast<QWidget*>(_lists[2]),
                          static_cast<QWidget*>(_buttons[0]), static_cast<QWidget*>(_buttons[1]),
                          static_cast<QWidget*>(_buttons[2]), static_cast<QWidget*>(_buttons[3]),
                          static_cast<QWidget*>(_boardArea)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MyHomePage::createBoardCommands() {
    // The keys work wherever the keyboard is on the screen, but not from the help dialog, which
    // is not part of the screen.
    _undoAction = new QAction(tr("Undo"), this);
    _undoAction->setShortcuts(QKeySequence::Undo);
    _redoAction = new QAction(tr("Redo"), this);
    // Both of the desktop's redo keys, whichever of them the platform's list leaves out.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (!redoKeys.contains(key)) {
            redoKeys << key;
        }
    }
    _redoAction->setShortcuts(redoKeys);
    _hintAction = new QAction(tr("Hint"), this);
    _hintAction->setShortcut(QKeySequence(Qt::Key_H));
    _solveAction = new QAction(tr("Solve"), this);
    _solveAction->setShortcut(QKeySequence(Qt::Key_S));
    for (QAction* action : {_hintAction, _undoAction, _redoAction, _solveAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
    connect(_undoAction, &QAction::triggered, _state.get(), &MyHomePageState::undoCommand);
    connect(_redoAction, &QAction::triggered, _state.get(), &MyHomePageState::redoCommand);
    connect(_hintAction, &QAction::triggered, _state.get(), &MyHomePageState::hintCommand);
    connect(_solveAction, &QAction::triggered, _state.get(), &MyHomePageState::solveCommand);

    _boardMenu = new QMenu(this);
    _boardMenu->setObjectName(QStringLiteral("boardMenu"));
    _boardMenu->addActions({_hintAction, _undoAction, _redoAction, _solveAction});
    _boardArea->setMenu(_boardMenu);
    updateBoardCommands();
}

void MyHomePage::updateBoardCommands() {
    _undoAction->setEnabled(_state->canUndo());
    _redoAction->setEnabled(_state->canRedo());
    _hintAction->setEnabled(_state->canHint());
    _solveAction->setEnabled(_state->canSolve());
}

void MyHomePage::showHint(Point cell, Direction direction) {
    if (AnimatedPuzzle* board = _boardArea->board()) {
        board->renderPuzzle()->showHint(cell, direction);
    }
}

void MyHomePage::watchForThePlayerWhileSolving(bool solving) {
    // While Solve plays, the player's first press of a button or a key anywhere stops it where
    // it is; the press then does what it always does.
    if (solving) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool MyHomePage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        _state->stopSolving();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MyHomePage::connectController() {
    connect(_state.get(), &MyHomePageState::rebuildRequested, this, &MyHomePage::build);
    connect(_state.get(), &MyHomePageState::boardCommandsChanged, this,
            &MyHomePage::updateBoardCommands);
    connect(_state.get(), &MyHomePageState::hintReady, this, &MyHomePage::showHint);
    connect(_state.get(), &MyHomePageState::busyChanged, _boardArea, &BoardArea::setBusy);
    connect(_state.get(), &MyHomePageState::solvingChanged, this,
            &MyHomePage::watchForThePlayerWhileSolving);
    connect(_state.get(), &MyHomePageState::howToPlayRequested, this, &MyHomePage::openHelp);
    connect(_state.get(), &MyHomePageState::focusRequested, _focus, &BoardFocus::request);
}

void MyHomePage::openHelp() {
    if (_dialog) {
        return;
    }
    _dialog = HowToPlayDialog::open(window());
    _focus->dialogOpened();
    connect(_dialog, &HowToPlayDialog::closed, _focus, &BoardFocus::dialogClosed);
}

void MyHomePage::build() {
    MyHomePageState& state = *_state;
    const bool loaded = state.imagesLoaded();

    // Selection row and buttons.
    _lists[0]->setEntries(toList(state.wireframes().keys()),
                          QString::fromStdString(state.selectedWireframeKey()));
    _lists[1]->setEntries(difficultyNames(), toQString(state.difficulty().name()));
    _lists[2]->setEntries(toList(state.selectedLevelDesigns()),
                          QString::fromStdString(state.selectedDesignKey()));
    if (!loaded) {
        _focus->boardHidden();
    }
    for (DropDown* list : _lists) {
        list->setEnabled(loaded);
    }
    _buttons[0]->setEnabled(true);
    _buttons[1]->setEnabled(loaded);
    _buttons[2]->setEnabled(loaded && &state.difficulty() != &Difficulty::Solved);
    _buttons[3]->setEnabled(loaded && state.hasNextLevel());

    // Goal section.
    const bool failed = state.loadError().has_value();
    if (loaded) {
        if (!_thumbnail) {
            _thumbnail = new Thumbnail(state.immutableGrid(), state.images(), this);
            _thumbnail->show();
        }
    } else {
        delete _thumbnail;
    }
    _goalSpinner->setVisible(!loaded && !failed);
    _goalMessage->setVisible(!loaded && failed);
    _goalMessage->setText(failed ? tr("Pictures missing") : QString());

    // Board section.
    if (loaded) {
        if (_boardArea->board() == nullptr || _boardKey != state.puzzleKey()) {
            _boardArea->setBoard(new AnimatedPuzzle(state.game(), state.images()));
            _boardKey = state.puzzleKey();
        }
    } else {
        _boardArea->setBoard(nullptr);
    }
    _boardArea->setVisible(loaded);
    _boardSpinner->setVisible(!loaded && !failed);
    _boardMessage->setVisible(!loaded && failed);
    _boardMessage->setText(failed ? *state.loadError() : QString());
    _moveCount->setGrid(state.grid());
    _moveCount->setShown(loaded);

    if (_overlayGrid != state.grid()) {
        _overlayGrid = state.grid();
        _solvedSubscription = _overlayGrid->solvedChangeStream().listen([this] {
            _boardArea->overlay()->setTargetOpacity(
                _state->imagesLoaded() && _overlayGrid->isSolved() ? 1.0 : 0.0);
        });
    }
    _boardArea->overlay()->setTargetOpacity(loaded && state.grid()->isSolved() ? 1.0 : 0.0);

    updateBoardCommands();

    layOut();
    if (loaded) {
        _focus->boardShown();
    }
}

void MyHomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void MyHomePage::layOut() {
    const Dimensions d{QSizeF(size())};
    _orientation = d.orientation;
    const int s = px(d.shorterSide());

    Placement p;
    p.gap = px(d.orientation == Orientation::landscape ? d.space1 : d.space2);
    const int columnWidth = d.orientation == Orientation::portrait    ? width()
                            : d.orientation == Orientation::landscape ? px(0.72 * height())
                                                                      : s;
    p.titleHeight = _title->applyDimensions(d, columnWidth);

    fitSelectionRow(d, columnWidth, p);

    setTextSize(_goalLabel, d.h2);
    setTextSize(_goalMessage, d.h2 * 0.6);
    p.goalLabel = _goalLabel->sizeHint();
    const MyHomePageState& state = *_state;
    const Grid& goal = *state.immutableGrid();
    if (_thumbnail) {
        p.goalBox =
            applySizeRule(QSizeF(0, 0), QSizeF(d.goalSize, d.goalSize), goal.colCt(), goal.rowCt())
                .toSize();
    } else {
        p.goalBox = QSize(px(d.goalSize), px(d.goalSize));
    }

    p.margin = px(d.space4);
    for (QPushButton* button : _buttons) {
        applyCompactStyle(button, d.h2);
    }
    for (QPushButton* button : _buttons) {
        p.buttonWidth = std::max(p.buttonWidth, button->sizeHint().width());
        p.buttonHeight = std::max(p.buttonHeight, button->sizeHint().height());
    }

    setTextSize(_moveCount, d.h2);
    setTextSize(_boardMessage, d.h2 * 0.6);
    const Grid& grid = *state.grid();
    // While pictures load, the board's room stays reserved so nothing jumps when it appears.
    p.board =
        applySizeRule(QSizeF(0, 0), QSizeF(d.puzzleSize, d.puzzleSize), grid.colCt(), grid.rowCt())
            .toSize();
    p.moveLine = QSize(p.board.width(), _moveCount->sizeHint().height());
    _boardArea->overlay()->setSizes(d.solvedFontSize, d.puzzleSize);
    // The focus ring takes a thin margin of the board's bound, so it covers no tile.
    _boardArea->setRingWidth(px(0.005 * d.puzzleSize, 2));

    switch (d.orientation) {
    case Orientation::portrait:
        placePortrait(d, p);
        break;
    case Orientation::landscape:
        placeLandscape(d, p);
        break;
    case Orientation::square:
        placeSquare(d, p);
        break;
    }
    update(); // the backdrop follows the arrangement
}

void MyHomePage::fitSelectionRow(const Dimensions& d, int width, Placement& p) {
    p.columnGap = px(d.space1);
    const auto fits = [&](double listFontSize) {
        int total = 0;
        p.selectionHeight = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            _lists[i]->setFontSize(listFontSize);
            p.lists[i] = _lists[i]->sizeHint();
            total += p.selectionColumnWidth(i);
            p.selectionHeight =
                std::max(p.selectionHeight, p.labels[i].height() + p.lists[i].height());
        }
        // The three columns and at least space1 between neighbours.
        return total + 2 * p.columnGap <= width;
    };
    for (std::size_t i = 0; i < 3; ++i) {
        setTextSize(_labels[i], d.h2);
        p.labels[i] = _labels[i]->sizeHint();
        // As wide as the buttons' focus frame, whatever size the lists' text steps down to.
        _lists[i]->setFocusFrameWidth(theme::focusFrameWidth(d.h2));
    }
    if (fits(d.dropdownFontSize)) {
        return;
    }
    // Too narrow at the list size (the landscape control column is): all three lists step down
    // together to the largest whole pixel size at which the row fits. The lists measure every
    // entry they can ever hold, so that size follows from the window alone. Only windows too
    // small for any legible size get shortened values.
    constexpr int smallestLegible = 9;
    for (int size = px(d.dropdownFontSize) - 1; size >= smallestLegible; --size) {
        if (fits(size)) {
            return;
        }
    }
}

void MyHomePage::placeSelectionRow(int left, int top, int width, const Placement& p) {
    std::vector<int> widths;
    int total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        widths.push_back(p.selectionColumnWidth(i));
        total += widths.back();
    }
    std::array<int, 3> listWidths{p.lists[0].width(), p.lists[1].width(), p.lists[2].width()};
    int gap = p.columnGap;
    if (total + 2 * gap > width) {
        // Smaller than any legible size allows: the lists give up width (their values are
        // shortened) so that no column overlaps the next.
        gap = std::max(2, width / 60);
        const int room = std::max(0, width - 4 * gap);
        for (std::size_t i = 0; i < 3; ++i) {
            widths[i] = room * widths[i] / std::max(1, total);
            listWidths[i] = std::min(listWidths[i], widths[i]);
        }
        total = widths[0] + widths[1] + widths[2];
    }
    // Spread across the row, but never closer than the gap: what a spread would take from the
    // gaps between columns comes off the ends instead.
    std::vector<int> lefts = spread(left, width, widths);
    if ((width - total) / 3 < gap) {
        int x = left + (width - total - 2 * gap) / 2;
        for (std::size_t i = 0; i < 3; ++i) {
            lefts[i] = x;
            x += widths[i] + gap;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const int columnLeft = lefts[i];
        const int columnWidth = widths[i];
        _labels[i]->setGeometry(columnLeft + (columnWidth - p.labels[i].width()) / 2, top,
                                p.labels[i].width(), p.labels[i].height());
        _lists[i]->setGeometry(columnLeft + (columnWidth - listWidths[i]) / 2,
                               top + p.labels[i].height(), listWidths[i], p.lists[i].height());
    }
}

void MyHomePage::placeGoalSection(QPoint topLeft, const Placement& p) {
    const QSize section = p.goalSection();
    _goalLabel->setGeometry(topLeft.x() + (section.width() - p.goalLabel.width()) / 2, topLeft.y(),
                            p.goalLabel.width(), p.goalLabel.height());
    const QRect box(topLeft.x() + (section.width() - p.goalBox.width()) / 2,
                    topLeft.y() + p.goalLabel.height(), p.goalBox.width(), p.goalBox.height());
    if (_thumbnail) {
        _thumbnail->setPictureGeometry(box);
    }
    _goalSpinner->setGeometry(box);
    _goalMessage->setGeometry(box);
}

void MyHomePage::placeButtonColumn(QPoint topLeft, const Placement& p) {
    int y = topLeft.y();
    for (QPushButton* button : _buttons) {
        button->setGeometry(topLeft.x() + p.margin, y + p.margin, p.buttonWidth, p.buttonHeight);
        y += p.buttonHeight + 2 * p.margin;
    }
}

void MyHomePage::placeBoardSection(QRect space, const Placement& p) {
    // The move count line over the board, the pair centred vertically in its space.
    const QSize section = p.boardSection();
    const int left = space.left() + (space.width() - section.width()) / 2;
    const int top = space.top() + std::max(0, (space.height() - section.height()) / 2);
    _moveCount->setGeometry(left + (section.width() - p.moveLine.width()) / 2, top,
                            p.moveLine.width(), p.moveLine.height());
    const QRect board(left + (section.width() - p.board.width()) / 2, top + p.moveLine.height(),
                      p.board.width(), p.board.height());
    _boardArea->setGeometry(board);
    _boardSpinner->setGeometry(board);
    _boardMessage->setGeometry(board.adjusted(board.width() / 8, 0, -board.width() / 8, 0));
}

void MyHomePage::placePortrait(const Dimensions&, const Placement& p) {
    // One column stacked from the top with only the named gaps: title, selection row, goal
    // beside the buttons, then the board section right under them.
    int y = p.gap;
    _title->setBandGeometry(QRect(0, y, width(), p.titleHeight));
    y += p.titleHeight + p.gap;
    placeSelectionRow(0, y, width(), p);
    y += p.selectionHeight + p.gap;
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const int rowHeight = std::max(goal.height(), buttons.height());
    const std::vector<int> lefts = spread(0, width(), {goal.width(), buttons.width()});
    placeGoalSection(QPoint(lefts[0], y), p);
    placeButtonColumn(QPoint(lefts[1], y), p);
    y += rowHeight;
    placeBoardSection(QRect(QPoint(0, y), QSize(width(), p.boardSection().height())), p);
}

void MyHomePage::placeLandscape(const Dimensions&, const Placement& p) {
    // Two members spread across the width: the control column (0.72 × height) and the board.
    const int columnWidth = px(0.72 * height());
    const QSize board = p.boardSection();
    const std::vector<int> lefts = spread(0, width(), {columnWidth, board.width()});
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const int rowHeight = std::max(goal.height(), buttons.height());
    const int contentHeight = p.titleHeight + p.gap + p.selectionHeight + p.gap + rowHeight;
    int y = (height() - contentHeight) / 2;
    _title->setBandGeometry(QRect(lefts[0], y, columnWidth, p.titleHeight));
    y += p.titleHeight + p.gap;
    placeSelectionRow(lefts[0], y, columnWidth, p);
    y += p.selectionHeight + p.gap;
    const std::vector<int> rowLefts =
        spread(lefts[0], columnWidth, {goal.width(), buttons.width()});
    placeGoalSection(QPoint(rowLefts[0], y), p);
    placeButtonColumn(QPoint(rowLefts[1], y), p);
    placeBoardSection(QRect(lefts[1], 0, board.width(), height()), p);
}

void MyHomePage::placeSquare(const Dimensions& d, const Placement& p) {
    // An s × s box at the top centre: title, selection row, then goal and buttons left of the
    // board, the two centred vertically on each other.
    const int s = px(d.shorterSide());
    const int left = (width() - s) / 2;
    int y = p.gap;
    _title->setBandGeometry(QRect(left, y, s, p.titleHeight));
    y += p.titleHeight + p.gap;
    placeSelectionRow(left, y, s, p);
    y += p.selectionHeight + p.gap;
    const QSize goal = p.goalSection();
    const QSize buttons = p.buttonColumn();
    const QSize controls(std::max(goal.width(), buttons.width()),
                         goal.height() + p.gap + buttons.height());
    const QSize board = p.boardSection();
    const int rowHeight = std::max(controls.height(), board.height());
    const std::vector<int> lefts = spread(left, s, {controls.width(), board.width()});
    const int controlsTop = y + (rowHeight - controls.height()) / 2;
    placeGoalSection(QPoint(lefts[0] + (controls.width() - goal.width()) / 2, controlsTop), p);
    placeButtonColumn(QPoint(lefts[0] + (controls.width() - buttons.width()) / 2,
                             controlsTop + goal.height() + p.gap),
                      p);
    placeBoardSection(QRect(lefts[1], y, board.width(), rowHeight), p);
}

void MyHomePage::paintEvent(QPaintEvent* event) {
    // A fade from clear yellow to yellow at 75 % over the cyan surface: down the screen, or across
    // it from the top-left corner in a landscape window. Laying yellow over cyan is linear in the
    // yellow's opacity, so the fade is drawn as one opaque gradient from the cyan to the mix at
    // 75 %: one pass over the pixels instead of a fill and a blend (this is most of the first
    // frame's painting).
    const QColor cyan = theme::paleCyan;
    const QColor yellow = theme::yellow;
    const auto mix = [&](int surface, int fade) {
        return static_cast<int>(std::lround(0.25 * surface + 0.75 * fade));
    };
    const QColor strong(mix(cyan.red(), yellow.red()), mix(cyan.green(), yellow.green()),
                        mix(cyan.blue(), yellow.blue()));
    QLinearGradient fade;
    if (_orientation == Orientation::landscape) {
        fade = QLinearGradient(rect().topLeft(), rect().bottomRight());
        fade.setColorAt(0.2, cyan);
    } else {
        fade = QLinearGradient(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
        fade.setColorAt(0.3, cyan);
    }
    fade.setColorAt(0.0, cyan);
    fade.setColorAt(1.0, strong);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), fade);
}

} // namespace vardello
