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

    // The player's menu, popped up by a right press on the player.
    QMenu* PlayerMenu() const { return player_; }
    // The options menu and its items by index; nullptr for an index it does not have. Item 6 is
    // "On top", ticked while the player and playlist windows stay on top.
    QMenu* optionsMenu() const { return options_; }
    QAction* mnuOptions(int index) const { return optionItems_.value(index); }

private:
    QMenu* player_;
    QMenu* options_;
    QMap<int, QAction*> optionItems_;
};

} // namespace canterel
