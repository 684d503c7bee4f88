#pragma once

#include <QMap>
#include <QWidget>

class QAction;
class QMenu;

namespace canterel {

// The hidden window that holds the program's popup menus; one instance, through form<MENUS>().
class MENUS : public QWidget {
    Q_OBJECT
public:
    explicit MENUS(QWidget* parent = nullptr);

    // The options menu and its items by index; nullptr for an index it does not have. Item 6 is
    // "On top", ticked while the player and playlist windows stay on top.
    QMenu* optionsMenu() const { return options_; }
    QAction* mnuOptions(int index) const { return optionItems_.value(index); }

    // The CD+G window's popup menu: 0 "Fullscreen", 2 "Play", 3 "Pause", 4 "Stop", 6 the
    // "Channels" submenu, whose items 0 to 15 tick the channels shown (1 and 5 are separators).
    QMenu* mnCDG() const { return cdg_; }
    QAction* mnuCDG(int index) const { return cdgItems_.value(index); }
    QAction* mnuChannel(int index) const { return channelItems_.value(index); }

private:
    void buildCdgMenu();
    void mnuCDG_Click(int index);
    void mnuChannel_Click(int index);

    QMenu* options_;
    QMap<int, QAction*> optionItems_;
    QMenu* cdg_;
    QMap<int, QAction*> cdgItems_;
    QMap<int, QAction*> channelItems_;
};

} // namespace canterel
