#pragma once

#include <QMap>
#include <QWidget>

class QAction;
class QMenu;

namespace canterel {

// The hidden window that holds the program's popup menus; one instance, through form<MENUS>().
// The windows that pop a menu up give its items their captions; MENUS runs the chosen item.
class MENUS : public QWidget {
    Q_OBJECT
public:
    explicit MENUS(QWidget* parent = nullptr);

    // The player's menu, popped up by a right press on the player.
    QMenu* PlayerMenu() const { return player_; }
    // The options menu and its items by index; nullptr for an index it does not have. Item 6 is
    // "On top", ticked while the player and playlist windows stay on top.
    QMenu* optionsMenu() const { return options_; }
    QAction* mnuOptions(int index) const { return optionItems_.value(index); }

    // The playlist menu (right press on the playlist), its sort menu and its list-file menu, and
    // their items by index (1 to 12, 1 to 3, 1 to 4; separators included).
    QMenu* ListMenu() const { return listMenu_; }
    QMenu* Button4() const { return button4_; }
    QMenu* Button5() const { return button5_; }
    QAction* mnuList(int index) const { return listItems_.value(index); }
    QAction* Bt4(int index) const { return sortItems_.value(index); }
    QAction* Bt5(int index) const { return fileItems_.value(index); }

    // The CD+G window's popup menu: 0 "Fullscreen", 2 "Play", 3 "Pause", 4 "Stop", 6 the
    // "Channels" submenu, whose items 0 to 15 tick the channels shown (1 and 5 are separators).
    QMenu* mnCDG() const { return cdg_; }
    QAction* mnuCDG(int index) const { return cdgItems_.value(index); }
    QAction* mnuChannel(int index) const { return channelItems_.value(index); }

private:
    void buildPlaylistMenus();
    void buildCdgMenu();
    void mnuCDG_Click(int index);
    void mnuChannel_Click(int index);

    QMenu* player_;
    QMenu* options_;
    QMap<int, QAction*> optionItems_;
    QMenu* listMenu_;
    QMenu* button4_;
    QMenu* button5_;
    QMap<int, QAction*> listItems_;
    QMap<int, QAction*> sortItems_;
    QMap<int, QAction*> fileItems_;
    QMenu* cdg_;
    QMap<int, QAction*> cdgItems_;
    QMap<int, QAction*> channelItems_;
};

} // namespace canterel
