/*
 * Lets the user edit a song's artist, title, colours, text alignment, background picture and list
 * of timed pictures, and read its lyrics. Load fills the widgets from the global Graphs and
 * Pictures and keeps a snapshot in loaded_, against which HoldsChanges compares the widgets later.
 * Nothing goes back to the globals until Accept, and Save runs Accept before it stores the block.
 * songFile_ remembers which song the fields belong to, so that opening another one neither drops
 * edits silently nor saves them to the wrong song without a question.
 */
#include "editor/Details.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "ui/FitToText.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "ui/WindowZOrder.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "display/DialogsAbove.h"
#include "display/Lyric.h"
#include "editor/FreeTextBox.h"
#include "editor/MediaSave.h"
#include "editor/PicEdit.h"
#include "editor/PicPreview.h"
#include "engine/PlaybackState.h"
#include "lyrics/PictureTimelineBuilder.h"
#include "lyrics/SongTitleText.h"
#include "ui/RunModal.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace canterel {
namespace {

// The order is shared by the header labels, Row and SetRow. The last three columns are hidden but
// carry a picture's effect settings, so the list itself is the working copy of the pictures.
enum Column { PathColumn, TimeColumn, EffectColumn, SpeedColumn, DetailColumn, ColumnCount };

// Swatch number, its label key, and the song's and the preference's colour.
struct SwatchInfo {
    // Indexes colors_, swatches_, swatchLabels_ and browse_. The picture's browse button lives in
    // browse_ too, at PictureBrowse, so a new swatch must not take that number.
    int number;
    const char* key;
    // Member pointers let one table drive building, loading and accepting: Load reads through them
    // and Accept writes through this one.
    qint32 SongGraphs::*song;
    qint32 (ThemeClass::*preference)() const;
};
const SwatchInfo Swatches[] = {
    {0, "DetailsNormal", &SongGraphs::ForeColor, &ThemeClass::LyricsColor},
    {1, "DetailsHighlight", &SongGraphs::HighlightColor, &ThemeClass::LyricsHighlightColor},
    {3, "DetailsBackground", &SongGraphs::BackColor, &ThemeClass::LyricsBackColor},
    {2, "DetailsOutline1", &SongGraphs::OutlineColor1, &ThemeClass::LyricsOutlineColor1},
    {5, "DetailsOutline2", &SongGraphs::OutlineColor2, &ThemeClass::LyricsOutlineColor2},
    {6, "DetailsOutline3", &SongGraphs::OutlineColor3, &ThemeClass::LyricsOutlineColor3},
    {7, "DetailsOutline4", &SongGraphs::OutlineColor4, &ThemeClass::LyricsOutlineColor4},
};

// Red is in the lowest byte, then green, then blue, the reverse of the usual 0xRRGGBB. 0xFF8000
// therefore gives red 0, green 128, blue 255.
QColor colorOf(qint32 rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A line break would end the value in the stored block and cut it.
QString oneLine(QString text) {
    // The pair must go first, or each half would become a space of its own: "a\r\nb" has to give
    // "a b" with a single space.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool songOpen() {
    return (Stream != 0 || MidiMode) && !CdgMode;
}


} // namespace

Details::Details(QWidget* parent) : QDialog(parent) {
    // Closing destroys the dialog, with any edits not accepted, so no member may be used once a
    // close has been handled.
    setAttribute(Qt::WA_DeleteOnClose);
    tb_ = new QTabWidget(this);
    tb_->addTab(buildGeneral(), QString());
    tb_->addTab(buildImages(), QString());
    text_ = new FreeTextBox;
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setReadOnly(true);
    tb_->addTab(text_, QStringLiteral("Text"));
    save_ = new QPushButton;
    accept_ = new QPushButton;
    cancel_ = new QPushButton(QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(accept_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tb_);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &Details::Save);
    connect(accept_, &QPushButton::clicked, this, &Details::Accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because Load sets captions and values on the widgets built above.
    Load();
}

QWidget* Details::buildGeneral() {
    auto* page = new QWidget;
    artist_ = new QLineEdit;
    title_ = new QLineEdit;
    artistLabel_ = new QLabel;
    titleLabel_ = new QLabel;
    auto* texts = new QGridLayout;
    texts->setVerticalSpacing(3);
    texts->addWidget(artistLabel_, 0, 0);
    texts->addWidget(artist_, 0, 1);
    texts->addWidget(titleLabel_, 1, 0);
    texts->addWidget(title_, 1, 1);

    colorsFrame_ = new QGroupBox;
    // Seven swatches in four rows must fit the page's height with the groups below them.
    auto* grid = new QGridLayout(colorsFrame_);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(1);
    int leftRow = 0;
    for (const SwatchInfo& info : Swatches) {
        const int i = info.number;
        // Swatches 2, 5, 6 and 7 go to the right in rows 0 to 3, as 5 - 4 = 1 and so on. The
        // others fill the left from the top in table order, so 0, 1 and 3 get rows 0, 1 and 2.
        const bool right = i == 2 || i >= 5;
        const int row = right ? (i == 2 ? 0 : i - 4) : leftRow++;
        const int column = right ? 3 : 0;
        swatches_[size_t(i)] = new QLabel;
        swatches_[size_t(i)]->setFixedSize(20, 14);
        // Without this the label would not paint the palette's Window colour, which is how
        // SetSwatchColor shows its value.
        swatches_[size_t(i)]->setAutoFillBackground(true);
        swatches_[size_t(i)]->setFrameShape(QFrame::Box);
        swatchLabels_[size_t(i)] = new QLabel;
        browse_[size_t(i)] = new QPushButton(QStringLiteral("..."));
        browse_[size_t(i)]->setFixedSize(22, 18);
        grid->addWidget(swatches_[size_t(i)], row, column);
        grid->addWidget(swatchLabels_[size_t(i)], row, column + 1);
        grid->addWidget(browse_[size_t(i)], row, column + 2);
        connect(browse_[size_t(i)], &QPushButton::clicked, this, [this, i] { ChooseColor(i); });
    }

    alignFrame_ = new QGroupBox;
    auto* align = new QHBoxLayout(alignFrame_);
    align->setContentsMargins(8, 0, 8, 2);
    // The buttons stand as top, centre, bottom, but the array index is the stored value, where 0
    // is the centre. Alignment and layout buttons sit in separate group boxes, so Qt keeps each
    // set exclusive by itself.
    for (const int value : {1, 0, 2}) {
        al_[size_t(value)] = new QRadioButton;
        align->addWidget(al_[size_t(value)]);
    }
    al_[0]->setChecked(true);

    auto* pictureFrame = new QGroupBox;
    auto* picture = new QGridLayout(pictureFrame);
    picture->setContentsMargins(8, 4, 8, 4);
    picture->setVerticalSpacing(2);
    pictureLabel_ = new QLabel;
    picPath_ = new QLineEdit;
    browse_[PictureBrowse] = new QPushButton(QStringLiteral("..."));
    browse_[PictureBrowse]->setFixedSize(22, 20);
    noPic_ = new QPushButton;
    noPic_->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    noPic_->setFixedSize(22, 20);
    auto* path = new QHBoxLayout;
    path->setSpacing(4);
    path->addWidget(pictureLabel_);
    path->addWidget(picPath_);
    path->addWidget(browse_[PictureBrowse]);
    path->addWidget(noPic_);
    picture->addLayout(path, 0, 0, 1, 2);
    // Two options a row: the captions of some languages are too long for three.
    const int places[3][2] = {{1, 0}, {2, 0}, {1, 1}}; // row and column by value
    for (const int value : {0, 2, 1}) {
        lay_[size_t(value)] = new QRadioButton;
        picture->addWidget(lay_[size_t(value)], places[value][0], places[value][1]);
    }
    lay_[0]->setChecked(true);
    connect(browse_[PictureBrowse], &QPushButton::clicked, this, &Details::ChoosePicture);
    // Only empties the field. The song's picture goes when Accept copies the empty path.
    connect(noPic_, &QPushButton::clicked, picPath_, &QLineEdit::clear);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(texts);
    layout->addWidget(colorsFrame_);
    layout->addWidget(alignFrame_);
    layout->addWidget(pictureFrame);
    return page;
}

QWidget* Details::buildImages() {
    auto* page = new QWidget;
    list_ = new QTreeWidget;
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({QStringLiteral("Path"), QStringLiteral("Time"), QString(), QString(), QString()});
    list_->setRootIsDecorated(false);
    list_->setColumnWidth(PathColumn, 293);
    list_->setColumnWidth(TimeColumn, 40);
    for (const int hidden : {EffectColumn, SpeedColumn, DetailColumn}) list_->setColumnHidden(hidden, true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    menu_ = new QMenu(this);
    connect(menu_->addAction(QStringLiteral("&Add new picture")), &QAction::triggered, this, &Details::AddPicture);
    // The menu opens the editor modally, while a double click and the Edit button open it beside
    // this dialog.
    connect(menu_->addAction(QStringLiteral("&Edit picture properties")), &QAction::triggered, this,
            [this] { EditPicture(true); });
    connect(menu_->addAction(QStringLiteral("&Preview picture")), &QAction::triggered, this, &Details::PreviewPicture);
    // The point comes in the coordinates of the list's viewport, not of the list with its header,
    // so it is mapped from the viewport.
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(list_->viewport()->mapToGlobal(at)); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditPicture(false); });

    auto* buttons = new QHBoxLayout;
    for (auto& button : listButtons_) {
        button = new QPushButton;
        buttons->addWidget(button);
    }
    connect(listButtons_[0], &QPushButton::clicked, this, &Details::AddPicture);
    connect(listButtons_[1], &QPushButton::clicked, this, [this] { EditPicture(false); });
    connect(listButtons_[2], &QPushButton::clicked, this, &Details::PreviewPicture);
    connect(listButtons_[3], &QPushButton::clicked, this, &Details::RemovePicture);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    return page;
}

void Details::SetCaptions() {
    setWindowTitle(GetText(QStringLiteral("DetailsCaption")));
    tb_->setTabText(0, GetText(QStringLiteral("DetailsGeneral")));
    tb_->setTabText(1, GetText(QStringLiteral("DetailsImages")));
    accept_->setText(GetText(QStringLiteral("ButtonAccept")));
    save_->setText(GetText(QStringLiteral("ButtonSave")));
    artistLabel_->setText(GetText(QStringLiteral("DetailsArtist")));
    titleLabel_->setText(GetText(QStringLiteral("DetailsTitle")));
    colorsFrame_->setTitle(GetText(QStringLiteral("DetailsColors")));
    alignFrame_->setTitle(GetText(QStringLiteral("DetailsTextAlignment")));
    pictureLabel_->setText(GetText(QStringLiteral("DetailsBackPicture")));
    for (const SwatchInfo& info : Swatches)
        swatchLabels_[size_t(info.number)]->setText(GetText(QString::fromLatin1(info.key)));
    al_[1]->setText(GetText(QStringLiteral("DetailsTextTop")));
    al_[0]->setText(GetText(QStringLiteral("DetailsTextCenter")));
    al_[2]->setText(GetText(QStringLiteral("DetailsTextBottom")));
    lay_[0]->setText(GetText(QStringLiteral("PictureOriginal")));
    lay_[2]->setText(GetText(QStringLiteral("PictureStretch")));
    lay_[1]->setText(GetText(QStringLiteral("PictureTile")));
    // Same order as the connections of listButtons_ in buildImages: add, edit, preview, remove.
    const char* const keys[4] = {"DetailsBtnAdd", "DetailsBtnEdit", "PictureBtnPreview", "DetailsBtnRemove"};
    for (int i = 0; i < 4; ++i) listButtons_[size_t(i)]->setText(GetText(QString::fromLatin1(keys[i])));
}

void Details::Load() {
    ErrorReport report(QStringLiteral("Details->Load"));
    report.step(1, [this] {
        if (Theme && Theme->OnTop())
            SetWindowZOrder(this, true);
        else
            KeepAboveFullScreen(*this);
    });
    report.step(2, [this] {
        ApplyFormFont(this);
        SetCaptions();
        // Must follow the font and the captions, since the size is fitted to the text they
        // produce.
        FixSizeToText(*this, QSize(401, 369));
    });
    EditPictures = Pictures;
    // Load also runs again for a new song. Going back to the defaults first keeps the last song's
    // choice from staying when the new value is outside 0 to 2.
    al_[0]->setChecked(true);
    lay_[0]->setChecked(true);
    if (Graphs.Layout >= 0 && Graphs.Layout <= 2) lay_[size_t(Graphs.Layout)]->setChecked(true);
    if (Graphs.Alignment >= 0 && Graphs.Alignment <= 2) al_[size_t(Graphs.Alignment)]->setChecked(true);
    for (const SwatchInfo& info : Swatches) {
        const qint32 song = Graphs.*info.song;
        // A song colour of -1 means "use the preference". The swatch then shows the preference's
        // colour, and Accept turns it back into -1 if it is left alone.
        SetSwatchColor(info.number, song != -1 || !Theme ? song : ((*Theme).*info.preference)());
    }
    picPath_->setText(Graphs.Picture);
    title_->setText(Graphs.Title);
    artist_->setText(Graphs.Artist);
    list_->clear();
    // Pictures counts from 1 and the rows from 0, so Pictures[1] becomes row 0.
    for (int i = 1; i <= Pictures.UpperBound(); ++i) AppendRow(RowOfPicture(Pictures[i]));
    showLyricsText();
    songFile_ = OpenSongPath();
    // Taken last and read back from the widgets, so that values() later compares like with like.
    // Anything set after this line would count as a change by the user.
    loaded_ = values();
}

void Details::showLyricsText() {
    // A first pass adds up the length, with one extra character per syllable for a possible line
    // break, so the text is built in one allocation.
    qsizetype size = 0;
    for (int i = 1; i <= Syllables.UpperBound(); ++i)
        size += Syllables[i].Text.size() + 1;
    QString lyrics;
    lyrics.reserve(size);
    for (int i = 1; i <= Syllables.UpperBound(); ++i) {
        lyrics += Syllables[i].Text;
        if (Syllables[i].LineEnd) lyrics += QLatin1Char('\n');
    }
    text_->setFreeText(std::move(lyrics));
}

Details::Values Details::values() const {
    Values now{colors_, AlignmentValue(), LayoutValue(), picPath_->text(), artist_->text(), title_->text(), {}};
    for (int i = 0; i < RowCount(); ++i) now.rows.push_back(Row(i));
    return now;
}

// Compares values rather than noting keystrokes, so an edit that is undone by hand is no change.
// Accept does not renew loaded_, so accepted values still count as changes until the next Load.
bool Details::HoldsChanges() const {
    return values() != loaded_;
}

void Details::SongOpened() {
    if (!HoldsChanges()) return Load();
    const QString song = OpenSongPath();
    // Work typed while no song was open is for the song that opens.
    if (songFile_.isEmpty() || SameFile(songFile_, song)) {
        // The edits now belong to this song. loaded_ stays as it was, so they still count as
        // changes, and just the lyrics page is refreshed.
        songFile_ = song;
        showLyricsText();
        return;
    }
    // Asked once the song has opened and started: the question must not hold up the evening.
    if (askPending_) return;
    // Several songs may open before the event loop gets to the timer. The flag makes that one
    // question, and askToDropChanges looks up the song that is open by then.
    askPending_ = true;
    QTimer::singleShot(0, this, &Details::askToDropChanges);
}

void Details::askToDropChanges() {
    askPending_ = false;
    const QString song = OpenSongPath();
    // Things may have changed since the timer was set: the song may be closed, the first one may
    // be back, or the edits undone. Each case is tested again before asking.
    if (song.isEmpty() || SameFile(songFile_, song)) return;
    if (!HoldsChanges()) return Load();
    const QString text = GetText(QStringLiteral("DetailsDropChanges")).arg(songFile_, song);
    // Any answer but Yes keeps the edits and the old songFile_, so Save will ask before it writes
    // them to the song now open.
    if (CurrentDialogs().messageBox(this, AppName, text, MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        Load();
}

void Details::Accept() {
    for (const SwatchInfo& info : Swatches) {
        const qint32 color = colors_[size_t(info.number)];
        // A colour equal to the preference is stored as -1, so the song follows later changes of
        // the preference. This holds even if the user picked that very colour by hand.
        Graphs.*info.song = Theme && color == ((*Theme).*info.preference)() ? -1 : color;
    }
    Graphs.Alignment = static_cast<qint16>(AlignmentValue());
    Graphs.Layout = static_cast<qint16>(LayoutValue());
    Graphs.Picture = oneLine(picPath_->text());
    Graphs.Artist = oneLine(artist_->text());
    Graphs.Title = oneLine(title_->text());
    EditPictures = PictureArray();
    for (int i = 0; i < RowCount(); ++i) EditPictures.Append(PictureOfRow(Row(i)));
    // With no song open, or in CdgMode, the values rest in Graphs and EditPictures, and the
    // playing picture list and the lyric window are left alone.
    if (!songOpen()) return;
    SongTitle = CurrentSongTitle();
    // The new list has to be in place before the timeline is rebuilt.
    Pictures = EditPictures;
    BuildPictureTimeline();
    // Asked first because form would create the window if there were none, as ShowDetails does
    // with this dialog.
    if (isLoaded<Lyric>()) {
        Lyric& lyric = form<Lyric>();
        lyric.UpdateColors();
        lyric.SetPicture();
        lyric.ResizeMe();
    }
}

void Details::Save() {
    const QString song = OpenSongPath();
    // The question comes up only if both songs are known and differ. It is asked before Accept, so
    // a refusal leaves the globals untouched.
    if (!songFile_.isEmpty() && !song.isEmpty() && !SameFile(songFile_, song) &&
        CurrentDialogs().messageBox(this, AppName,
                                    GetText(QStringLiteral("DetailsSaveOtherSong")).arg(songFile_, song),
                                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    Accept();
    // Accept has just moved the widgets' values into the globals. If saving does not succeed, the
    // dialog stays open with the edits.
    if (SaveGraphsBlock(this)) close();
}

int Details::RowCount() const {
    return list_->topLevelItemCount();
}

PictureRow Details::Row(int index) const {
    const QTreeWidgetItem* item = list_->topLevelItem(index);
    // topLevelItem gives null for an index out of range, so such a row reads as blank, and SetRow
    // ignores it.
    if (!item) return {};
    return {item->text(PathColumn), item->text(TimeColumn), item->text(EffectColumn), item->text(SpeedColumn),
            item->text(DetailColumn)};
}

void Details::SetRow(int index, const PictureRow& row) {
    QTreeWidgetItem* item = list_->topLevelItem(index);
    if (!item) return;
    item->setText(PathColumn, row.Path);
    item->setText(TimeColumn, row.Time);
    item->setText(EffectColumn, row.Effect);
    item->setText(SpeedColumn, row.Speed);
    item->setText(DetailColumn, row.Detail);
}

void Details::AppendRow(const PictureRow& row) {
    list_->addTopLevelItem(new QTreeWidgetItem(list_));
    SetRow(RowCount() - 1, row);
}

int Details::SelectedRow() const {
    QTreeWidgetItem* item = list_->currentItem();
    // An item can be current without being selected, for example after the selection is cleared.
    // Such a row must not be edited or removed, so it counts as none.
    if (!item || !item->isSelected()) return -1;
    return list_->indexOfTopLevelItem(item);
}

void Details::SelectRow(int index) {
    if (QTreeWidgetItem* item = list_->topLevelItem(index)) {
        list_->setCurrentItem(item);
        item->setSelected(true);
    }
}

void Details::AddPicture() {
    // The request is a row number, & and an action. Rows count from 1 here and 0 stands for a new
    // one, so editing the third row gives "3&Edit". It is set before the dialog is created.
    PictureEditRequest = QStringLiteral("0&Add");
    openPictureDialog(true);
}

void Details::EditPicture(bool modal) {
    const int row = SelectedRow();
    if (row < 0) return;
    PictureEditRequest = QString::number(row + 1) + QStringLiteral("&Edit");
    openPictureDialog(modal);
}

void Details::openPictureDialog(bool modal) {
    auto* dialog = new PicEdit(*this);
    if (modal)
        RunModal(*dialog);
    else
        dialog->show();
}

void Details::RemovePicture() {
    const int row = SelectedRow();
    // Taking the item out of the list hands over its ownership, so it is deleted here. Pictures
    // keeps its entry until Accept, so Cancel brings the picture back.
    if (row >= 0) delete list_->takeTopLevelItem(row);
}

void Details::PreviewPicture() {
    const int row = SelectedRow();
    // The namespace is needed: inside the class the bare name finds this method, which takes no
    // arguments.
    if (row >= 0) canterel::PreviewPicture(Row(row).Path, this);
}

void Details::ChooseColor(int index) {
    cFileDialog dialog;
    dialog.RGBColor = colors_.at(size_t(index));
    dialog.flags = 3;
    dialog.ShowColor();
    // A cancelled dialog leaves the swatch as it was. A chosen colour reaches the song only
    // through Accept.
    if (!dialog.CancelError) SetSwatchColor(index, dialog.RGBColor);
}

void Details::ChoosePicture() {
    cFileDialog dialog;
    dialog.InitDir = QDir::currentPath();
    dialog.DialogTitle = QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogOpenPicture"));
    dialog.Filter = PictureFileFilter();
    dialog.ShowOpen();
    if (!dialog.Filename.isEmpty()) picPath_->setText(dialog.Filename);
}

void Details::SetSwatchColor(int index, qint32 color) {
    // colors_ holds the real value and the label only shows it, so an index without a label still
    // keeps its colour.
    colors_.at(size_t(index)) = color;
    QLabel* swatch = swatches_.at(size_t(index));
    if (!swatch) return;
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colorOf(color));
    swatch->setPalette(palette);
}

int Details::AlignmentValue() const {
    for (int value = 0; value < 3; ++value)
        if (al_[size_t(value)]->isChecked()) return value;
    return 0;
}

void Details::SetAlignmentValue(int value) {
    // A value outside 0 to 2 leaves the present choice checked. SetLayoutValue does the same.
    if (value >= 0 && value <= 2) al_[size_t(value)]->setChecked(true);
}

int Details::LayoutValue() const {
    for (int value = 0; value < 3; ++value)
        if (lay_[size_t(value)]->isChecked()) return value;
    return 0;
}

void Details::SetLayoutValue(int value) {
    if (value >= 0 && value <= 2) lay_[size_t(value)]->setChecked(true);
}

void ShowDetails(QWidget* owner, bool modal) {
    // An open dialog is only brought to the front, with its edits kept. owner and modal have no
    // effect then.
    if (isLoaded<Details>()) {
        Details& shown = form<Details>();
        shown.show();
        shown.raise();
        shown.activateWindow();
        return;
    }
    Details& dialog = form<Details>();
    if (!modal) {
        dialog.show();
        return;
    }
    // The flag keeps the dialog a window of its own. With a parent and no window flag Qt would
    // embed it in the owner.
    if (owner) dialog.setParent(owner, Qt::Dialog);
    RunModal(dialog);
}

void ShowKaraokeDetails(QWidget* owner) {
    // CdgMode is not tested, so the dialog can open then, but songOpen stops Accept before it
    // reaches the playing pictures.
    if (Stream != 0 || MidiMode)
        ShowDetails(nullptr, false);
    else
        CurrentDialogs().messageBox(owner, AppName, GetText(QStringLiteral("DetailsNoMedia")),
                                    MessageIcon::Information, MessageButtons::Ok);
}

} // namespace canterel
