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

private:
    void buildPlaylistMenus();

    QMenu* options_;
    QMap<int, QAction*> optionItems_;
    QMenu* listMenu_;
    QMenu* button4_;
    QMenu* button5_;
    QMap<int, QAction*> listItems_;
    QMap<int, QAction*> sortItems_;
    QMap<int, QAction*> fileItems_;
};

} // namespace canterel
