// What the board tells a screen reader: the state of the board in one sentence, and each move,
// undo, redo, hint and solve as it happens. The board area's description carries the latest
// news; every change of it is sent as a description change of the focused board and shows the
// board's news notification anew (see BoardAccessible), and the cells whose names a move
// changed are sent as name changes, so a screen reader's table follows the board.
#pragma once

#include "board/boardspeech.h"
#include "model/game.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vardello {

class AssetBundle;
class BoardArea;

class BoardNarrator : public QObject {
    Q_OBJECT

public:
    // Lives as a child of the area; reads each design's patch descriptions from the bundle.
    BoardNarrator(BoardArea* area, std::shared_ptr<const AssetBundle> bundle);

    // The narrator of a board area, or nullptr.
    static BoardNarrator* of(const QObject* area);

    // A new board is shown: its game from now on, with the pictures of that design folder.
    void follow(std::shared_ptr<Game> game, const QString& designFolder);
    // The board has gone while pictures load.
    void stop();
    // A hint is shown on the board.
    void hint(Point cell, Direction direction);
    // An arrow key moved nothing.
    void nothingMoved(Direction direction, bool line);

    const QString& description() const { return _description; }
    const PatchDescriptions& patches() const { return _patches; }

    // "assets/images/" + folder + "/patches.txt".
    static QString patchesAssetName(const QString& folder);

private:
    struct Taken {
        std::vector<Piece*> pieces; // sorted, to compare with a move made again
        Direction direction;
    };

    void moved(const Game::Move& move);
    // The description becomes the text; news also shows as the board's notification.
    void announce(const QString& text, bool news = true);
    // Sends a name change for every cell whose name differs from the last one sent.
    void followCells(bool reshaped);
    QStringList currentCellNames() const;

    BoardArea* _area;
    std::shared_ptr<const AssetBundle> _bundle;
    std::shared_ptr<Game> _game;
    Game::MoveSubscription _subscription;
    QString _folder;
    PatchDescriptions _patches;
    QString _description;
    std::size_t _movesToUndo = 0;
    std::vector<Taken> _taken; // the moves taken back, the latest last
    QStringList _cellNames;
    int _colCt = 0;
};

} // namespace vardello
