#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace canterel {

// The caption of a menu item: the language text of `key`, then a tab and the shortcut's text when
// the item has one. The shortcut text is only a label; the keys belong to the windows.
QString MenuCaption(const QString& key, const QString& shortcut = {});

// The hidden window that holds every popup menu of the program; one instance, through
// form<MENUS>(), never shown. The windows pop its menus up at the pointer and give their own
// menus their captions when they load; MENUS runs the chosen item.
//
// Items are reached by menu and index (the indices of the menus' tables; separators included).
// Every item runs its command through SetCommand's table: an item whose window is not in the
// program yet has no command and is shown disabled. A window that lands later enables its items
// with one SetCommand call each (see doc/ARCHITECTURE.md).
class MENUS : public QWidget {
    Q_OBJECT
public:
    explicit MENUS(QWidget* parent = nullptr);

    // The player's menu (a right press on the player), items 1 to 26; 17 and 18 open the
    // options and playback submenus.
    QMenu* PlayerMenu() const { return player_; }
    QAction* mnuPlayer(int index) const { return playerItems_.value(index); }
    // Options: 1 preferences, 3 time remaining, 4 time elapsed, 6 on top (ticked while the
    // player and playlist windows stay on top).
    QMenu* optionsMenu() const { return options_; }
    QAction* mnuOptions(int index) const { return optionItems_.value(index); }
    // Playback: 1 previous, 2 play, 3 pause, 4 stop, 5 next.
    QMenu* musicMenu() const { return music_; }
    QAction* mnuMusic(int index) const { return musicItems_.value(index); }

    // The tray icon's menu: 1 restore, 2 exit.
    QMenu* TrayMenu() const { return tray_; }
    QAction* mnuTray(int index) const { return trayItems_.value(index); }

    // The playlist menu (right press on the playlist), its sort menu and its list-file menu, and
    // their items by index (1 to 12, 1 to 3, 1 to 4).
    QMenu* ListMenu() const { return listMenu_; }
    QMenu* Button4() const { return button4_; }
    QMenu* Button5() const { return button5_; }
    QAction* mnuList(int index) const { return listItems_.value(index); }
    QAction* Bt4(int index) const { return sortItems_.value(index); }
    QAction* Bt5(int index) const { return fileItems_.value(index); }

    // The karaoke window's menu, items 1 to 16: 1 full screen and 2 fit text are ticked while on.
    QMenu* mnuKaraoke() const { return karaoke_; }
    QAction* mnuKar(int index) const { return karaokeItems_.value(index); }

    // The controls window's MIDI menu: 1 save, 2 remove, 4 restore the song's channel settings.
    QMenu* MidiMenu() const { return midi_; }
    QAction* mnuMidi(int index) const { return midiItems_.value(index); }

    // The CD+G window's popup menu: 0 "Fullscreen", 2 "Play", 3 "Pause", 4 "Stop", 6 the
    // "Channels" submenu, whose items 0 to 15 tick the channels shown (1 and 5 are separators).
    QMenu* mnCDG() const { return cdg_; }
    QAction* mnuCDG(int index) const { return cdgItems_.value(index); }
    QAction* mnuChannel(int index) const { return channelItems_.value(index); }

    // Captions every item of `menu` and of its submenus from its language key and shortcut.
    void SetCaptions(QMenu* menu);

    // What `item` runs when it is chosen; an empty command disables the item.
    void SetCommand(QAction* item, std::function<void()> command);

private:
    struct Item {
        int index;
        const char* key;      // language key, or the design caption where the item has none
        const char* shortcut; // "" for none
        std::function<void()> command;
    };
    QMap<int, QAction*> addItems(QMenu* menu, const std::vector<Item>& items);
    QAction* addSubmenu(QMenu* menu, QMenu* submenu, const char* key);
    void run(QAction* item);
    void buildPlayerMenus();
    void buildPlaylistMenus();
    void buildKaraokeMenu();
    void buildCdgMenu();
    void mnuCDG_Click(int index);
    void mnuChannel_Click(int index);

    QHash<QAction*, std::function<void()>> commands_;
    QMenu* player_;
    QMenu* options_;
    QMenu* music_;
    QMenu* tray_;
    QMap<int, QAction*> playerItems_;
    QMap<int, QAction*> optionItems_;
    QMap<int, QAction*> musicItems_;
    QMap<int, QAction*> trayItems_;
    QMenu* listMenu_;
    QMenu* button4_;
    QMenu* button5_;
    QMap<int, QAction*> listItems_;
    QMap<int, QAction*> sortItems_;
    QMap<int, QAction*> fileItems_;
    QMenu* karaoke_;
    QMap<int, QAction*> karaokeItems_;
    QMenu* midi_;
    QMap<int, QAction*> midiItems_;
    QMenu* cdg_;
    QMap<int, QAction*> cdgItems_;
    QMap<int, QAction*> channelItems_;
};

} // namespace canterel
