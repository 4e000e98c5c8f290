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
    return static_cast<int>(std::floor(pager.currentPage() + 0.5));
}

// The pager shows its neighbours' edges beside the page in the middle; a screen reader gets
// only the page in the middle, the others are off the screen for it.
class PagerAccessible : public QAccessibleWidget {
public:
    explicit PagerAccessible(Pager* pager) : QAccessibleWidget(pager, QAccessible::Pane) {}

    int childCount() const override { return pager()->page(shownPage(*pager())) ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QWidget* page = index == 0 ? pager()->page(shownPage(*pager())) : nullptr;
        return page == nullptr ? nullptr : QAccessible::queryAccessibleInterface(page);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == pager()->page(shownPage(*pager())) ? 0 : -1;
    }

private:
    Pager* pager() const { return static_cast<Pager*>(widget()); }
};

class PagerPageAccessible : public QAccessibleWidget {
public:
    explicit PagerPageAccessible(QWidget* page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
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

QString plainText(const QLabel& label) {
    const QString text = label.text();
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text))) {
        return text;
    }
    return QTextDocumentFragment::fromHtml(text).toPlainText();
}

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
    const QWidget* page = pager.page(shownPage(pager));
    if (page == nullptr) {
        return;
    }
    QStringList lines;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        const QString text = plainText(*label).trimmed();
        if (!text.isEmpty()) {
            lines << text;
        }
    }
    const QString title = lines.isEmpty() ? QString() : lines.takeFirst();
    panel->setAccessibleName(title);
    panel->setAccessibleDescription(lines.join(QLatin1Char(' ')));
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
    QObject::connect(pager->animation(), &QVariantAnimation::finished, panel, [panel, pager] {
        nameAfterPage(panel, *pager);
        QAccessibleEvent reorder(pager, QAccessible::ObjectReorder);
        tellScreenReader(reorder);
    });
}

} // namespace vardello
