// The preferences dialog's life: the load step with its captions and MIDI list, the buttons,
// the choosers and links, and the unload step.
#include "dialogs/LyricOptions.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "ui/FitToText.h"
#include "ui/FolderPicker.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "ui/WindowZOrder.h"
#include "settings/ThemeClass.h"
#include "core/UrlOpener.h"
#include "core/WebAddresses.h"
#include "ui/cFileDialog.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/PreferenceRules.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "display/PictureLayout.h"
#include "engine/PlaybackState.h"
#include "engine/MidiPorts.h"
#include "ui/RunModal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace canterel {

// The zero-based tab the dialog opens on. OpenPreferences writes it and step 9 of Form_Load reads
// it.
qint16 PrefsTab = 0;

void ResetPrefsTab() {
    PrefsTab = 0;
}

namespace {

constexpr QSize DialogSize(480, 470);

// Ties a control's number to the key of its language text. The number, not the row's position in
// the table, picks the control, so rows may stand in any order.
struct Caption {
    int index;
    const char* key;
};
// Labels 1 and 2 are not listed: Form_Load fills them in its step 4.
constexpr Caption LabelKeys[] = {
    {3, "FontSize"},         {4, "OutlineWidth"},      {5, "AudioDevice"},
    {0, "MidiDevice"},       {14, "RecordDevice"},     {16, "RecordQuality"},
    {6, "NormalText"},       {7, "HighlightText"},     {8, "OutlineColor1"},
    {9, "OutlineColor2"},    {10, "OutlineColor3"},    {11, "OutlineColor4"},
    {12, "BallColor"},       {13, "BackgroundColor"},  {20, "ShortPrevious"},
    {21, "ShortPlay"},       {22, "ShortPause"},       {23, "ShortStop"},
    {24, "ShortNext"},       {27, "ShortOpenFile"},    {29, "ShortList"},
    {28, "ShortControls"},   {30, "ShortKaraoke"},     {31, "ShortEditor"},
    {25, "ShortRecord"},     {26, "ShortMicrophone"},  {34, "ShortVoice"},
    {32, "ShortFileInfo"},   {33, "ShortTimeMode"},    {35, "ShortPreferences"},
    {36, "ShortInsert"},     {37, "ShortAddNew"},      {38, "ShortRemove"},
    {39, "ShortCapture"},    {40, "ShortCorrect+"},    {41, "ShortCorrect-"},
    {42, "ShortFullscreen"}, {43, "ShortFitText"},     {44, "ShortIncrease"},
    {45, "ShortDecrease"},   {47, "ShortOffset+"},     {48, "ShortOffset-"},
    {49, "ShortOptions"}};
// Frames 12 and 13 are not listed because setCaptions puts a blank on either side of their titles.
constexpr Caption GroupKeys[] = {{0, "LineMode"},          {3, "Alignment"},   {1, "KaraokeMode"},
                                 {2, "Font"},              {4, "Fullscreen"},  {11, "Recording"},
                                 {5, "TextColors"},        {6, "MiscColors"},  {7, "BackgroundPicture"},
                                 {8, "PlayerFrame"},       {9, "EditorFrame"}, {10, "KaraokeFrame"}};
// These belong to tabs 1 to 5; tab 0 carries the program's name, hence the i + 1 in setCaptions.
constexpr const char* TabKeys[] = {"TabGeneral", "TabAudio", "TabColors", "TabPicture",
                                   "TabShortcuts"};

QString text(const char* key) {
    return GetText(QString::fromLatin1(key));
}

// The karaoke window in use: the CD+G window for a CD+G song, else the lyrics window.
QWidget* karaokeWindowInUse() {
    // With CdgMode set but no CDG window loaded, the choice falls through to the lyrics window;
    // with neither loaded the result is null, which callers must test.
    if (CdgMode && isLoaded<CDG>()) return &form<CDG>();
    return isLoaded<Lyric>() ? &form<Lyric>() : nullptr;
}

} // namespace

LyricOptions::LyricOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("LyricOptions"));
    // Closing the dialog also deletes it, so nothing may use it once a close has gone through.
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes first because the connections and Form_Load below use the widgets it creates.
    buildPages();
    connect(ok_, &QPushButton::clicked, this, &LyricOptions::OK_Click);
    connect(accept_, &QPushButton::clicked, this, &LyricOptions::Zastosuj_Click);
    connect(cancel_, &QPushButton::clicked, this, &LyricOptions::Anuluj_Click);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        pages_.at(static_cast<size_t>(index))->raise();
    });
    Form_Load();
    // Placed after Form_Load, whose step 6 settles the size. On a 1920 by 1080 screen at the
    // origin the centre is (959, 539), that of a 480 by 470 dialog is (239, 234), and the dialog
    // goes to (720, 305).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

LyricOptions::~LyricOptions() {
    // A dialog can be destroyed without a close event, for instance along with its parent; the
    // unload step then runs here. After a normal close the flag is already set and it is not run
    // twice.
    if (!unloaded_) Form_Unload();
}

// The order of the steps matters. The captions are in place before FixSizeToText, so that it meets
// the final texts, and SetValues comes last, because steps 5 and 8 clear their lists and would
// wipe a choice made earlier.
void LyricOptions::Form_Load() {
    ErrorReport report(QStringLiteral("Options->Load"), ErrorReport::Box::LineOnly);
    report.step(1, [this] { setWindowTitle(text("PreferencesCaption")); });
    report.step(2, [this] {
        address_[0]->setText(HomePageAddress());
        address_[1]->setText(SupportAddress());
    });
    report.step(3, [this] { ApplyFormFont(this); });
    report.step(4, [this] {
        caption(1)->setText(text("VisitUs"));
        caption(2)->setText(text("EmailUs"));
    });
    report.step(5, [this] { listMidiPorts(); });
    report.step(6, [this] {
        setCaptions();
        FixSizeToText(*this, DialogSize);
    });
    report.step(7, [this] {
        if (FullScreen) SetWindowZOrder(this, true);
    });
    report.step(8, [this] {
        outlineSize_->clear();
        outlineSize_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4")});
    });
    report.step(9, [this] {
        // The page is raised by hand because currentChanged is not emitted when the index stays
        // the same, in which case the handler connected in the constructor does not run.
        TABA(PrefsTab + 1)->raise();
        tabs_->setCurrentIndex(PrefsTab);
    });
    report.step(10, [this] { SetValues(); });
}

// Entry 0 of MidiPorts is never offered, so a list of one entry counts as having no devices: the
// box stays empty and a message appears. Otherwise row n - 1 of the box stands for entry n, and
// code that turns a row back into a port must add the one again.
void LyricOptions::listMidiPorts() {
    midiDev_->clear();
    if (MidiPorts.size() <= 1) {
        CurrentDialogs().messageBox(this, AppName, QStringLiteral("Midi devices not recognized"),
                                    MessageIcon::None, MessageButtons::Ok);
        return;
    }
    int current = -1; // a list shows its first row unless told otherwise
    for (size_t n = 1; n < MidiPorts.size(); ++n) {
        midiDev_->addItem(MidiPorts[n].Name);
        // The entry at n = 3 sits in row 2. Ports are matched by their Port value, not by name;
        // should several match, the last one is selected, and with no match or no Theme the box
        // shows no selection.
        if (Theme && MidiPorts[n].Port == Theme->MidiDevice()) current = static_cast<int>(n) - 1;
    }
    midiDev_->setCurrentIndex(current);
}

void LyricOptions::setCaptions() {
    tabs_->setTabText(0, AppName);
    for (int i = 0; i < 5; ++i)
        tabs_->setTabText(i + 1, text(TabKeys[i]));
    for (const Caption& c : GroupKeys)
        rm(c.index)->setTitle(text(c.key));
    rm(12)->setTitle(u' ' + text("AudioDevices") + u' ');
    rm(13)->setTitle(u' ' + text("RecordVoice") + u' ');
    for (const Caption& c : LabelKeys)
        caption(c.index)->setText(text(c.key));
    const char* const modes[] = {"SingleLine", "TwoLines", "TwoSeparated", "ThreeLines"};
    for (int i = 0; i < 4; ++i)
        modeOption(i)->setText(text(modes[i]));
    ALG(0)->setText(text("AlignmentCenter"));
    ALG(1)->setText(text("AlignmentTop"));
    ALG(2)->setText(text("AlignmentBottom"));
    chMode(0)->setText(text("ModeSyllables"));
    chMode(1)->setText(text("ModeLines"));
    checkBall_->setText(text("DisplayBall"));
    chTitle_->setText(text("DisplayTitle"));
    fitText_->setText(text("FitText"));
    deft_->setText(text("DefaultSettings"));
    recDir(0)->setText(text("RecordKaraoke"));
    recDir(1)->setText(text("RecordFolder"));
    bClear_->setText(text("PictureClear"));
    chLayout(0)->setText(text("PictureOriginal"));
    chLayout(1)->setText(text("PictureTile"));
    chLayout(2)->setText(text("PictureStretch"));
    ok_->setText(text("ButtonOK"));
    accept_->setText(text("ButtonAccept"));
    cancel_->setText(text("ButtonCancel"));
}

// The settings are stored before close(), because closing runs Form_Unload and, through
// WA_DeleteOnClose, has the dialog deleted. The lyrics window is raised only if it is already
// loaded.
void LyricOptions::OK_Click() {
    hide();
    ApplySettings();
    if (isLoaded<Lyric>()) form<Lyric>().raise();
    close();
}

void LyricOptions::Zastosuj_Click() {
    ApplySettings();
}

// Mended: Cancel leaves the settings as they were (what Accept stored stays stored).
void LyricOptions::Anuluj_Click() {
    close();
}

// OK, Cancel and the title bar's close button all arrive here, so the unload step needs no call in
// the button handlers. The event is always accepted: closing cannot be refused.
void LyricOptions::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void LyricOptions::Form_Unload() {
    // Set first, so that the destructor does not repeat the steps below.
    unloaded_ = true;
    // Takes back the window order that step 7 of Form_Load may have set; it is called whether or
    // not full screen is on, since that may have changed while the dialog was open.
    SetWindowZOrder(this, false);
    if (FullScreen) {
        if (QWidget* window = karaokeWindowInUse()) window->raise();
    }
    // OnTop is already true at this point, so the call changes no setting but applies it once more
    // after the dialog has given up its place.
    if (Theme && Theme->OnTop()) Theme->SetOnTop(true);
}

void LyricOptions::deft_Click() {
    // Picks the first monitor in the list, or an empty text when the list has none. The lyrics
    // window, by contrast, moves to the top left corner at once, without waiting for OK or Accept.
    monitors_->setEditText(monitors_->count() > 0 ? monitors_->itemText(0) : QString());
    if (isLoaded<Lyric>()) form<Lyric>().move(0, 0);
}

void LyricOptions::bClear_Click() {
    // The word stands in the path box where a file path would be, and the null image replaces the
    // preview.
    picPath_->setText(QStringLiteral("empty"));
    ShowPreview(QImage());
}

void LyricOptions::RecBrowse_Click() {
    const QString folder = BrowseForFolder(this, text("BrowseFolders"));
    // An empty answer means no folder was chosen, and the one already entered stays.
    if (!folder.isEmpty()) txtRecord_->setText(folder);
}

// The index tells what is being chosen: 0 to 7 a colour, 8 the background picture, 10 the font.
// Any other number, 9 included, does nothing. The results go into the dialog's own controls and
// fields here.
void LyricOptions::BRS_Click(int index) {
    cFileDialog dialog;
    dialog.hWnd = this;
    if (index >= 0 && index <= 7) {
        dialog.DialogTitle = AppName;
        dialog.flags = 3;
        dialog.RGBColor = CL(index);
        dialog.ShowColor();
        // ShowColor signals a cancel through CancelError, and the old colour then stays.
        if (!dialog.CancelError) SetCL(index, dialog.RGBColor);
    } else if (index == 8) {
        // ShowOpen makes the chosen file's folder the current one, so the next search for a
        // picture starts there unless something else has changed the folder in between.
        dialog.InitDir = QDir::currentPath();
        dialog.DialogTitle = QStringLiteral("CTR: ") + text("DialogOpenPicture");
        dialog.Filter = PictureFileFilter();
        dialog.ShowOpen();
        // A cancelled ShowOpen does not set CancelError but leaves Filename as it was, here empty,
        // so both are tested before the path and preview are replaced.
        if (dialog.Filename.isEmpty() || dialog.CancelError) return;
        picPath_->setText(dialog.Filename);
        ShowPreview(LoadPicture(dialog.Filename, QSize()).image());
    } else if (index == 10) {
        const QFont font = fLabel_->font();
        dialog.FontName = font.family();
        dialog.FontBold = font.bold();
        dialog.FontItalic = font.italic();
        // The field holds whole points, so a label font of 10.5 points is offered as 11.
        dialog.FontSize = static_cast<qint16>(qRound(font.pointSizeF()));
        dialog.FontCharset = fontCharset_;
        dialog.FontUnderline = font.underline();
        dialog.ShowFont();
        if (dialog.FontName.isEmpty() || dialog.CancelError) return;
        QFont chosen = font;
        chosen.setBold(dialog.FontBold);
        chosen.setItalic(dialog.FontItalic);
        // The name and character set are stored before showFont is called for the new sample text;
        // the size goes separately to the size box, after ChosenFontSize has had its say.
        fontName_ = dialog.FontName;
        fontCharset_ = dialog.FontCharset;
        fLabel_->setText(showFont(chosen));
        fntSize_->setEditText(QString::number(ChosenFontSize(dialog.FontSize)));
    }
}

void LyricOptions::address_Click(int index) {
    if (index == 0) OpenUrl(QUrl(HomePageAddress()));
    if (index == 1) OpenUrl(SupportMailLink());
}

bool LyricOptions::FontInstalled(const QString& name) {
    // The name must match exactly, capitals included: "sans" is not found where the list has
    // "Sans".
    return QFontDatabase::families().contains(name, Qt::CaseSensitive);
}

void OpenPreferences(PreferencesPage page, bool modal) {
    // Must be set before the dialog is created, because its constructor runs Form_Load, which
    // reads PrefsTab. A dialog already open is unloaded first, so the new one starts on the
    // requested page with freshly loaded values, and entries not yet accepted in the old one are
    // lost.
    PrefsTab = page;
    unload<LyricOptions>();
    LyricOptions& dialog = form<LyricOptions>();
    if (modal)
        RunModal(dialog);
    else
        dialog.show();
}

} // namespace canterel
