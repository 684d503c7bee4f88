#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace canterel {

// The "Instrument" chooser: the 128 instrument names, the selected channel's instrument chosen
// when it opens. A click on a name gives the channel that instrument at once; a double click
// also closes the window. It is not modal, and it is made anew at every opening.
class Instrum : public QWidget {
    Q_OBJECT

public:
    explicit Instrum(QWidget* parent = nullptr);

    // Loads the chooser afresh for SelectedMidiChannel over the controls window and shows it.
    static void Open();

    // The 128 names into the list, in program order.
    void LoadPatches();

    QListWidget* List3() const { return list_; }
    QPushButton* Command1() const { return ok_; }

private:
    void Load();
    void rowClicked(QListWidgetItem* item);

    QListWidget* list_;
    QPushButton* ok_;
};

} // namespace canterel
