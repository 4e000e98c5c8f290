// The game screen: builds its widgets once, brings them up to the controller's state, and places
// them in the arrangement that suits the window's shape.
#include "screen/myhomepage.h"

#include "board/animatedpuzzle.h"
#include "board/boardspeech.h"
#include "board/renderpuzzle.h"
#include "board/thumbnail.h"
#include "game/controller.h"
#include "screen/accessibility.h"
#include "screen/arrangement.h"
#include "screen/boardarea.h"
#include "screen/boardfocus.h"
#include "screen/boardnarrator.h"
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

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <initializer_list>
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

// The columns and rows a grid's board shows.
QSize cellsOf(const Grid& grid) {
    return {grid.colCt(), grid.rowCt()};
}

} // namespace

MyHomePage::MyHomePage(QWidget* parent) : MyHomePage(defaultAssetBundle(), parent) {}

MyHomePage::MyHomePage(std::shared_ptr<const AssetBundle> bundle, QWidget* parent)
    : QWidget(parent), _state(std::make_unique<MyHomePageState>(bundle)) {
    setAutoFillBackground(false);
    installAccessibility();
    createWidgets();
    _narrator = new BoardNarrator(_boardArea, std::move(bundle));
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
    const auto addSelection = [this](const char* text, const char* name, QLabel*& label,
                                     DropDown*& list) {
        label = t(QString::fromUtf8(text), 12, true, this);
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        list = new DropDown(this);
        list->setObjectName(QString::fromLatin1(name) + QStringLiteral("List"));
        label->setBuddy(list); // a screen reader names the list by its label
    };
    addSelection("Tile Layout:", "tileLayout", _tileLayoutLabel, _levelList);
    addSelection("Difficulty:", "difficulty", _difficultyLabel, _difficultyList);
    addSelection("Image:", "image", _imageLabel, _designList);
    // Each list is sized for the widest entry it can ever show, so the lists keep one size (and
    // one text size) for a window whichever level is chosen, and a click lands where a list was.
    _levelList->setPossibleEntries(toList(_state->wireframes().keys()));
    _difficultyList->setPossibleEntries(difficultyNames());
    _designList->setPossibleEntries(allDesigns(_state->wireframes()));
    // A choice in any list, the current entry included, starts a new game for it and then
    // hands the keyboard to the board.
    const auto onChoice = [this](DropDown* list,
                                 void (MyHomePageState::*select)(const std::string&)) {
        connect(list, &QComboBox::activated, this, [this, list, select](int index) {
            (_state.get()->*select)(list->itemText(index).toStdString());
            _focus->request();
        });
    };
    onChoice(_levelList, &MyHomePageState::selectLevel);
    onChoice(_difficultyList, &MyHomePageState::selectDifficulty);
    onChoice(_designList, &MyHomePageState::selectDesign);

    _goalLabel = t(QStringLiteral("Goal:"), 12, false, this);
    _goalSpinner = new Spinner(4, this);
    _goalMessage = t(QString(), 12, false, this);
    _goalMessage->setWordWrap(true);
    _goalMessage->setAlignment(Qt::AlignCenter);

    const auto addButton = [this](const char* text, const char* name,
                                  void (MyHomePageState::*command)()) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::StrongFocus);
        // Return and Enter press the focused button, as Space does: QPushButton does that for
        // an auto-default button, which outside a dialog means nothing else.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, _state.get(), command);
        return button;
    };
    _howToPlayButton =
        addButton("How to Play", "howToPlayButton", &MyHomePageState::howToPlayCommand);
    _restoreButton = addButton("Restore", "restoreButton", &MyHomePageState::restoreCommand);
    _rescrambleButton =
        addButton("Rescramble", "rescrambleButton", &MyHomePageState::rescrambleCommand);
    _nextLevelButton =
        addButton("Next Level", "nextLevelButton", &MyHomePageState::nextLevelCommand);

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
    _commands = new BoardCommands(*_state, this);
    _boardArea->setMenu(_commands->menu());

    QWidget* previous = _levelList;
    for (QWidget* next : std::initializer_list<QWidget*>{
             _difficultyList, _designList, _howToPlayButton, _restoreButton, _rescrambleButton,
             _nextLevelButton, _boardArea}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

std::array<QLabel*, 3> MyHomePage::selectionLabels() const {
    return {_tileLayoutLabel, _difficultyLabel, _imageLabel};
}

std::array<DropDown*, 3> MyHomePage::lists() const {
    return {_levelList, _difficultyList, _designList};
}

std::array<QPushButton*, 4> MyHomePage::buttons() const {
    return {_howToPlayButton, _restoreButton, _rescrambleButton, _nextLevelButton};
}

void MyHomePage::showHint(Point cell, Direction direction) {
    _narrator->hint(cell, direction);
    if (AnimatedPuzzle* board = _boardArea->board()) {
        board->renderPuzzle()->showHint(cell, direction);
    }
}

void MyHomePage::connectController() {
    connect(_state.get(), &MyHomePageState::rebuildRequested, this, &MyHomePage::build);
    const Assistant* assistant = &_state->assistant();
    connect(assistant, &Assistant::hintReady, this, &MyHomePage::showHint);
    connect(assistant, &Assistant::busyChanged, _boardArea, &BoardArea::setBusy);
    connect(_state.get(), &MyHomePageState::howToPlayRequested, this, &MyHomePage::openHelp);
    connect(_state.get(), &MyHomePageState::focusRequested, _focus, &BoardFocus::request);
}

void MyHomePage::openHelp() {
    if (_dialog) {
        return;
    }
    _dialog = HowToPlayDialog::open(window());
    narrateHelp(_dialog);
    _focus->dialogOpened();
    connect(_dialog, &HowToPlayDialog::closed, _focus, &BoardFocus::dialogClosed);
}

void MyHomePage::build() {
    MyHomePageState& state = *_state;
    const bool loaded = state.imagesLoaded();

    // Selection row and buttons.
    _levelList->setEntries(toList(state.wireframes().keys()),
                           QString::fromStdString(state.selectedWireframeKey()));
    _difficultyList->setEntries(difficultyNames(), toQString(state.difficulty().name()));
    _designList->setEntries(toList(state.selectedLevelDesigns()),
                            QString::fromStdString(state.selectedDesignKey()));
    if (!loaded) {
        _focus->boardHidden();
    }
    // Only a running load holds the choices back: after a failed one the player picks another
    // level or design, while Restore and Rescramble wait for a board to act on.
    const bool failed = state.loadError().has_value();
    const bool choosable = loaded || failed;
    for (DropDown* list : lists()) {
        list->setEnabled(choosable);
    }
    _howToPlayButton->setEnabled(true);
    _restoreButton->setEnabled(loaded);
    _rescrambleButton->setEnabled(loaded && &state.difficulty() != &Difficulty::Solved);
    _nextLevelButton->setEnabled(choosable && state.hasNextLevel());

    // Goal section.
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
            _narrator->follow(state.game(), QString::fromStdString(state.designFolders().at(
                                                state.selectedDesignKey())));
        }
        if (_thumbnail) {
            _thumbnail->setAccessibleName(
                goalDescription(*state.immutableGrid(), _narrator->patches()));
        }
    } else {
        if (_boardArea->board() != nullptr) {
            _narrator->stop();
        }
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

    // A screen not yet shown lays out when its pending resize arrives, at its first show or
    // grab: laying out now, at the default size of a widget, would set up every text at sizes
    // no frame ever shows.
    if (isVisible() || !testAttribute(Qt::WA_PendingResizeEvent)) {
        layOut();
    }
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
    const MyHomePageState& state = *_state;

    // Every section at the record's sizes, measured.
    SectionSizes sizes;
    sizes.titleHeight = _title->applyDimensions(d, controlColumnWidth(d));
    fitSelectionRow(d, selectionRowRoom(d), sizes);

    setTextSize(_goalLabel, d.h2);
    setTextSize(_goalMessage, loadMessageTextSize(d));
    sizes.goalLabel = _goalLabel->sizeHint();
    sizes.goalGrid = cellsOf(*state.immutableGrid());
    sizes.goalShown = _thumbnail != nullptr;

    for (QPushButton* button : buttons()) {
        applyCompactStyle(button, d.h2);
    }
    sizes.button = QSize(0, 0);
    for (QPushButton* button : buttons()) {
        sizes.button = sizes.button.expandedTo(button->sizeHint());
    }

    setTextSize(_moveCount, d.h2);
    setTextSize(_boardMessage, loadMessageTextSize(d));
    sizes.moveLineHeight = _moveCount->sizeHint().height();
    sizes.boardGrid = cellsOf(*state.grid());
    _boardArea->overlay()->setSizes(d.solvedFontSize, d.puzzleSize);
    _boardArea->setRingWidth(focusRingWidth(d));

    place(arrange(d, sizes));
    update(); // the backdrop follows the arrangement
}

void MyHomePage::fitSelectionRow(const Dimensions& d, int width, SectionSizes& sizes) {
    const std::array<DropDown*, 3> rowLists = lists();
    const std::array<QLabel*, 3> labels = selectionLabels();
    const auto fits = [&](double labelTextSize, double listTextSize) {
        for (std::size_t i = 0; i < 3; ++i) {
            setTextSize(labels[i], labelTextSize);
            sizes.labels[i] = labels[i]->sizeHint();
            rowLists[i]->setFontSize(listTextSize);
            sizes.lists[i] = rowLists[i]->sizeHint();
        }
        return selectionRowWidth(d, sizes.labels, sizes.lists) <= width;
    };
    for (DropDown* list : rowLists) {
        // As wide as the buttons' focus frame, whatever size the row's text steps down to.
        list->setFocusFrameWidth(theme::focusFrameWidth(d.h2));
    }
    if (fits(d.h2, d.dropdownFontSize)) {
        return;
    }
    // Too wide even for the room beside the board: the whole row steps down, the lists by
    // whole pixels and the labels with them in the record's proportion, to the largest size at
    // which it fits. The lists measure every entry they can ever hold, so that size follows from
    // the window alone. Only windows too small for a legible size get shortened values.
    const double labelsPerList = d.h2 / d.dropdownFontSize;
    const auto fitsAt = [&](int size) { return fits(size * labelsPerList, size); };
    const int largest = px(d.dropdownFontSize) - 1;
    if (largest < smallestLegibleListTextSize) {
        return;
    }
    // Every size measured costs a font and its shaping, so the search starts near the answer:
    // the texts grow in proportion to their size while the row's gaps stay, so scaling the size
    // by the room over the width just measured lands on the answer or a little above it. The row
    // grows with its text size, so the answer is the largest size that fits: one that fits with
    // the next one up too wide.
    const int first = px(d.dropdownFontSize);
    const int measured = selectionRowWidth(d, sizes.labels, sizes.lists);
    const int estimate =
        std::clamp(static_cast<int>(first * static_cast<double>(width) / std::max(measured, 1)),
                   smallestLegibleListTextSize, largest);
    if (fitsAt(estimate)) {
        // At or below the answer: up while the next size fits, then back to the last that did.
        for (int size = estimate; size < largest; ++size) {
            if (!fitsAt(size + 1)) {
                fitsAt(size);
                break;
            }
        }
        return;
    }
    for (int size = estimate - 1; size >= smallestLegibleListTextSize; --size) {
        if (fitsAt(size)) {
            return;
        }
    }
}

void MyHomePage::place(const Arrangement& arrangement) {
    _title->setBandGeometry(arrangement.titleBand);
    const std::array<QLabel*, 3> labels = selectionLabels();
    const std::array<DropDown*, 3> rowLists = lists();
    for (std::size_t i = 0; i < 3; ++i) {
        labels[i]->setGeometry(arrangement.labels[i]);
        rowLists[i]->setGeometry(arrangement.lists[i]);
    }
    _goalLabel->setGeometry(arrangement.goalLabel);
    if (_thumbnail) {
        _thumbnail->setPictureGeometry(arrangement.goalBox);
    }
    _goalSpinner->setGeometry(arrangement.goalBox);
    _goalMessage->setGeometry(arrangement.goalBox);
    const std::array<QPushButton*, 4> column = buttons();
    for (std::size_t i = 0; i < 4; ++i) {
        column[i]->setGeometry(arrangement.buttons[i]);
    }
    _moveCount->setGeometry(arrangement.moveCountLine);
    _boardArea->setGeometry(arrangement.board);
    _boardSpinner->setGeometry(arrangement.board);
    _boardMessage->setGeometry(arrangement.boardMessage);
}

void MyHomePage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The fade is opaque: it replaces what was there rather than blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), backdropFade(_orientation, size()));
}

} // namespace vardello
