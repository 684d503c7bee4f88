/*
 * Fills popup menus from tables of items and keeps one command for each item. The constructor
 * creates the menus empty and then calls the build methods. addItems stores an item's language key
 * and shortcut as properties of its action, and SetCaptions reads them again later, so captions
 * can change without rebuilding a menu. A chosen item reaches run, which looks its command up in
 * commands_ at that moment, so SetCommand may replace a command at any time.
 */
#include "player/MENUS.h"

#include "core/LanguageTexts.h"

#include <QAction>
#include <QMenu>

namespace canterel {

QString MenuCaption(const QString& key, const QString& shortcut) {
    QString caption = GetText(key);
    // Qt draws what follows the tab in the menu's shortcut column.
    if (!shortcut.isEmpty()) caption += u'\t' + shortcut;
    return caption;
}

namespace {

const char* const CaptionKey = "captionKey";
const char* const CaptionShortcut = "captionShortcut";

// An item's caption from its key; an item without a language text keeps its design caption.
QString captionOf(const QAction* item) {
    const QString key = item->property(CaptionKey).toString();
    // A submenu's action has no shortcut property; the invalid value reads as an empty string, so
    // no tab is added.
    const QString shortcut = item->property(CaptionShortcut).toString();
    const QString text = GetText(key);
    return (text.isEmpty() ? key : text) + (shortcut.isEmpty() ? QString() : u'\t' + shortcut);
}

} // namespace

MENUS::MENUS(QWidget* parent)
    : QWidget(parent), player_(new QMenu(this)), options_(new QMenu(this)), music_(new QMenu(this)),
      tray_(new QMenu(this)), listMenu_(new QMenu(this)), button4_(new QMenu(this)),
      button5_(new QMenu(this)), karaoke_(new QMenu(this)), midi_(new QMenu(this)),
      cdg_(new QMenu(this)) {
    setObjectName(QStringLiteral("MENUS"));
    buildPlayerMenus();
    buildPlaylistMenus();
    buildKaraokeMenu();
    buildCdgMenu();
}

// Items in index order; an item with key "-" is a separator. Captions start as the language
// texts; the window that pops the menu up sets them again when it loads.
QMap<int, QAction*> MENUS::addItems(QMenu* menu, const std::vector<Item>& items) {
    QMap<int, QAction*> actions;
    for (const Item& item : items) {
        const QString key = QString::fromLatin1(item.key);
        if (key == u'-') {
            // A separator takes an index too, but gets neither a key nor a command.
            actions.insert(item.index, menu->addSeparator());
            continue;
        }
        QAction* action = menu->addAction(QString());
        action->setProperty(CaptionKey, key);
        action->setProperty(CaptionShortcut, QString::fromLatin1(item.shortcut));
        action->setText(captionOf(action));
        connect(action, &QAction::triggered, this, [this, action] { run(action); });
        SetCommand(action, item.command);
        actions.insert(item.index, action);
    }
    return actions;
}

QAction* MENUS::addSubmenu(QMenu* menu, QMenu* submenu, const char* key) {
    QAction* action = menu->addMenu(submenu);
    action->setProperty(CaptionKey, QString::fromLatin1(key));
    action->setText(captionOf(action));
    return action;
}

void MENUS::SetCaptions(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        // Actions without a stored key keep the text they have.
        if (item->isSeparator() || !item->property(CaptionKey).isValid()) continue;
        item->setText(captionOf(item));
        if (QMenu* submenu = item->menu()) SetCaptions(submenu);
    }
}

void MENUS::SetCommand(QAction* item, std::function<void()> command) {
    // The index lookups of MENUS give null for an unknown index, so that case is accepted here.
    if (!item) return;
    // Must come before the insert, which moves the command away.
    item->setEnabled(bool(command));
    commands_.insert(item, std::move(command));
}

void MENUS::run(QAction* item) {
    // This is a copy, so a command may replace its own table entry while it runs.
    const auto command = commands_.value(item);
    if (command) command();
}

} // namespace canterel
