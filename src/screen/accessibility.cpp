// The game's accessible interfaces.
#include "screen/accessibility.h"

#include "board/thumbnail.h"
#include "screen/appshell.h"
#include "screen/boardaccessible.h"
#include "screen/boardarea.h"
#include "screen/howtoplaydialog.h"
#include "screen/pager.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVariantAnimation>

#include <cmath>

namespace vardello {

namespace {

// The page in the middle of the pager, the one a player reads.
int shownPage(const Pager& pager) {
    // Rounds to the nearest page, halves going to the later one: at 1.4 the answer is 1, at 1.5 it
    // is 2. While a turn is under way the answer therefore changes halfway through.
    return static_cast<int>(std::floor(pager.currentPage() + 0.5));
}

// Declared ahead because pageLines needs it; the definition stands after the interface classes.
QString plainText(const QLabel& label);

// The texts of a page, its title first.
QStringList pageLines(const QWidget* page) {
    QStringList lines;
    if (page == nullptr) {
        return lines;
    }
    // The search covers nested labels too. A label whose text is blank, such as one that shows
    // only a picture, adds no line.
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        const QString text = plainText(*label).trimmed();
        if (!text.isEmpty()) {
            lines << text;
        }
    }
    return lines;
}

// The page in the middle as a notification that shows anew when the player turns to another
// page: Orca 43 does not speak the focused panel's new name (Qt 6.4 sends the object, not the
// text, with the change; the board's news has the same cause, see BoardAccessible).
class PageNewsAccessible : public LeafAccessible {
public:
    // Both pointers are borrowed. PagerAccessible creates this object, passes itself as the parent
    // and deletes it in its destructor, so the parent pointer stays good.
    PageNewsAccessible(QAccessibleInterface* pagerInterface, const Pager* pager)
        : _pagerInterface(pagerInterface), _pager(pager) {}

    bool isValid() const override { return _pagerInterface->isValid(); }
    QAccessibleInterface* parent() const override { return _pagerInterface; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        return state;
    }
    QRect rect() const override { return _pagerInterface->rect(); }
    // Built afresh on each request, so the name follows the pager without being told of a turn.
    // Lines "A" and "B" are read as "A B"; a missing page gives an empty name.
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name
                   ? pageLines(_pager->page(shownPage(*_pager))).join(QLatin1Char(' '))
                   : QString();
    }

private:
    QAccessibleInterface* _pagerInterface;
    const Pager* _pager;
};

// The pager shows its neighbours' edges beside the page in the middle; a screen reader gets
// only the page in the middle, the others are off the screen for it, and then the page's news.
class PagerAccessible : public QAccessibleWidget {
public:
    explicit PagerAccessible(Pager* pager) : QAccessibleWidget(pager, QAccessible::Pane) {}
    ~PagerAccessible() override {
        if (_news != 0) {
            QAccessible::deleteAccessibleInterface(_news);
        }
    }

    // The news comes last: with a page in the middle the page is child 0 and the news child 1,
    // without one the news is child 0. child() and indexOfChild() must keep to the same numbering.
    int childCount() const override { return shownPageWidget() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        QWidget* page = shownPageWidget();
        // Tested before the page, so that index 0 yields the news when there is no page. An index
        // outside the range falls through to nullptr.
        if (index == childCount() - 1) {
            return news();
        }
        return index == 0 && page != nullptr ? QAccessible::queryAccessibleInterface(page)
                                             : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        // Looks the news up by its id instead of calling news(), so that asking for an index does
        // not create it.
        if (_news != 0 && child == QAccessible::accessibleInterface(_news)) {
            return childCount() - 1;
        }
        return child->object() != nullptr && child->object() == shownPageWidget() ? 0 : -1;
    }
    // Made on first use and registered with Qt, which hands back an id; later calls return the
    // same interface, so comparing pointers in indexOfChild() works.
    QAccessibleInterface* news() const {
        if (_news == 0) {
            _news = QAccessible::registerAccessibleInterface(new PageNewsAccessible(
                const_cast<PagerAccessible*>(this), static_cast<const Pager*>(widget())));
        }
        return QAccessible::accessibleInterface(_news);
    }

private:
    QWidget* shownPageWidget() const {
        const auto* pager = static_cast<const Pager*>(widget());
        return pager->page(shownPage(*pager));
    }
    mutable QAccessible::Id _news = 0;
};

// A neighbouring page is still a widget that can be queried directly, without going through
// PagerAccessible's children, so its own state has to say that it is out of sight.
class PagerPageAccessible : public QAccessibleWidget {
public:
    explicit PagerPageAccessible(QWidget* page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The cast relies on gameAccessible, which makes this interface only for a widget whose
        // parent is a Pager.
        const auto* pager = static_cast<const Pager*>(widget()->parentWidget());
        if (pager->page(shownPage(*pager)) != widget()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
};

class HelpDialogAccessible : public QAccessibleWidget {
public:
    explicit HelpDialogAccessible(HowToPlayDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QStringLiteral("How to Play");
        }
        return QAccessibleWidget::text(type);
    }
};

// Settles automatic format by Qt's own guess, so "<b>Goal</b>" becomes "Goal" there, while a label
// set to plain text keeps its tags as written.
QString plainText(const QLabel& label) {
    const QString text = label.text();
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text))) {
        return text;
    }
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

// Qt calls this with the object's class name and then with those of its base classes, until a
// factory answers. Returning nullptr passes the object on; a returned interface belongs to Qt.
QAccessibleInterface* gameAccessible(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("vardello::BoardArea")) {
        return new BoardAccessible(static_cast<BoardArea*>(widget));
    }
    if (className == QLatin1String("vardello::Thumbnail")) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (className == QLatin1String("vardello::HowToPlayDialog")) {
        return new HelpDialogAccessible(static_cast<HowToPlayDialog*>(widget));
    }
    if (className == QLatin1String("vardello::Pager")) {
        return new PagerAccessible(static_cast<Pager*>(widget));
    }
    // MainWindow declares no Q_OBJECT, so its meta-object carries the name "QWidget" and only a
    // dynamic_cast can tell it apart.
    if (className == QLatin1String("QWidget")) {
        if (dynamic_cast<MainWindow*>(widget) != nullptr) {
            return new QAccessibleWidget(widget, QAccessible::Window);
        }
        if (qobject_cast<Pager*>(widget->parentWidget()) != nullptr) {
            return new PagerPageAccessible(widget);
        }
    }
    return nullptr;
}

void nameAfterPage(QWidget* panel, const Pager& pager) {
    const QStringList lines = pageLines(pager.page(shownPage(pager)));
    // value(0) gives an empty string when the page has no text, where indexing would be out of
    // range.
    panel->setAccessibleName(lines.value(0));
}

} // namespace

namespace {
AccessibilityWatcher accessibilityWatcher = nullptr;
} // namespace

void tellScreenReader(QAccessibleEvent& event) {
    if (accessibilityWatcher != nullptr) {
        accessibilityWatcher(&event);
    }
    QAccessible::updateAccessibility(&event);
}

void showNotificationAnew(QAccessibleInterface* notification) {
    QAccessibleEvent hidden(notification, QAccessible::ObjectHide);
    tellScreenReader(hidden);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    tellScreenReader(shown);
}

void watchAccessibilityEvents(AccessibilityWatcher watcher) {
    accessibilityWatcher = watcher;
}

void installAccessibility() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QAccessible::installFactory(gameAccessible);
}

void narrateHelp(HowToPlayDialog* dialog) {
    Pager* pager = dialog->pager();
    QWidget* panel = dialog->panel();
    nameAfterPage(panel, *pager);
    // The panel is the connection's context, so the connection ends with it. Each call to
    // narrateHelp adds another connection, and a second one for the same dialog would announce
    // every turn twice.
    QObject::connect(pager->animation(), &QVariantAnimation::finished, panel, [panel, pager] {
        nameAfterPage(panel, *pager);
        // The pager's first child is now a different page, so this comes before the news.
        QAccessibleEvent reorder(pager, QAccessible::ObjectReorder);
        tellScreenReader(reorder);
        // The cast yields null when Qt supplies some other interface for the pager, and then only
        // the news is skipped.
        if (auto* pages =
                dynamic_cast<PagerAccessible*>(QAccessible::queryAccessibleInterface(pager))) {
            showNotificationAnew(pages->news());
        }
    });
}

} // namespace vardello
