#include "player/MENUS.h"

#include "core/Forms.h"
#include "core/FullScreen.h"
#include "core/LanguageTexts.h"
#include "core/ThemeClass.h"
#include "display/CDG.h"
#include "engine/Transport.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"
#include "playlist/plPrefs.h"

#include <QAction>
#include <QMenu>

namespace canterel {

namespace {

// Items 1 to `count` of a menu; the listed indices are separators. Captions come later, from
// the window that pops the menu up.
QMap<int, QAction*> AddItems(QMenu* menu, int count, std::initializer_list<int> separators) {
    QMap<int, QAction*> items;
    for (int index = 1; index <= count; ++index)
        items.insert(index, std::find(separators.begin(), separators.end(), index) != separators.end()
                                ? menu->addSeparator()
                                : menu->addAction(QString()));
    return items;
}

FlatList& Playlist() {
    return form<UserList>().MMLISTA();
}

} // namespace

MENUS::MENUS(QWidget* parent)
    : QWidget(parent), player_(new QMenu(this)), options_(new QMenu(this)),
      listMenu_(new QMenu(this)), button4_(new QMenu(this)), button5_(new QMenu(this)),
      cdg_(new QMenu(this)) {
    QAction* onTop = options_->addAction(GetText(QStringLiteral("OnTop")));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, [](bool on) {
        if (Theme) Theme->SetOnTop(on);
    });
    optionItems_.insert(6, onTop);
    options_->setTitle(GetText(QStringLiteral("Options")));
    player_->addMenu(options_);
    buildPlaylistMenus();
    buildCdgMenu();
}

void MENUS::buildPlaylistMenus() {
    listItems_ = AddItems(listMenu_, 12, {2, 4, 7, 11});
    sortItems_ = AddItems(button4_, 3, {});
    fileItems_ = AddItems(button5_, 4, {3});
    connect(listItems_[1], &QAction::triggered, [] { PlaySong(false); });
    connect(listItems_[5], &QAction::triggered, [] { Playlist().RemoveItem(); });
    connect(listItems_[6], &QAction::triggered, [] { Playlist().Clear(); });
    connect(listItems_[8], &QAction::triggered, [] { Playlist().SelectAll(); });
    connect(listItems_[9], &QAction::triggered, [] { Playlist().ReverseSelection(); });
    connect(listItems_[10], &QAction::triggered, [] { Playlist().SelectNone(); });
    connect(listItems_[12], &QAction::triggered, [] {
        form<UserList>().hide();
        ListShown = false;
        form<Player>().activateWindow();
    });
    connect(sortItems_[1], &QAction::triggered, [] { Playlist().SortFlatList(1); });
    connect(sortItems_[2], &QAction::triggered, [] { Playlist().SortFlatList(0); });
    connect(sortItems_[3], &QAction::triggered, [] { Playlist().SortRandom(); });
    connect(fileItems_[1], &QAction::triggered, [] { form<UserList>().fnListSave(); });
    connect(fileItems_[2], &QAction::triggered, [] { form<UserList>().fnListLoad(); });
    connect(fileItems_[4], &QAction::triggered, [] {
        plPrefs dialog(&form<UserList>());
        dialog.exec();
    });
}

// Captions here are the design's; the CD+G window sets the language texts when it loads.
void MENUS::buildCdgMenu() {
    const auto item = [this](int index, const QString& caption) {
        QAction* action = cdg_->addAction(caption);
        connect(action, &QAction::triggered, this, [this, index] { mnuCDG_Click(index); });
        cdgItems_.insert(index, action);
    };
    item(0, QStringLiteral("Fullscreen"));
    cdgItems_[0]->setCheckable(true);
    cdgItems_.insert(1, cdg_->addSeparator());
    item(2, QStringLiteral("Play"));
    item(3, QStringLiteral("Pause"));
    item(4, QStringLiteral("Stop"));
    cdgItems_.insert(5, cdg_->addSeparator());
    QMenu* channels = cdg_->addMenu(QStringLiteral("Channels"));
    cdgItems_.insert(6, channels->menuAction());
    for (int i = 0; i < 16; ++i) {
        QAction* channel = channels->addAction(QString::number(i));
        channel->setCheckable(true);
        channel->setChecked(i < 2);
        connect(channel, &QAction::triggered, this, [this, i] { mnuChannel_Click(i); });
        channelItems_.insert(i, channel);
    }
}

void MENUS::mnuCDG_Click(int index) {
    switch (index) {
    case 0:
        // The switch sets the tick itself.
        cdgItems_[0]->setChecked(FullScreen);
        ToggleFullScreen();
        break;
    case 2:
        StartStreamsCdg();
        break;
    case 3:
        StopStreams();
        break;
    case 4:
        // The whole song stops, as the key V does: stopping the graphics alone would leave
        // the music playing behind a hidden window.
        StopSong();
        break;
    default:
        break;
    }
}

void MENUS::mnuChannel_Click(int index) {
    CDG& window = form<CDG>();
    const bool on = !window.GetChannel(index);
    window.SwitchChannel(index, on);
    channelItems_[index]->setChecked(on);
}

} // namespace canterel
