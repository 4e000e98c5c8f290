// The end-to-end tests' probe. A request is one line in the file "request" of the probe folder,
// "N" or "N grab", with N a number (digits only) the test has not used before; a file-system
// watcher on the folder wakes the probe when the test renames a new request into place. The
// answer is written to state-N.json (and grab-N.png), each renamed into place once complete, so
// a reader never sees half a file. Only what the tests read is described; nothing in the game
// depends on the probe.
//
// The folder is trusted only when it is the user's own and no one else can write to it; even
// so, the request is read as untrusted input: a regular file only (never a FIFO, a device or a
// symbolic link), opened without blocking, at most 64 bytes. A refused request is reported on
// standard error and changes nothing.
#include "screen/screenprobe.h"

#include "board/animatedpuzzle.h"
#include "board/renderpuzzle.h"
#include "game/controller.h"
#include "screen/boardarea.h"
#include "screen/dropdown.h"
#include "screen/howtoplaydialog.h"
#include "screen/movecountline.h"
#include "screen/myhomepage.h"
#include "screen/pager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVariantAnimation>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardello {

namespace {

constexpr char probeVariable[] = "VARDELLO_PROBE_DIR";
constexpr qsizetype requestLimit = 64; // bytes: "N grab" with N well past any test's count
constexpr qsizetype idDigitsLimit = 9; // fits an int

void refuse(const QString& why) {
    qWarning("screen probe: %s", qUtf8Printable(why));
}

// The request file's bytes, or nothing when there is no request or it is refused. Read with
// POSIX calls, not QFile: QFile follows a symbolic link, and opening a FIFO through it blocks
// the UI thread until some writer opens the other end. O_NONBLOCK makes the open return at
// once whatever the file is, O_NOFOLLOW refuses a link, and fstat on the open descriptor tells
// what was opened (no window between a check and the open for the file to be swapped).
std::optional<QByteArray> readRequest(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            refuse(QStringLiteral("request file refused: %1")
                       .arg(errno == ELOOP ? QStringLiteral("a symbolic link")
                                           : QString::fromLocal8Bit(std::strerror(errno))));
        }
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse(QStringLiteral("request file refused: not a regular file"));
    } else if (info.st_size > requestLimit) {
        refuse(QStringLiteral("request file refused: longer than %1 bytes").arg(requestLimit));
    } else {
        QByteArray read(requestLimit, Qt::Uninitialized);
        const ssize_t got = ::read(fd, read.data(), static_cast<size_t>(requestLimit));
        if (got >= 0) {
            read.truncate(got);
            bytes = read;
        }
    }
    ::close(fd);
    return bytes;
}

bool isDigitsOnly(const QString& text) {
    return !text.isEmpty() && text.size() <= idDigitsLimit &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the folder may hold the probe's requests and answers: a real folder (not a link to
// one), the user's own, and writable by no one else, so no other user can plant a request or
// swap an answer.
bool isPrivateFolder(const QString& folder) {
    const QFileInfo info(folder);
    QString why;
    if (info.isSymLink() || !info.isDir()) {
        why = QStringLiteral("not a folder");
    } else if (info.ownerId() != ::geteuid()) {
        why = QStringLiteral("not the user's own");
    } else if (info.permissions() & (QFile::WriteGroup | QFile::WriteOther)) {
        why = QStringLiteral("writable by others");
    }
    if (!why.isEmpty()) {
        refuse(QStringLiteral("folder %1 refused: %2").arg(folder, why));
    }
    return why.isEmpty();
}

QJsonArray rectJson(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A widget's rectangle in the window's coordinates, and whether it is shown.
QJsonObject widgetJson(const QWidget* widget) {
    QJsonObject json;
    json["rect"] = rectJson(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
    json["visible"] = widget->isVisible();
    json["enabled"] = widget->isEnabled();
    return json;
}

QString focusName() {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return {};
    }
    return focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                           : focused->objectName();
}

class ScreenProbe : public QObject {
public:
    ScreenProbe(MyHomePage& screen, const QString& folder)
        : QObject(&screen), _screen(&screen), _folder(folder) {
        auto* watcher = new QFileSystemWatcher(QStringList{folder}, this);
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, &ScreenProbe::answer);
        // The input the game's windows receive, counted as the tests send it.
        qApp->installEventFilter(this);
        // A request written before the watcher was there.
        QMetaObject::invokeMethod(this, &ScreenProbe::answer, Qt::QueuedConnection);
    }

protected:
    // Counts each key release, button release and wheel step once, where it enters a window of
    // the game (after that, Qt hands it on from widget to widget). A test that sends an input
    // and waits for the count to pass it knows the game has handled the input: the probe only
    // answers from a later turn of the event loop.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType()) {
            switch (event->type()) {
            case QEvent::KeyRelease:
                ++_keys;
                break;
            case QEvent::MouseButtonRelease:
                ++_buttons;
                break;
            case QEvent::Wheel:
                ++_wheelSteps;
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void answer() {
        const std::optional<QByteArray> bytes =
            readRequest(_folder.filePath(QStringLiteral("request")));
        if (!bytes) {
            return;
        }
        const QString request = QString::fromUtf8(*bytes).trimmed();
        if (request.isEmpty() || request == _lastRequest) {
            return; // the folder changed by the probe's own answers
        }
        _lastRequest = request;
        const QStringList words = request.split(u' ', Qt::SkipEmptyParts);
        const QString id = words.value(0);
        const bool grab = words.size() == 2 && words[1] == QStringLiteral("grab");
        if (!isDigitsOnly(id) || (words.size() != 1 && !grab)) {
            refuse(QStringLiteral("request refused: \"%1\" is not a number, optionally followed "
                                  "by \"grab\"")
                       .arg(request.left(requestLimit)));
            return;
        }
        if (grab) {
            QSaveFile file(_folder.filePath(QStringLiteral("grab-%1.png").arg(id)));
            if (file.open(QIODevice::WriteOnly) &&
                _screen->window()->grab().toImage().save(&file, "PNG")) {
                file.commit();
            }
        }
        QSaveFile state(_folder.filePath(QStringLiteral("state-%1.json").arg(id)));
        if (state.open(QIODevice::WriteOnly)) {
            state.write(QJsonDocument(describe()).toJson(QJsonDocument::Compact));
            state.commit();
        }
    }

    QJsonObject describe() const {
        MyHomePage& screen = *_screen;
        const MyHomePageState& game = screen.controller();
        QJsonObject json;
        QWidget* window = screen.window();
        json["window"] = rectJson(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
        json["active"] = window->isActiveWindow();
        json["inputs"] =
            QJsonObject{{"keys", _keys}, {"buttons", _buttons}, {"wheel", _wheelSteps}};
        json["orientation"] = static_cast<int>(screen.orientation());
        json["focus"] = focusName();
        json["layoutDirection"] = qApp->layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr";
        json["styleSheet"] = qApp->styleSheet();
        json["level"] = QString::fromStdString(game.selectedWireframeKey());
        json["design"] = QString::fromStdString(game.selectedDesignKey());
        json["loaded"] = game.imagesLoaded();
        json["loadsStarted"] = game.loadsStarted();
        json["puzzleKey"] = QString::number(game.puzzleKey());
        json["moveCt"] = game.grid()->moveCt();
        json["canUndo"] = game.canUndo();
        json["canRedo"] = game.canRedo();
        json["solving"] = game.assistant().isSolving();
        json["solved"] = game.grid()->isSolved();
        json["moveCountText"] = screen.moveCountLine()->text();

        QJsonArray lists;
        for (const DropDown* list :
             {screen.levelList(), screen.difficultyList(), screen.designList()}) {
            QJsonObject entry = widgetJson(list);
            entry["value"] = list->currentText();
            entry["fontPx"] = list->font().pixelSize();
            entry["wholeValue"] = list->showsWholeValue();
            lists.append(entry);
        }
        json["lists"] = lists;
        // An open list is a popup window of its own: where its entries are on the screen.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QJsonObject open;
            open["rect"] = rectJson(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
            for (const DropDown* list :
                 {screen.levelList(), screen.difficultyList(), screen.designList()}) {
                const QAbstractItemView* view = list->view();
                if (!view->isVisible()) {
                    continue;
                }
                open["list"] = list->objectName();
                QJsonArray entries;
                for (int row = 0; row < list->count(); ++row) {
                    const QRect item = view->visualRect(list->model()->index(row, 0));
                    QJsonObject entry;
                    entry["text"] = list->itemText(row);
                    entry["rect"] =
                        rectJson(QRect(view->viewport()->mapToGlobal(item.topLeft()), item.size()));
                    entries.append(entry);
                }
                open["entries"] = entries;
            }
            if (const QMenu* menu = screen.boardMenu(); menu == popup) {
                open["menu"] = menu->objectName();
                QJsonArray entries;
                for (QAction* action : menu->actions()) {
                    const QRect item = menu->actionGeometry(action);
                    QJsonObject entry;
                    entry["text"] = action->text();
                    entry["key"] = action->shortcut().toString();
                    entry["enabled"] = action->isEnabled();
                    entry["rect"] = rectJson(QRect(menu->mapToGlobal(item.topLeft()), item.size()));
                    entries.append(entry);
                }
                open["entries"] = entries;
            }
            json["popup"] = open;
        }
        QJsonArray labels;
        for (const char* name : {"tileLayoutLabel", "difficultyLabel", "imageLabel"}) {
            if (const auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name))) {
                labels.append(widgetJson(label));
            }
        }
        json["labels"] = labels;
        QJsonArray buttons;
        for (const QPushButton* button : {screen.howToPlayButton(), screen.restoreButton(),
                                          screen.rescrambleButton(), screen.nextLevelButton()}) {
            buttons.append(widgetJson(button));
        }
        json["buttons"] = buttons;

        const BoardArea* area = screen.boardArea();
        json["boardArea"] = widgetJson(area);
        if (const AnimatedPuzzle* board = area->board()) {
            RenderPuzzle* render = board->renderPuzzle();
            QJsonObject boardJson = widgetJson(render);
            const Grid& grid = render->shownGrid();
            boardJson["colCt"] = grid.colCt();
            boardJson["rowCt"] = grid.rowCt();
            // A move or the solved board's final tile still animating.
            boardJson["moving"] = render->moveDriver().isRunning();
            boardJson["finalTileMoving"] = render->finalPieceDriver().isRunning();
            boardJson["blank"] = QJsonArray{grid.blankCell().x, grid.blankCell().y};
            if (const std::optional<Point> hint = render->hintCell()) {
                boardJson["hint"] = QJsonArray{hint->x, hint->y, render->hintDirection().dx,
                                               render->hintDirection().dy};
            }
            boardJson["busy"] = area->isBusy();
            json["board"] = boardJson;
        }
        if (const HowToPlayDialog* dialog = screen.helpDialog()) {
            QJsonObject help = widgetJson(dialog);
            help["panel"] = widgetJson(dialog->panel());
            help["ok"] = widgetJson(dialog->okButton());
            const Pager* pager = dialog->pager();
            help["page"] = pager->currentPage();
            // On a whole page with no glide under way.
            help["pageSettled"] = pager->animation()->state() != QAbstractAnimation::Running &&
                                  pager->currentPage() == std::floor(pager->currentPage());
            help["fading"] = dialog->isFading();
            help["closed"] = dialog->isClosed();
            json["help"] = help;
        }
        return json;
    }

    QPointer<MyHomePage> _screen;
    QDir _folder;
    QString _lastRequest;
    int _keys = 0;
    int _buttons = 0;
    int _wheelSteps = 0;
};

} // namespace

void attachScreenProbeFromEnvironment(MyHomePage& screen) {
    const QString folder = qEnvironmentVariable(probeVariable);
    if (!folder.isEmpty() && isPrivateFolder(folder)) {
        new ScreenProbe(screen, folder);
    }
}

} // namespace vardello
