// The end-to-end tests' probe. It polls one request file; a request is one line, "N" or
// "N grab", with N a number the test has not used before. The answer is written to
// state-N.json (and grab-N.png), each renamed into place once complete, so a reader never sees
// half a file. Only what the tests read is described; nothing in the game depends on the probe.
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVariantAnimation>

namespace vardello {

namespace {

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
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ScreenProbe::poll);
        timer->start(20);
    }

private:
    void poll() {
        QFile file(_folder.filePath(QStringLiteral("request")));
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        const QString request = QString::fromUtf8(file.readAll()).trimmed();
        if (request.isEmpty() || request == _lastRequest) {
            return;
        }
        _lastRequest = request;
        const QStringList words = request.split(u' ', Qt::SkipEmptyParts);
        const QString id = words.value(0);
        if (words.contains(QStringLiteral("grab"))) {
            QSaveFile grab(_folder.filePath(QStringLiteral("grab-%1.png").arg(id)));
            if (grab.open(QIODevice::WriteOnly) &&
                _screen->window()->grab().toImage().save(&grab, "PNG")) {
                grab.commit();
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
            QJsonObject boardJson = widgetJson(board->renderPuzzle());
            const Grid& grid = board->renderPuzzle()->shownGrid();
            boardJson["colCt"] = grid.colCt();
            boardJson["rowCt"] = grid.rowCt();
            json["board"] = boardJson;
        }
        if (const HowToPlayDialog* dialog = screen.helpDialog()) {
            QJsonObject help = widgetJson(dialog);
            help["panel"] = widgetJson(dialog->panel());
            help["ok"] = widgetJson(dialog->okButton());
            help["page"] = dialog->pager()->currentPage();
            help["closed"] = dialog->isClosed();
            json["help"] = help;
        }
        return json;
    }

    QPointer<MyHomePage> _screen;
    QDir _folder;
    QString _lastRequest;
};

} // namespace

void attachScreenProbeFromEnvironment(MyHomePage& screen) {
    const QString folder = qEnvironmentVariable("VARDELLO_PROBE_DIR");
    if (!folder.isEmpty() && QDir(folder).exists()) {
        new ScreenProbe(screen, folder);
    }
}

} // namespace vardello
