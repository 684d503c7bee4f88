// The preferences dialog: what it shows of the settings, what it stores back, RESET, the
// choosers, and the karaoke window following at once.
#include "dialogs/LyricOptions.h"

#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "ui/RecordingDialogs.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "core/UrlOpener.h"
#include "ui/WindowShapes.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/PreferenceRules.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/clsVolume.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "engine/MidiPorts.h"
#include "platform/mixer/FakeMixer.h"
#include "platform/mixer/RecordingInputs.h"
#include "player/MENUS.h"
#include "support/CaptionFit.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Records the addresses and reports success, so the dialog behaves as if they had been opened and
// no browser or mail program starts.
class KeptUrlOpener final : public UrlOpener {
public:
    std::vector<QUrl> opened;
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

// Adds known MIDI ports and a known starting page to the program fixture. The settings in Theme
// and the loaded forms are shared state, so a test that changes a setting must unload the dialog
// before it can see the new value shown.
class LyricOptionsTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before going on.
        if (HasFatalFailure()) return;
        // Entry 0 is a blank that the dialog does not list: row 0 of the list is entry 1, row 1 is
        // entry 2.
        MidiPorts = {{}, {1, QStringLiteral("Synthesizer"), {}}, {2, QStringLiteral("Port B"), {}}};
        PrefsTab = 1;
    }

    // The first call loads the dialog from the current settings and later calls return the same
    // one until it is unloaded. Where a test sets a value just before this call, that order
    // matters.
    LyricOptions& dialog() { return form<LyricOptions>(); }

    // The texts of the message boxes shown so far.
    std::vector<QString> messages() const {
        std::vector<QString> texts;
        for (const auto& call : dialogs_.calls)
            if (call.kind == RecordingDialogs::Kind::Message) texts.push_back(call.text);
        return texts;
    }
};

TEST_F(LyricOptionsTest, OpensOnThePageOfPrefsTab) {
    PrefsTab = 0;
    EXPECT_EQ(dialog().TB()->currentIndex(), 0);
    EXPECT_EQ(dialog().TB()->tabText(0), AppName);
    // The page is chosen while loading, so changing PrefsTab has no effect on a dialog that is
    // already there.
    unload<LyricOptions>();
    PrefsTab = 5;
    EXPECT_EQ(dialog().TB()->currentIndex(), 5);
    EXPECT_EQ(dialog().TB()->tabText(5), QStringLiteral("Shortcuts"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LyricOptionsTest, CaptionsComeFromTheLanguageText) {
    LyricOptions& d = dialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(d.rm(4)->title(), QStringLiteral("Fullscreen"));
    EXPECT_EQ(d.rm(12)->title(), QStringLiteral(" Audio Devices "));
    EXPECT_EQ(d.FitText()->text(), QStringLiteral("Fit text to window"));
    EXPECT_EQ(d.LB(45)->text(), QStringLiteral("Decrease font"));
    EXPECT_EQ(d.LB(47)->text(), QStringLiteral("Time offset +"));
    EXPECT_EQ(d.LB(41)->text(), QStringLiteral("Correct -"));
    EXPECT_EQ(d.sh(25)->text(), QStringLiteral("Num -"));
    EXPECT_EQ(d.OK()->text(), QStringLiteral("Ok"));
}

TEST_F(LyricOptionsTest, ShortcutsCardListsTheKeysThatWork) {
    const LyricOptions& d = dialog();
    // Number 26 is left out on purpose: it has no label, and the lookup below must return null for
    // it.
    const std::pair<int, const char*> keys[] = {
        {0, "Z"},       {1, "X"},       {2, "C"},      {3, "V"},        {4, "B"},
        {5, "R"},       {6, "M"},       {7, "CTRL+O"}, {8, "ALT+C"},    {9, "ALT+L"},
        {10, "K"},      {11, "CTRL+E"}, {12, "ALT+3"}, {13, "CTRL+T"},  {14, "S"},
        {15, "CTRL+P"}, {16, "Insert"}, {17, "F-12"},  {18, "Del"},     {19, "Space"},
        {20, "Up"},     {21, "Down"},   {22, "F-5"},   {23, "ALT+F"},   {24, "Num +"},
        {25, "Num -"},  {27, "F9"},     {28, "F10"},   {29, "CTRL+P"}};
    for (const auto& [index, key] : keys) EXPECT_EQ(d.sh(index)->text(), key) << index;
    EXPECT_EQ(d.LB(30)->text(), QStringLiteral("Karaoke details")) << "what K opens";
    EXPECT_EQ(d.sh(26), nullptr) << "no key switches the karaoke mode";
    EXPECT_EQ(d.LB(46), nullptr);

    // The player's menus name the same keys for the same commands.
    const MENUS& menus = form<MENUS>();
    // Pairs a row of the shortcuts page with the menu command it describes. Whoever changes a key
    // in one place has to change it in the other, or this comparison fails.
    const std::pair<int, QAction*> items[] = {
        {7, menus.mnuPlayer(3)},   {12, menus.mnuPlayer(4)},  {10, menus.mnuPlayer(5)},
        {9, menus.mnuPlayer(7)},   {8, menus.mnuPlayer(8)},   {11, menus.mnuPlayer(10)},
        {6, menus.mnuPlayer(13)},  {5, menus.mnuPlayer(14)},  {14, menus.mnuPlayer(15)},
        {15, menus.mnuOptions(1)}, {13, menus.mnuOptions(3)}};
    // A menu text holds its key after a tab character. That part is put in capitals, as the page
    // writes it, before the two are compared.
    for (const auto& [index, item] : items)
        EXPECT_EQ(item->text().section(u'\t', 1).toUpper(), d.sh(index)->text()) << index;
}

TEST(ShortcutTexts, SpeltRightInEveryLanguage) {
    const struct {
        UiLanguage language;
        const char* decrease;
        const char* offset;
    } cases[] = {{UiLanguage::English, "Decrease font", "Time offset +"},
                 {UiLanguage::Polish, "Zmniejsz czcionkę", "Przesunięcie czasu +"},
                 {UiLanguage::French, "Réduire la police", "Décalage temporel +"}};
    for (const auto& c : cases) {
        // Taken straight from the built-in text, so neither a dialog nor the language in use plays
        // a part.
        const QString text = BuiltInLanguageText(c.language);
        EXPECT_EQ(FindLangEntry(text, QStringLiteral("ShortDecrease")), QString::fromUtf8(c.decrease));
        EXPECT_EQ(FindLangEntry(text, QStringLiteral("ShortOffset+")), QString::fromUtf8(c.offset));
    }
}

TEST_F(LyricOptionsTest, MidiPortList) {
    // Only the blank entry is left, which means no device: the list stays empty and loading the
    // dialog shows one message.
    MidiPorts.assign(1, {});
    EXPECT_EQ(dialog().midiDev()->count(), 0);
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Midi devices not recognized")});
    unload<LyricOptions>();

    MidiPorts = {{}, {1, QStringLiteral("Synthesizer"), {}}, {2, QStringLiteral("Port B"), {}}};
    // Pairs of a stored port and the expected row. Port 2 is entry 2 and so row 1; -1 and 9 match
    // no port and leave nothing selected.
    const std::pair<qint16, int> cases[] = {{2, 1}, {1, 0}, {-1, -1}, {9, -1}};
    for (const auto& [device, row] : cases) {
        Theme->SetMidiDevice(device);
        EXPECT_EQ(dialog().midiDev()->currentIndex(), row) << device;
        // Mended: with no row the setting stays; with one it takes the row's port.
        dialog().Zastosuj_Click();
        EXPECT_EQ(Theme->MidiDevice(), row < 0 ? device : MidiPorts[size_t(row) + 1].Port);
        unload<LyricOptions>();
    }
}

TEST_F(LyricOptionsTest, AudioDeviceRows) {
    AudioDeviceNames = {QStringLiteral("Card A"), QStringLiteral("Card B"), {}, {}, {}};
    // Here the row equals the stored device number, because unnamed devices keep their rows too.
    // With five rows, 7 is out of range and selects nothing.
    const std::pair<qint16, int> cases[] = {{3, 3}, {1, 1}, {7, -1}};
    for (const auto& [device, row] : cases) {
        Theme->SetAudioDevice(device);
        QComboBox* list = dialog().AudioDev();
        ASSERT_EQ(list->count(), 5);
        EXPECT_EQ(list->itemText(1), QStringLiteral("Card B"));
        EXPECT_TRUE(list->itemText(2).isEmpty());
        EXPECT_EQ(list->currentIndex(), row) << device;
        unload<LyricOptions>();
    }
}

// A device's name can be of any length: the dialog keeps its width and the list shows what fits.
TEST_F(LyricOptionsTest, ALongDeviceNameDoesNotWidenTheDialog) {
    const int usual = dialog().width();
    // The width was measured with the short names. The dialog has to be loaded again to take in
    // the long ones, which are 264 characters each.
    unload<LyricOptions>();
    AudioDeviceNames = {QStringLiteral("Card with a long name ").repeated(12), {}, {}, {}, {}};
    MidiPorts.push_back({3, QStringLiteral("Port with a long name ").repeated(12), {}});
    EXPECT_EQ(dialog().width(), usual);
}

// An element that can be both recorded and played, with volume and switch on each side, so that
// nothing but its name decides how the dialog treats it.
platform::SimpleElement captureElement(const char* name) {
    platform::SimpleElement e;
    e.name = QString::fromLatin1(name);
    e.captureVolume = e.captureSwitch = e.playbackVolume = e.playbackSwitch = true;
    e.captureMax = e.playbackMax = 31;
    return e;
}

// The inputs listed are the card's; a new card brings its last microphone, and an input row
// chosen here wins over it. Only the input in use stays switched on.
TEST_F(LyricOptionsTest, DeviceRowsSwitchTheCardAndTheRecordingInput) {
    // Declared before the scope that installs it, and therefore destroyed after it. The cards list
    // their inputs in different orders, so a row number alone does not tell which input is meant.
    platform::FakeMixerBackend backend;
    backend.addCard(QStringLiteral("Card A"), {captureElement("Line"), captureElement("Mic")});
    const int b = backend.addCard(QStringLiteral("Card B"), {captureElement("Mic"),
                                                               captureElement("Front Mic"),
                                                               captureElement("Line")});
    const platform::ScopedMixerBackend scope(backend);
    // Created only after the fake cards are in place, so that it works on them and not on the
    // sound hardware of the machine.
    VolumeMixer = std::make_unique<clsVolume>();
    platform::SetRecordCard(0);
    Theme->SetAudioDevice(0);
    Theme->SetRecordDevice(1);
    EXPECT_EQ(dialog().RecDev()->count(), 2);
    EXPECT_EQ(dialog().RecDev()->itemText(0), QStringLiteral("Line"));
    EXPECT_EQ(dialog().RecDev()->currentIndex(), 1);
    // Reads the capture switch of an input on card B, which shows what really reached the mixer,
    // apart from what the settings say.
    const auto on = [&](const char* name) {
        return backend.card(b).switches.value(QString::fromLatin1(name) + "/capture");
    };
    dialog().AudioDev()->setCurrentIndex(b);
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->AudioDevice(), b);
    // Row 1 was already stored for card A, where it meant Mic. The number stays the same but now
    // means Front Mic, so the switches below are what proves the change.
    EXPECT_EQ(Theme->RecordDevice(), 1) << "card B's last microphone";
    EXPECT_TRUE(on("Front Mic"));
    EXPECT_FALSE(on("Mic") || on("Line"));
    // The card stays the same this time, so the chosen row 0 is kept. It is Mic on card B, and
    // Front Mic must go off in turn.
    dialog().RecDev()->setCurrentIndex(0);
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->RecordDevice(), 0);
    EXPECT_TRUE(on("Mic"));
    EXPECT_FALSE(on("Front Mic"));
    // The forms and the mixer object are removed while the fake cards still exist, and the record
    // card goes back to 0 for the tests that follow.
    unload<LyricOptions>();
    UnloadAllForms();
    VolumeMixer.reset();
    platform::SetRecordCard(0);
}

TEST_F(LyricOptionsTest, RecordingQualityRows) {
    // A rate that is not in the list, such as 12345, selects row 2. Accepting the dialog then
    // replaces the odd rate by the one that belongs to that row.
    const std::pair<qint32, int> cases[] = {{11025, 0}, {22050, 1}, {44100, 2}, {12345, 2}};
    for (const auto& [rate, row] : cases) {
        Theme->SetRecordQuality(rate);
        EXPECT_EQ(dialog().SoundQuality()->currentIndex(), row) << rate;
        EXPECT_EQ(dialog().SoundQuality()->itemText(0),
                  QStringLiteral("Telephone Quality (11025Hz)"));
        dialog().Zastosuj_Click();
        EXPECT_EQ(Theme->RecordQuality(), QualityOfRow(row)) << rate;
        unload<LyricOptions>();
    }
}

TEST_F(LyricOptionsTest, AStoredModeWithoutOptionIsReportedAndTheRestShown) {
    // Neither the record mode 3 nor the display mode 7 has an option button. Each is set so that
    // its own loading step fails, which gives two messages in the order of the steps.
    Theme->SetRecordMode(3);
    Theme->SetRecordFolder(true);
    Theme->SetDisplayMode(7);
    LyricOptions& d = dialog();
    EXPECT_EQ(messages(), (std::vector<QString>{QStringLiteral("Options->SetAudio at Line 4"),
                                                QStringLiteral("Options->SetValues at Line 12")}));
    EXPECT_EQ(dialogs_.calls[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(d.recDir(0)->isChecked()) << "the steps after the failure ran";
    EXPECT_FALSE(d.txtRecord()->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(d.modeOption(i)->isChecked());
    d.Zastosuj_Click();
    // With no option selected the display mode keeps its stored 7, while the record mode is
    // replaced by 1.
    EXPECT_EQ(Theme->DisplayMode(), 7);
    EXPECT_EQ(Theme->RecordMode(), 1);
}

TEST_F(LyricOptionsTest, FontSizeTextIsShownAndReadBack) {
    Theme->StoreLyricsFontSize(21);
    EXPECT_EQ(dialog().fntSize()->currentText(), QStringLiteral("21"));
    EXPECT_EQ(dialog().fntSize()->count(), 32);
    // Halves round to the even number, so 12.5 gives 12 and 13.5 gives 14, and a text without a
    // number gives 0. The last pair has to stay last: it leaves 21 in the setting, which the check
    // after the loop relies on.
    const std::pair<const char*, qint16> cases[] = {{"12.5", 12}, {"13.5", 14}, {"x", 0}, {"21", 21}};
    for (const auto& [text, size] : cases) {
        dialog().fntSize()->setEditText(QString::fromLatin1(text));
        dialog().outlineSize()->setEditText(QString::fromLatin1(text));
        dialog().Zastosuj_Click();
        EXPECT_EQ(Theme->LyricsFontSize(), size) << text;
        EXPECT_EQ(Theme->LyricsOutlineWidth(), size) << text;
    }
    EXPECT_TRUE(messages().empty());
    // Does not fit the 16-bit setting. The old size stays, and the user gets one message.
    dialog().fntSize()->setEditText(QStringLiteral("99999"));
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->LyricsFontSize(), 21) << "too large for the setting: kept";
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(LyricOptionsTest, GreyedBoxes) {
    LyricOptions& d = dialog();
    // The half-checked state is neither on nor off. On accept the fit box stores it as off, the
    // other three as on.
    for (QCheckBox* box : {d.FitText(), d.chAutoPlay(), d.CheckBall(), d.chTitle()})
        box->setCheckState(Qt::PartiallyChecked);
    d.Zastosuj_Click();
    EXPECT_FALSE(Theme->LyricsFitFont());
    EXPECT_TRUE(Theme->AutoPlay());
    EXPECT_TRUE(Theme->LyricsShowBall());
    EXPECT_TRUE(Theme->ShowLyricsTitle());
}

TEST_F(LyricOptionsTest, PictureRule) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("back.png"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));

    // The answer must be queued before the click, because the recorded file dialog returns at once
    // with what it finds there.
    dialogs_.fileAnswers.push_back({file});
    dialog().BRS_Click(8);
    ASSERT_FALSE(dialogs_.calls.empty());
    EXPECT_TRUE(dialogs_.calls.back().text.endsWith(
        QStringLiteral("|Picture files (*.bmp *.gif *.jpg *.jpeg *.png)")))
        << dialogs_.calls.back().text.toStdString();
    EXPECT_EQ(dialog().PicPath()->text(), file);
    EXPECT_EQ(dialog().Preview().size(), QSize(40, 30));
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->LyricsPicPath(), file);
    EXPECT_EQ(Theme->LyricsPicture().size(), QSize(40, 30));

    // Clearing is a choice of its own: the word empty is stored, which means no picture and is not
    // the same as the default one.
    dialog().bClear_Click();
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->LyricsPicPath(), QStringLiteral("empty"));
    EXPECT_TRUE(Theme->LyricsPicture().isNull());

    // Reset shows the built-in picture in the preview at once, but the setting changes only with
    // the accept that follows.
    dialog().cmdReset_Click(2);
    EXPECT_FALSE(dialog().Preview().isNull());
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->LyricsPicPath(), QStringLiteral("default"));
    EXPECT_EQ(Theme->LyricsPicture().size(), LoadResPicture(105, QStringLiteral("BACK")).size());

    dialog().bClear_Click();
    // The preview decides, not the text. A path that was typed but not loaded leaves the preview
    // empty, so the default is stored and not the file name.
    dialog().PicPath()->setText(file); // typed, the preview still empty
    dialog().Zastosuj_Click();
    EXPECT_EQ(Theme->LyricsPicPath(), QStringLiteral("default"));
}

TEST(PreferenceRules, VoiceFolder) {
    const QString data = QStringLiteral("/home/u/.local/share/canterel");
    // These pairs must hold in both directions, so that a folder shown and stored again does not
    // change. The third one only begins with the same letters as the data folder: the shortening
    // has to stop at a folder boundary and leave canterelx as it is.
    const std::pair<const char*, const char*> shown[] = {
        {"/home/u/.local/share/canterel/Voice", "./Voice"},
        {"/home/u/.local/share/canterel", "./"},
        {"/home/u/.local/share/canterelx/Voice", "/home/u/.local/share/canterelx/Voice"},
        {"/srv/voices", "/srv/voices"}};
    for (const auto& [stored, text] : shown) {
        EXPECT_EQ(VoiceFolderShown(QString::fromLatin1(stored), data), QString::fromLatin1(text));
        EXPECT_EQ(VoiceFolderStored(QString::fromLatin1(text), data), QString::fromLatin1(stored));
    }
    // These work in one direction only. An empty text gives the Voice folder, and a relative text
    // is placed under the data folder whether or not it starts with a dot or a backslash; an
    // absolute path stays as it is.
    const std::pair<const char*, const char*> stored[] = {
        {"", "/home/u/.local/share/canterel/Voice"},
        {"/tmp/v", "/tmp/v"},
        {"./Takes", "/home/u/.local/share/canterel/Takes"},
        {"\\Takes", "/home/u/.local/share/canterel/Takes"},
        {"Takes/old", "/home/u/.local/share/canterel/Takes/old"}};
    for (const auto& [text, folder] : stored)
        EXPECT_EQ(VoiceFolderStored(QString::fromLatin1(text), data), QString::fromLatin1(folder))
            << text;
}

TEST(PreferenceRules, TextNumbers) {
    // The number at the start counts and what follows is ignored, so 7 pt gives 7. The range is
    // that of a 16-bit setting: 32767 still passes, 40000 throws.
    const std::pair<const char*, int> cases[] = {{"12.5", 12}, {"13.5", 14}, {"x", 0},
                                                 {" 7 pt", 7}, {"-3", -3},   {"32767", 32767}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextNumber(QString::fromLatin1(text)), value) << text;
    EXPECT_THROW(TextNumber(QStringLiteral("40000")), NumberedError);
}

TEST_F(LyricOptionsTest, VoiceFolderFirstRunGoesBackAsItCame) {
    // Stored as a full path but shown in short form. Reset must give the same short form, and OK
    // must turn it back into the full path.
    Theme->SetVoiceDirectory(ProgramDataDir() + QStringLiteral("/Voice"));
    EXPECT_EQ(dialog().txtRecord()->text(), QStringLiteral("./Voice"));
    dialog().cmdReset_Click(3);
    EXPECT_EQ(dialog().txtRecord()->text(), QStringLiteral("./Voice"));
    dialog().OK_Click();
    EXPECT_EQ(Theme->VoiceDirectory(), ProgramDataDir() + QStringLiteral("/Voice"));
}

TEST_F(LyricOptionsTest, ResetColorsAndGeneral) {
    LyricOptions& d = dialog();
    // Every colour is spoilt first, so that one the reset forgets cannot pass by already having
    // the right value.
    for (int i = 0; i < 8; ++i)
        d.SetCL(i, Rgb(1, 2, 3));
    d.cmdReset_Click(0);
    const qint32 colours[] = {Rgb(125, 140, 189), Rgb(206, 221, 253), 0, 0, 0, 0, 255,
                              Rgb(65, 78, 123)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.CL(i), colours[i]) << i;

    // A name that is not in the list below. It shows whether the reset chose a font, or left the
    // label alone because none of its fonts is installed.
    d.fLabel()->setText(QStringLiteral(" Nothing"));
    d.cmdReset_Click(1);
    EXPECT_TRUE(d.modeOption(3)->isChecked());
    EXPECT_TRUE(d.ALG(0)->isChecked());
    EXPECT_TRUE(d.chMode(1)->isChecked());
    EXPECT_EQ(d.CheckBall()->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.chTitle()->checkState(), Qt::Checked);
    EXPECT_EQ(d.fntSize()->currentText(), QStringLiteral("16"));
    EXPECT_EQ(d.outlineSize()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(d.Monitors()->currentText(), MonitorList[1].Name);
    QString expected = QStringLiteral(" Nothing");
    // The first installed font in this order is expected, so the test gives the right answer on
    // machines with different fonts.
    for (const char* name : {"Impact", "Arial", "Tahoma", "Times New Roman", "Verdana"}) {
        if (LyricOptions::FontInstalled(QString::fromLatin1(name))) {
            expected = QString::fromLatin1(name);
            break;
        }
    }
    EXPECT_EQ(d.fLabel()->text(), expected);
    d.cmdReset_Click(9); // no such page: nothing
    EXPECT_EQ(d.fntSize()->currentText(), QStringLiteral("16"));
}

// A karaoke font the machine lacks is drawn in another face: the label is drawn in that face and
// names it, and the setting keeps its name until the user chooses another font.
TEST_F(LyricOptionsTest, TheFontLabelNamesTheFaceTheKaraokeTextIsDrawnIn) {
    for (const char* name : {"No Such Face Anywhere", "Times New Roman", "DejaVu Sans"}) {
        Theme->SetLyricsFont(QString::fromLatin1(name));
        // Asks the system which face it really uses for the setting, so no particular font has to
        // be installed for the test to pass.
        const QString drawn = QFontInfo(SettingsKaraokeFont()).family();
        LyricOptions& d = dialog();
        EXPECT_EQ(d.fLabel()->text(), u' ' + drawn) << name;
        EXPECT_EQ(QFontInfo(d.fLabel()->font()).family(), drawn) << name;
        // Pressing OK without choosing a font must not store the substitute face: the setting
        // keeps the name it had.
        d.OK_Click();
        EXPECT_EQ(Theme->LyricsFont(), QString::fromLatin1(name));
        unload<LyricOptions>();
    }
}

TEST_F(LyricOptionsTest, FontChooserKeepsTheSizeWithinTheKaraokeSizes) {
    // The chooser allows sizes that the karaoke list does not have. 8 is raised to 16 and 96
    // lowered to 72, while 30 lies between and stays.
    for (const auto& [chosen, shown] : {std::pair{8, "16"}, std::pair{96, "72"}, std::pair{30, "30"}}) {
        QFont font(QStringLiteral("Serif"));
        font.setPointSize(chosen);
        font.setBold(true);
        dialogs_.fontAnswers.push_back(font);
        dialog().BRS_Click(10);
        EXPECT_EQ(dialog().fntSize()->currentText(), QString::fromLatin1(shown));
        // "Serif" is no family of its own: the label names the face drawn for it.
        EXPECT_EQ(dialog().fLabel()->text(), QFontInfo(KaraokeFace(QFont(), QStringLiteral("Serif"))).family());
        EXPECT_TRUE(dialog().fLabel()->font().bold());
    }
    // No answer is queued any more, which counts as cancelling, so the 30 from the last pass must
    // remain.
    dialog().BRS_Click(10); // cancelled: nothing changes
    EXPECT_EQ(dialog().fntSize()->currentText(), QStringLiteral("30"));
}

// Every caption of every page shows whole in each language, with whatever fonts the machine has.
TEST_F(LyricOptionsTest, EveryCaptionFitsInEachLanguage) {
    for (const auto& [language, name] : {std::pair{UiLanguage::English, "en"}, std::pair{UiLanguage::Polish, "pl"},
                                         std::pair{UiLanguage::French, "fr"}}) {
        // Has to be set before the dialog is loaded, since the captions are filled in then. For
        // the same reason the forms are unloaded at the end of each pass.
        LangText = BuiltInLanguageText(language);
        LyricOptions& d = dialog();
        d.show();
        auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("TB"));
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            // Lets the page just selected be laid out; without it the captions would be measured
            // at sizes that are not final.
            QCoreApplication::processEvents();
            test::ExpectCaptionsWhole(d, (name + std::string(" page ") + std::to_string(page)).c_str());
        }
        UnloadAllForms();
    }
}

TEST_F(LyricOptionsTest, CancelAndTheCloseBoxStoreNothingOkStores) {
    Theme->SetLyricsColor(Rgb(1, 1, 1));
    dialog().SetCL(0, Rgb(9, 9, 9));
    dialog().Anuluj_Click();
    EXPECT_EQ(Theme->LyricsColor(), Rgb(1, 1, 1));
    // A closed form is deleted later, by an event, and no event loop runs in a test. Sending that
    // event here makes the next call load a new dialog instead of returning the closed one with
    // its changed colour.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<LyricOptions>());

    dialog().SetCL(0, Rgb(9, 9, 9));
    // The close box must act like cancel: the setting keeps its old colour although the dialog
    // held another.
    dialog().close();
    EXPECT_EQ(Theme->LyricsColor(), Rgb(1, 1, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialog().SetCL(0, Rgb(9, 9, 9));
    dialog().OK_Click();
    EXPECT_EQ(Theme->LyricsColor(), Rgb(9, 9, 9));
}

TEST_F(LyricOptionsTest, TopmostOnlyWhileFullScreen) {
    EXPECT_FALSE(dialog().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    unload<LyricOptions>();
    // The flag is chosen while loading, which is why the dialog was unloaded first.
    FullScreen = true;
    EXPECT_TRUE(dialog().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog().close();
    // Closing takes the flag away, although the test does not set FullScreen back.
    EXPECT_FALSE(dialog().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(LyricOptionsTest, Links) {
    KeptUrlOpener opener;
    const ScopedUrlOpener scoped(opener);
    dialog().address_Click(0);
    dialog().address_Click(1);
    dialog().address_Click(2);
    // Three clicks but two addresses: number 2 opens nothing.
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0].toString(), dialog().address(0)->text());
    EXPECT_EQ(opener.opened[1].scheme(), QStringLiteral("mailto"));
    // Kept as a copy, because the label it comes from goes away with the dialog.
    const QString international = dialog().address(0)->text();
    unload<LyricOptions>();
    PolishUI = true;
    EXPECT_NE(dialog().address(0)->text(), international);
}

TEST_F(LyricOptionsTest, DefaultSettingsMovesTheKaraokeWindowAtOnce) {
    Lyric& lyric = form<Lyric>();
    lyric.setGeometry(300, 200, 400, 300);
    // A name that stands for no monitor, so that the reset of the field to entry 1 can be seen.
    dialog().Monitors()->setEditText(QStringLiteral("Monitor 9"));
    dialog().deft_Click();
    // The window moves from 300, 200 to the corner but keeps its size of 400 by 300.
    EXPECT_EQ(lyric.pos(), QPoint(0, 0));
    EXPECT_EQ(lyric.size(), QSize(400, 300));
    EXPECT_EQ(dialog().Monitors()->currentText(), MonitorList[1].Name);
}

// The karaoke window shows a song's lines; Accept after a new colour and size changes the very
// next frame where the text is.
TEST_F(LyricOptionsTest, AcceptUpdatesTheKaraokeWindowAtOnce) {
    // No picture and no fitting of the text to the window, so that the colours and the size set in
    // the dialog are what changes the frame.
    Theme->SetLyricsPicPath(QStringLiteral("empty"));
    Theme->SetLyricsPicture(QImage());
    Theme->SetLyricsFitFont(false);
    Theme->SetDisplayMode(1);
    MidiMode = true;
    ClearSongLyrics();
    Syllables.Append(Syllable{QStringLiteral("la la la"), QStringLiteral("la la la"), 1.0, true});
    Syllables.Append(Syllable{QStringLiteral("lo lo lo"), QStringLiteral("lo lo lo"), 5.0, true});
    Lyric& lyric = form<Lyric>();
    lyric.show();
    lyric.resize(400, 300);
    lyric.ResizeMe();
    CurrentPosition = 0.5;
    // Between the start times of the two lines, 1.0 and 5.0, so the first one is being sung when
    // the frame is drawn.
    double position = 1.5;
    lyric.IsPlaying(position);
    // A deep copy, so that drawing the next frame cannot change the picture it is compared with.
    const QImage before = lyric.PresentedImage().copy();

    dialog().SetCL(0, Rgb(255, 0, 0));
    dialog().SetCL(1, Rgb(0, 255, 0));
    dialog().fntSize()->setEditText(QStringLiteral("40"));
    dialog().Zastosuj_Click();
    // Playback is not advanced in between, so a new frame can only come from accepting the dialog.
    const QImage after = lyric.PresentedImage();
    // The loops below read both pictures at the same points, so a difference in size must stop the
    // test here.
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    // A modest lower limit: the exact number of changed pixels depends on the fonts of the
    // machine.
    EXPECT_GT(changed, 200);
    EXPECT_EQ(KaraokeFont.pointSize(), 40);
}

TEST_F(LyricOptionsTest, BadStoredValuesOpenTheDialog) {
    QTemporaryDir dir;
    // The largest value a 16-bit setting can hold. It is not a size from the list, but the field
    // shows it as text.
    Theme->StoreLyricsFontSize(32767);
    Theme->SetLyricsColor(-5);
    Theme->SetLyricsPicPath(dir.path()); // a folder
    Theme->SetLyricsPicture(QImage());
    Theme->SetMonitor(QString(10240, u'M'));
    LyricOptions& d = dialog();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d.fntSize()->currentText(), QStringLiteral("32767"));
    EXPECT_EQ(d.Monitors()->currentText().size(), 10240);
    EXPECT_TRUE(d.Preview().isNull());

    // A chosen file of 1 GB that is no picture leaves the preview empty.
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Gives the file its size without writing a gigabyte of data from the test.
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    file.close();
    dialogs_.fileAnswers.push_back({big});
    d.BRS_Click(8);
    EXPECT_TRUE(d.Preview().isNull());
    d.Zastosuj_Click();
    // The same rule as for a typed path: with an empty preview the default is stored, not the
    // chosen file.
    EXPECT_EQ(Theme->LyricsPicPath(), QStringLiteral("default"));
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace canterel
