/*
 * Checks how the settings object loads its values from the registry text, falls back to defaults
 * and writes them back. Most tests store raw text, construct a ThemeClass and compare its getters;
 * those that check the saved text let an object made without ThemeRelease::Discard go out of scope
 * first, because saving happens on destruction. Loading also fills globals such as
 * VoiceEffectSlots, PolishUI and VolumeMixer, so the fixture resets several of them. A fake mixer
 * stands in for the sound card.
 */
#include "TemporaryFolderVariable.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "core/MonitorList.h"
#include "core/Registry.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/clsVolume.h"
#include "platform/mixer/FakeMixer.h"
#include "player/MENUS.h"
#include "player/OnTopWindows.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

class ThemeTest : public ::testing::Test {
protected:
    // The one card has a Master volume and no bass or treble element, so tone settings have
    // nothing to read from it unless a test brings its own card.
    void SetUp() override {
        PolishUI = false;
        platform::SimpleElement master;
        master.name = QStringLiteral("Master");
        master.playbackVolume = true;
        master.playbackMax = 100;
        backend_.addCard(QStringLiteral("Card"), {master});
    }
    // Theme, VolumeMixer and the forms are globals. They are cleared here, before the fixture's
    // members are destroyed, so they go while the fake mixer and the temporary folders are still
    // in place.
    void TearDown() override {
        Theme.reset();
        VolumeMixer.reset();
        UnloadAllForms();
        PolishUI = false;
    }

    static void store(const char* name, const QString& text) {
        SetRegValue(ProgramKey, QString::fromLatin1(name), text);
    }
    static QString stored(const char* name) {
        return GetRegString(ProgramKey, QString::fromLatin1(name));
    }

    test::TemporaryFolderVariable config_{"CANTEREL_CONFIG_DIR"};
    test::TemporaryFolderVariable data_{"XDG_DATA_HOME"};
    platform::FakeMixerBackend backend_;
    // Declared after backend_ because it refers to it: members are destroyed in reverse order, so
    // the scope ends before the backend does.
    platform::ScopedMixerBackend scope_{backend_};
};

TEST_F(ThemeTest, EmptyStoreGivesTheDefaults) {
    ThemeClass theme(ThemeRelease::Discard, FreshMixerTone());
    EXPECT_EQ(theme.CustomBass(), 50); // the card has no tone controls
    EXPECT_EQ(theme.CustomTreble(), 50);
    EXPECT_TRUE(theme.AutoPlay());
    EXPECT_EQ(theme.MixSong(), 64);
    EXPECT_EQ(theme.DSPOutWin(), QStringLiteral("100,100"));
    EXPECT_EQ(theme.PlaylistForeColor(), 12760231);
    EXPECT_EQ(theme.PlaylistBorderColor(), 11705750);
    EXPECT_EQ(theme.PlaylistPlayColor(), 16777215);
    EXPECT_EQ(theme.DspOut(), QStringLiteral("0,50,0,50,0,50,0,50"));
    EXPECT_EQ(theme.RecordDevice(), -1);
    EXPECT_EQ(theme.RecordQuality(), 22050);
    EXPECT_EQ(theme.MidiDevice(), -1);
    EXPECT_TRUE(theme.VoiceDirectory().endsWith(QStringLiteral("/canterel/Voice")));
    EXPECT_TRUE(theme.MusicPath().endsWith(QStringLiteral("/canterel/My Songs")));
    EXPECT_EQ(theme.Monitor(), QStringLiteral("Monitor 1 (primary)"));
    EXPECT_EQ(theme.LyricsPicPath(), QStringLiteral("default"));
    EXPECT_FALSE(theme.LyricsPicture().isNull()); // the built-in background
    // The colour is one number built from three bytes, lowest first: 125, 140 and 189.
    EXPECT_EQ(theme.LyricsColor(), 125 + 256 * 140 + 65536 * 189);
    EXPECT_EQ(theme.LyricsFontSize(), 20);
    EXPECT_EQ(theme.DisplayMode(), 3);
    EXPECT_TRUE(theme.LyricsFitFont());
    EXPECT_FALSE(theme.OnTop());
    EXPECT_EQ(theme.EditorFontCharset(), 0);
    EXPECT_EQ(theme.LyricsFontCharset(), 0);
    EXPECT_DOUBLE_EQ(theme.LyricsOffset(), 0);
    EXPECT_EQ(VoiceEffectSlots[0].Value, 10);
    EXPECT_EQ(VoiceEffectSlots[3].Level, 50);
    // The test does not create a mixer itself; one exists once the settings have been loaded with
    // the mixer's tone.
    ASSERT_TRUE(VolumeMixer);
    EXPECT_EQ(VolumeMixer->MixerSelect(), 0);
}

TEST_F(ThemeTest, FirstRunWritesEveryValueAndTheSecondReadsThemBack) {
    std::vector<std::pair<QString, QString>> first;
    {
        ThemeClass theme;
        // The list is copied out before the block ends, as the object is destroyed there and
        // writes its values at that moment.
        first = theme.StoredValues();
    }
    EXPECT_EQ(first.size(), 65u);
    const auto key = platform::OpenKey(platform::Hive::CurrentUser, ProgramKey);
    ASSERT_TRUE(key);
    for (const auto& [name, text] : first) {
        // Asking the key directly tells a value that was not written from one written as empty
        // text, which a plain string comparison could not do.
        const auto value = key->query(name);
        ASSERT_TRUE(value) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(value->data), text) << name.toStdString();
    }
    EXPECT_EQ(stored("auto play"), QStringLiteral("1"));
    EXPECT_EQ(stored("bass and treble"), QStringLiteral("50,50"));
    EXPECT_EQ(stored("karaoke outline color"), QStringLiteral("0,0,0,0"));
    EXPECT_EQ(stored("karaoke offset"), QStringLiteral("0"));
    EXPECT_EQ(stored("language"), QString());
    ThemeClass again(ThemeRelease::Discard);
    // The round trip holds because the saved text is in a form that loading accepts and turns into
    // the same text again.
    EXPECT_EQ(again.StoredValues(), first);
}

// A number other than zero is true, with a leading blank allowed. Text that is not a number is
// false and does not fall back to the default: "auto play" is true in an empty store but false for
// "abc".
TEST_F(ThemeTest, Booleans) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"1", true},   {"-1", true},   {"0", false},
                 {"no", false}, {"abc", false}, {" 2", true}};
    for (const auto& c : cases) {
        store("auto play", QString::fromLatin1(c.text));
        store("rec folder", QString::fromLatin1(c.text));
        ThemeClass theme(ThemeRelease::Discard);
        EXPECT_EQ(theme.AutoPlay(), c.value) << c.text;
        EXPECT_EQ(theme.RecordFolder(), c.value) << c.text;
    }
    // Saving normalises the text: -1 is read as true and written back as 1.
    store("auto play", QStringLiteral("-1"));
    { ThemeClass theme; }
    EXPECT_EQ(stored("auto play"), QStringLiteral("1"));
}

// The number is read from the start of the text: blanks are skipped, so " 1 2" is 12, and reading
// stops at the first foreign character, so "7x" is 7. &H marks hexadecimal. Halves round to the
// even neighbour, 12.5 to 12 and 13.5 to 14. 70000 does not fit into 16 bits and gives the default
// of 64, as does text without a number.
TEST_F(ThemeTest, NumbersOfTheWrongFormGiveTheDefault) {
    const struct {
        const char* text;
        qint16 mixSong;
    } cases[] = {{"70000", 64},      {"abc", 64},  {"12.5", 12}, {"13.5", 14},
                 {"-32768", -32768}, {"&H1F", 31}, {" 1 2", 12}, {"7x", 7}};
    for (const auto& c : cases) {
        store("mix song", QString::fromLatin1(c.text));
        ThemeClass theme(ThemeRelease::Discard);
        EXPECT_EQ(theme.MixSong(), c.mixSong) << c.text;
    }
    // Not all settings convert alike: the record quality drops its fraction, 44100.9 becoming
    // 44100, where rounding would give 44101.
    store("rec quality", QStringLiteral("44100.9"));
    store("karaoke font color", QStringLiteral("99999999999"));
    store("mixer device", QStringLiteral("-3"));
    // One part where two are needed makes both tones fall back to 50, so the 70 is not used for
    // the bass.
    store("bass and treble", QStringLiteral("70"));
    // A single bad part spoils the list: the first colour comes out as 0 although its own part, 1,
    // is a good number.
    store("karaoke outline color", QStringLiteral("1,2,x,4"));
    ThemeClass theme(ThemeRelease::Discard);
    EXPECT_EQ(theme.RecordQuality(), 44100);
    EXPECT_EQ(theme.LyricsColor(), 125 + 256 * 140 + 65536 * 189);
    EXPECT_EQ(theme.MixerDevice(), 0);
    EXPECT_EQ(theme.CustomBass(), 50);
    EXPECT_EQ(theme.CustomTreble(), 50);
    EXPECT_EQ(theme.LyricsOutlineColor1(), 0);
}

TEST_F(ThemeTest, ListsAndOffset) {
    store("bass and treble", QStringLiteral("70,30"));
    store("karaoke outline color", QStringLiteral("1,2,3,4"));
    store("dsp out", QStringLiteral("1,100,0,50,1,40,0,0"));
    // Both a decimal comma and a decimal point are read, whatever the locale of the machine that
    // wrote the value.
    for (const char* offset : {"0,25", "0.25"}) {
        store("karaoke offset", QString::fromLatin1(offset));
        ThemeClass theme(ThemeRelease::Discard);
        EXPECT_DOUBLE_EQ(theme.LyricsOffset(), 0.25) << offset;
        EXPECT_EQ(theme.CustomBass(), 70);
        EXPECT_EQ(theme.CustomTreble(), 30);
        EXPECT_EQ(theme.LyricsOutlineColor4(), 4);
    }
    // The text holds pairs of an on flag and a level, one pair per slot, and each slot derives its
    // Value from the level in its own way. Slot 0 falls as the level rises, with 0 at level 100
    // and 10 at the default 50. Slot 1 turns 50 into 25, and slot 2 keeps 40 as 40.
    const VoiceEffectSlot expected[] = {
        {true, 100, 0}, {false, 50, 25}, {true, 40, 40}, {false, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(VoiceEffectSlots[i].On, expected[i].On) << i;
        EXPECT_EQ(VoiceEffectSlots[i].Level, expected[i].Level) << i;
        EXPECT_EQ(VoiceEffectSlots[i].Value, expected[i].Value) << i;
    }
    // Written with a comma and saved with a point, all five decimals kept. SetLyricsOffset, in
    // contrast, rounds to three.
    store("karaoke offset", QStringLiteral("0,12345"));
    { ThemeClass theme; }
    EXPECT_EQ(stored("karaoke offset"), QStringLiteral("0.12345")); // read unrounded
    // A list of the wrong length is replaced as a whole. Slot 0 was on from the previous load, so
    // this also shows that loading the default switches it off again.
    store("dsp out", QStringLiteral("1,2,3"));
    ThemeClass theme(ThemeRelease::Discard);
    EXPECT_EQ(theme.DspOut(), QStringLiteral("0,50,0,50,0,50,0,50"));
    EXPECT_FALSE(VoiceEffectSlots[0].On);
}

TEST_F(ThemeTest, ToneFromTheMixerWhenNoneIsStored) {
    platform::SimpleElement bass, treble;
    bass.name = QStringLiteral("Bass");
    treble.name = QStringLiteral("Treble");
    bass.playbackVolume = treble.playbackVolume = true;
    bass.playbackMin = 10;
    bass.playbackMax = 110;
    treble.playbackMax = 15;
    platform::FakeMixerBackend backend;
    backend.addCard(QStringLiteral("Tone card"), {bass, treble});
    backend.card(0).volumes[QStringLiteral("Bass/playback")] = 60;
    backend.card(0).volumes[QStringLiteral("Treble/playback")] = 7;
    // This scope puts the tone card in place of the fixture's card for the rest of the test.
    platform::ScopedMixerBackend scope(backend);
    ThemeClass theme(ThemeRelease::Discard, FreshMixerTone());
    EXPECT_EQ(theme.CustomBass(), 60);   // floor(60 / 100 * 100)
    EXPECT_EQ(theme.CustomTreble(), 46); // floor(7 / 15 * 100)
    // Loading reads the tone from the mixer and must not change the card's own level.
    EXPECT_EQ(backend.card(0).volumes.value(QStringLiteral("Bass/playback")), 60);
}

TEST_F(ThemeTest, PictureFontLanguageAndMonitor) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("back.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    store("karaoke background picture", picture);
    store("karaoke font name", QStringLiteral("No Such Font 987"));
    store("language", QStringLiteral("pl"));
    // The expected name below is taken from MonitorList, not from this text, so the getter gives
    // the list's entry rather than the stored string.
    store("fullscreen monitor", QStringLiteral("Monitor 2  (1280x1024)"));
    {
        ThemeClass theme(ThemeRelease::Discard);
        EXPECT_EQ(theme.LyricsPicPath(), picture);
        EXPECT_EQ(theme.LyricsPicture().size(), QSize(4, 3));
        // A font name that is not installed is replaced, and which of the three fallbacks comes
        // out depends on the machine.
        EXPECT_NE(theme.LyricsFont(), QStringLiteral("No Such Font 987"));
        const QStringList fallbacks = {QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                                       QStringLiteral("Times New Roman")};
        EXPECT_TRUE(fallbacks.contains(theme.LyricsFont()));
        EXPECT_TRUE(PolishUI);
        EXPECT_EQ(theme.EditorFontCharset(), 238);
        EXPECT_EQ(theme.LyricsFontCharset(), 238);
        EXPECT_EQ(theme.Monitor(), MonitorList[1].Name);
    }
    {
        // The fallback is looked for when the font is first asked for, the save's asking too;
        // a picture set while the settings' own is decoding replaces it.
        ThemeClass theme;
        theme.SetLyricsPicture(QImage(2, 2, QImage::Format_RGB32));
        EXPECT_EQ(theme.LyricsPicture().size(), QSize(2, 2));
    }
    // The block above did not ask for the font, yet the fallback was stored, because saving asks
    // for it.
    EXPECT_TRUE(QStringList({QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                             QStringLiteral("Times New Roman")})
                    .contains(stored("karaoke font name")));
    // A stored picture whose file has gone gives "default" as the path instead of an error.
    QFile::remove(picture);
    ThemeClass deleted(ThemeRelease::Discard);
    EXPECT_EQ(deleted.LyricsPicPath(), QStringLiteral("default"));
    // The word "empty" means no picture at all, unlike "default", which gives the built-in
    // background. It has to survive a save unchanged, or the choice would be lost at the next
    // start.
    store("karaoke background picture", QStringLiteral("empty"));
    {
        ThemeClass theme;
        EXPECT_EQ(theme.LyricsPicPath(), QStringLiteral("empty"));
        EXPECT_TRUE(theme.LyricsPicture().isNull());
    }
    EXPECT_EQ(stored("karaoke background picture"), QStringLiteral("empty"));
}

TEST_F(ThemeTest, Setters) {
    ThemeClass theme(ThemeRelease::Discard);
    const struct { qint16 in, out; } sizes[] = {{10, 16}, {100, 72}, {16, 16}, {72, 72}, {40, 40}};
    for (const auto& c : sizes) {
        // SetLyricsFontSize takes its argument by reference and writes the clamped size back, so
        // the caller sees what was really set: 10 becomes 16 and 100 becomes 72. A variable is
        // therefore needed here, not the constant from the table.
        qint16 size = c.in;
        theme.SetLyricsFontSize(size);
        EXPECT_EQ(size, c.out);
        EXPECT_EQ(theme.LyricsFontSize(), c.out);
    }
    theme.SetLyricsOffset(0.12345);
    EXPECT_DOUBLE_EQ(theme.LyricsOffset(), 0.123);
    theme.SetLyricsOffset(-0.5);
    EXPECT_DOUBLE_EQ(theme.LyricsOffset(), -0.5);
    theme.SetEditorFontItalic(true);
    EXPECT_TRUE(theme.EditorFontItalic());
}

// The limits of 16 and 72 belong to the setter; a size from the store is taken as it stands, even
// below them.
TEST_F(ThemeTest, StoredFontSizeIsNotClamped) {
    store("karaoke font size", QStringLiteral("10"));
    ThemeClass theme(ThemeRelease::Discard);
    EXPECT_EQ(theme.LyricsFontSize(), 10);
}

TEST_F(ThemeTest, OnTopOrdersThePlaylistAndPlayerAndTicksTheMenu) {
    ThemeClass theme(ThemeRelease::Discard);
    FollowOnTop(theme);
    // Connecting the windows to the setting loads no form by itself; it is the change to true that
    // brings the player up.
    EXPECT_FALSE(isLoaded<Player>());
    theme.SetOnTop(true);
    EXPECT_TRUE(isLoaded<Player>());
    EXPECT_TRUE(form<Player>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form<UserList>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form<MENUS>().mnuOptions(6)->isChecked());
    // Setting the same value again must leave the tick in place, which a handler that merely
    // toggled the menu item would not do.
    theme.SetOnTop(true);
    EXPECT_TRUE(form<MENUS>().mnuOptions(6)->isChecked());
    theme.SetOnTop(false);
    EXPECT_FALSE(form<Player>().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form<MENUS>().mnuOptions(6)->isChecked());
}

TEST_F(ThemeTest, MixerDeviceComesFromTheSettingsOnceTheyExist) {
    platform::SimpleElement master;
    master.name = QStringLiteral("Master");
    master.playbackVolume = true;
    master.playbackMax = 31;
    backend_.addCard(QStringLiteral("Second"), {master});
    store("audio device", QStringLiteral("1"));
    // The mixer is created while the object is still under construction and the global Theme is
    // null, so it cannot see the stored device 1 and takes device 0.
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
    EXPECT_EQ(VolumeMixer->MixerSelect(), 0); // made before Theme existed
    // Made anew with Theme in place, the mixer now picks up the stored device.
    VolumeMixer = std::make_unique<clsVolume>();
    EXPECT_EQ(VolumeMixer->MixerSelect(), 1);
    // With two cards the valid numbers are 0 and 1. For 4 the new mixer falls back to 0 and the
    // setting is corrected to match, so the two agree afterwards.
    Theme->SetAudioDevice(4);
    VolumeMixer = std::make_unique<clsVolume>();
    EXPECT_EQ(VolumeMixer->MixerSelect(), 0);
    EXPECT_EQ(Theme->AudioDevice(), 0);
}

} // namespace
} // namespace canterel
