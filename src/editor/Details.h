#pragma once

#include "editor/FreeTextBox.h"
#include "editor/PictureRows.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace canterel {

// The karaoke details dialog: the open song's title-screen texts, lyric colours, alignment,
// background picture and timed pictures, and its lyrics as text. Edits stay in the dialog until
// Accept applies them to the song and the karaoke window; Save applies and writes them into the
// song's file; Cancel drops them. Typed work outlives the song: it stays when the song closes
// and when the same song opens again, and another song's opening asks before dropping it. One
// instance, through form<Details>() (ShowDetails).
class Details : public QDialog {
    Q_OBJECT
public:
    // The swatches' numbers; 4 is the picture's browse button.
    static constexpr int ButtonCount = 8;
    static constexpr int PictureBrowse = 4;

    explicit Details(QWidget* parent = nullptr);

    // Fills the controls from Graphs, Pictures and Syllables, for the song open now.
    void Load();
    void Accept();
    // Accept, then the settings written into the song's file; closes when they were written.
    // Work typed for another song than the open one is saved into it only when the user agrees.
    void Save();
    // A song has opened: the dialog shows its settings, unless it holds work typed for the song
    // it was loaded for. The same song keeps the work; for another one the user is asked, once
    // the opening is over, whether to drop it.
    void SongOpened();
    // The controls hold values other than those loaded.
    bool HoldsChanges() const;
    // The song the dialog was loaded for ("" for none).
    const QString& SongFile() const { return songFile_; }

    // The picture list, one row a picture.
    int RowCount() const;
    PictureRow Row(int index) const;
    void SetRow(int index, const PictureRow& row);
    void AppendRow(const PictureRow& row);
    // The selected row, from 0; -1 for none.
    int SelectedRow() const;
    void SelectRow(int index);

    // The picture list's commands; the picture dialog opens modally or beside this one.
    void AddPicture();
    void EditPicture(bool modal);
    void RemovePicture();
    void PreviewPicture();
    void ChooseColor(int index);
    void ChoosePicture();

    qint32 SwatchColor(int index) const { return colors_.at(size_t(index)); }
    void SetSwatchColor(int index, qint32 color);
    // The values of the selected alignment (0 centre, 1 top, 2 bottom) and layout (0 original,
    // 1 tile, 2 stretch) options.
    int AlignmentValue() const;
    void SetAlignmentValue(int value);
    int LayoutValue() const;
    void SetLayoutValue(int value);

    QTabWidget* TB() const { return tb_; }
    QLineEdit* xArtist() const { return artist_; }
    QLineEdit* xTitle() const { return title_; }
    QLineEdit* PicPath() const { return picPath_; }
    QLabel* CL(int index) const { return swatches_.at(size_t(index)); }
    QPushButton* Browse(int index) const { return browse_.at(size_t(index)); }
    QPushButton* NoPic() const { return noPic_; }
    QTreeWidget* KARList() const { return list_; }
    FreeTextBox* TX() const { return text_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* AcceptButton() const { return accept_; }
    QPushButton* CancelButton() const { return cancel_; }
    QMenu* mnuList() const { return menu_; }

private:
    // What the controls hold, as they stand.
    struct Values {
        std::array<qint32, ButtonCount> colors{};
        int alignment = 0;
        int layout = 0;
        QString picture;
        QString artist;
        QString title;
        std::vector<PictureRow> rows;

        bool operator==(const Values&) const = default;
    };
    Values values() const;
    void showLyricsText();
    void askToDropChanges();

    QWidget* buildGeneral();
    QWidget* buildImages();
    void SetCaptions();
    void openPictureDialog(bool modal);

    std::array<qint32, ButtonCount> colors_{};
    QString songFile_;
    Values loaded_;
    bool askPending_ = false;
    QTabWidget* tb_;
    QLineEdit* artist_;
    QLineEdit* title_;
    QLineEdit* picPath_;
    std::array<QLabel*, ButtonCount> swatches_{};
    std::array<QLabel*, ButtonCount> swatchLabels_{};
    std::array<QPushButton*, ButtonCount> browse_{};
    QPushButton* noPic_;
    QLabel* artistLabel_;
    QLabel* titleLabel_;
    QLabel* pictureLabel_;
    QGroupBox* colorsFrame_;
    QGroupBox* alignFrame_;
    std::array<QRadioButton*, 3> al_{};  // by value
    std::array<QRadioButton*, 3> lay_{}; // by value
    QTreeWidget* list_;
    std::array<QPushButton*, 4> listButtons_{}; // Add, Edit, Preview, Remove
    QMenu* menu_;
    FreeTextBox* text_;
    QPushButton* save_;
    QPushButton* accept_;
    QPushButton* cancel_;
};

// Shows the dialog for the open song: modeless, or modally over `owner` (the editor's Karaoke
// menu). Shown again while open, it only comes to the front.
void ShowDetails(QWidget* owner, bool modal);

// The K keys and the player menu's "Karaoke info": the dialog, modeless, when a song is open;
// otherwise a message over `owner` that a song must be opened first.
void ShowKaraokeDetails(QWidget* owner);

} // namespace canterel
