// The controls window with a song open: its pages, the key and tempo thumbs, the channel strips
// and their events, the instruments, and the channel settings kept in the song file.
#include "engine/MidiPlayerFixture.h"
#include "core/Registry.h"
#include "engine/MP3Class.h"
#include "engine/SongChoice.h"
#include "controls/Instrum.h"
#include "controls/MidiPanel.h"
#include "platform/midi/MidiMessage.h"
#include "player/Ed_Button.h"
#include "player/MENUS.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <map>

namespace canterel::test {
namespace {

namespace midi = platform::midi;
using midi::test::SongBuilder;
// Short names for two controller numbers. The tests use them both as the data byte of a 0xB0
// message in the song and as the controller to read back from the synthesizer.
constexpr int Volume = midi::ControllerVolume;
constexpr int Balance = midi::ControllerBalance;

// Channels 0 (program 10, volume 80, balance 20), 3 (program 46, later 40) and the drums play;
// the other channels are silent.
QByteArray threeChannelSong() {
    // The low four bits of a status byte are the channel, so 0xC3 is a program change on channel
    // 3. At 768 ticks a beat the song lasts eight beats and channel 3 changes to program 40 at
    // beat 4, the middle. The instrument test seeks past that point, so keep the change ahead of
    // it. A note given without a channel goes to channel 0.
    return SongBuilder(768)
        .channel(0, {0xC0, 10})
        .channel(0, {0xB0, Volume, 80})
        .channel(0, {0xB0, Balance, 20})
        .channel(0, {0xC3, 46})
        .channel(4 * 768, {0xC3, 40})
        .note(0, 8 * 768, 60)
        .note(0, 8 * 768, 67, 3)
        .note(0, 768, 36, 9)
        .end(8 * 768)
        .bytes();
}

// A block line per channel: the ones given, "0,OFFSET,100,64,0" for the rest.
QByteArray block(int offset, std::map<int, QByteArray> lines) {
    // The block starts with its own line end, so it can be appended directly to the bytes of a
    // song. The values on a line are on or off, key offset in thumb pixels, volume, balance and
    // instrument.
    QByteArray text = "\r\n#CTRMidi\r\n";
    for (int c = 0; c < 16; ++c) {
        // The count is checked first because lines[c] would insert an empty entry for a missing
        // channel. With offset 16 and nothing given for channel 4, the line becomes
        // "ch04=0,16,100,64,0": switched off, at volume 100 and balance 64.
        const QByteArray values =
            lines.count(c) ? lines[c] : "0," + QByteArray::number(offset) + ",100,64,0";
        text += "ch" + QByteArray::number(c).rightJustified(2, '0') + "=" + values + "\r\n\r\n";
    }
    return text + "#End CTRMidi\r\n";
}

// Reads without text translation, so the \r\n pairs the tests look for arrive unchanged. A file
// that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Qt reports the buttons still held after the event, so a release carries none while a press
    // and a move carry the button.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once and returns after the handler has run, so a test can check the
    // result on the next line without an event loop.
    QCoreApplication::sendEvent(target, &event);
}

// A drag of a child by `by` pixels, pressed at its middle.
void drag(QWidget* target, QPoint by) {
    // The press is at the middle of the target wherever that now stands, so successive drags add
    // up: each one starts from where the last left the thumb. A drag longer than the track is a
    // way to reach its end.
    const QPoint middle(target->width() / 2, target->height() / 2);
    mouse(target, QEvent::MouseButtonPress, middle);
    mouse(target, QEvent::MouseMove, middle + by);
    mouse(target, QEvent::MouseButtonRelease, middle + by);
}

// The page in front: the last of the three among the window's children.
QString frontPage(const MidiEq& window) {
    // Qt keeps child widgets in stacking order and moves a raised one to the end of the list, so
    // the search runs backwards and the first page met is the one on top. Other children raised
    // above it are passed over by name.
    const QObjectList& children = window.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const QString name = (*it)->objectName();
        if (name == "Equ" || name == "panel" || name == "advan") return name;
    }
    // With none of the three pages among the children the name is empty, which fails every
    // comparison with a page name.
    return QString();
}

// Adds the usual start of these tests to the fixture: a controls window that exists before its
// song, and the path of that song, so that a test can read back what was saved or open the file
// again.
class ControlsWindowTest : public MidiPlayerFixture {
protected:
    // The window is there before the song opens, as in the program.
    MidiEq& openSong(const QByteArray& extra = {}) {
        // Whatever is in extra follows the end of the MIDI data, which is where the settings block
        // is stored. Without it the song opens with its own values only.
        path_ = write("song.mid", threeChannelSong() + extra);
        return openInWindow(path_);
    }
    // The window is made before the song is opened, so what the tests see in it has come from the
    // player's opening and not from the window's own start. The reference is good until
    // unload<MidiEq>().
    MidiEq& openInWindow(const QString& path) {
        MidiEq& window = form<MidiEq>();
        open(path);
        return window;
    }
    // Asks the player for its performance at each call, so a test that closes and reopens a song
    // reads the one now playing and not an earlier one.
    const platform::midi::Performance& synth() { return *midi().MidiPerformance(); }

    QString path_;
};

TEST_F(ControlsWindowTest, PagesComeToTheFrontWithTheirButtons) {
    MidiEq& window = form<MidiEq>();
    EXPECT_EQ(window.size(), QSize(353, 206));
    // Each row calls a click handler directly and says what must follow. The voice button has a
    // different place on each page; at x -200 on the voice page itself it lies outside the window,
    // out of reach.
    const struct {
        void (MidiEq::*click)();
        const char* front;
        QPoint voiceButton;
        bool menu, toneButton;
    } pages[] = {
        {&MidiEq::mi_button_Click, "panel", {284, 177}, true, false},
        {&MidiEq::co_button_Click, "Equ", {-200, 0}, false, true},
        {&MidiEq::ef_button_Click, "advan", {215, 177}, false, true},
    };
    // Checked before the loop, because the first row already brings another page to the front.
    EXPECT_EQ(frontPage(window), "Equ") << "the voice page after the load";
    EXPECT_TRUE(window.mid_menu().isHidden());
    for (const auto& page : pages) {
        (window.*page.click)();
        EXPECT_EQ(frontPage(window), page.front);
        EXPECT_EQ(window.co_button().pos(), page.voiceButton) << page.front;
        EXPECT_EQ(!window.mid_menu().isHidden(), page.menu) << page.front;
        EXPECT_EQ(!window.ef_button().isHidden(), page.toneButton) << page.front;
    }
}

TEST_F(ControlsWindowTest, ItsPlaceIsUnderThePlayerUntilOneIsStored) {
    Player& player = form<Player>();
    player.move(300, 200);
    MidiEq& window = form<MidiEq>();
    // With nothing stored, the window takes the player's left edge and starts where the player's
    // height ends.
    EXPECT_EQ(window.pos(), QPoint(300, 200 + player.height()));
    window.move(100, 402);
    window.show();
    unload<MidiEq>();
    // The place is stored in units of a fifteenth of a pixel: 100 * 15 = 1500 and 402 * 15 = 6030.
    // It is written when the window is unloaded, and the next window turns it back into pixels.
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("eq position")), "1500,6030");
    EXPECT_EQ(form<MidiEq>().pos(), QPoint(100, 402));
}

// A place the user could not get the window back from is not kept for the next start.
TEST_F(ControlsWindowTest, APlaceOffTheScreenIsNotKept) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString earlier = QStringLiteral("1500,6030");
    // QRect::bottomRight() is the last pixel inside the screen, so one more in both directions is
    // the first place wholly outside. At y -300 a window 206 high ends above the top edge. A
    // window that is still partly visible keeps its place.
    const struct {
        const char* what;
        QPoint place;
        bool kept;
    } cases[] = {
        {"partly past the right edge", {screen.right() - 100, 100}, true},
        {"past the bottom right corner", screen.bottomRight() + QPoint(1, 1), false},
        {"above the screen", {100, -300}, false},
    };
    for (const auto& c : cases) {
        // Written again for each case, so that a place which is refused must leave exactly this
        // value, and the result of one case cannot pass for that of the next.
        SetRegValue(ProgramKey, QStringLiteral("eq position"), earlier);
        MidiEq& window = form<MidiEq>();
        window.move(c.place);
        window.show();
        unload<MidiEq>();
        const QString there = QStringLiteral("%1,%2").arg(c.place.x() * 15).arg(c.place.y() * 15);
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("eq position")).toStdString(),
                  (c.kept ? there : earlier).toStdString())
            << c.what;
    }
}

TEST_F(ControlsWindowTest, DigitsTypedHereChooseAPlaylistEntry) {
    MidiEq& window = form<MidiEq>();
    // TypedNumber is shared by the whole program, so it is emptied before the keys and again
    // afterwards, to leave no digits to a later test.
    TypedNumber.clear();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_1, Qt::NoModifier},
                                         std::pair{Qt::Key_2, Qt::KeypadModifier}}) {
        // The second digit comes with the keypad modifier, as from the number block, and must
        // count the same as one from the main row. Digits are appended in the order typed, giving
        // "12".
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&window, &press);
    }
    EXPECT_EQ(TypedNumber, "12");
    TypedNumber.clear();
}

TEST_F(ControlsWindowTest, TheSongsChannelsLightTheirStrips) {
    MidiEq& window = openSong();
    MidiPanel& strips = window.panel();
    for (int c : {0, 3, 9})
        EXPECT_TRUE(strips.channelEnabled(c)) << c;
    EXPECT_FALSE(strips.channelEnabled(5));
    EXPECT_EQ(strips.channelVolume(0), 80);
    EXPECT_EQ(strips.channelBalance(0), 20);
    // The tick stands at 85 for volume 0 and at 29 for 128, so a louder channel has a smaller y.
    // For 80 the rise is 80 * 56 / 128 = 35 exactly, with no rounding involved.
    EXPECT_EQ(strips.vol(0)->y(), 85 - 35) << "80 of 128 on 56 pixels";
    // The name belongs to program 46, which channel 3 has at the start, although the song changes
    // it to 40 later.
    EXPECT_EQ(strips.ins(3)->toolTip(), "Orchestral Strings");
    // Out is the look of a channel the song does not play. It differs from Off, which belongs to a
    // channel that is played but switched off.
    EXPECT_EQ(strips.switchLook(5), MidiPanel::SwitchLook::Out);
    CloseSong();
    EXPECT_FALSE(strips.channelEnabled(0)) << "closing the song makes every strip unavailable";
}

TEST_F(ControlsWindowTest, StripGeometryAndEvents) {
    MidiEq& window = openSong();
    MidiPanel& strips = window.panel();
    std::vector<std::pair<int, int>> volumes, balances;
    QObject::connect(&strips, &MidiPanel::chVolume,
                     [&](qint16 c, qint16 v) { volumes.emplace_back(c, v); });
    QObject::connect(&strips, &MidiPanel::chBalance,
                     [&](qint16 c, qint16 b) { balances.emplace_back(c, b); });
    // The first drag is far longer than the track and stops at its top, 128. One pixel down leaves
    // 55 of 56 pixels, and 55 * 128 / 56 = 125.7 is cut to 125. The last drag stops at the bottom,
    // 0. Each drag reports once, though it consists of three mouse events.
    drag(strips.vol(3), {0, -100}); // to the very top
    drag(strips.vol(3), {0, 1});
    drag(strips.vol(3), {0, 100});
    EXPECT_EQ(volumes, (std::vector<std::pair<int, int>>{{3, 128}, {3, 125}, {3, 0}}));
    // The balance track is 12 pixels wide. The first two drags run into its ends, 0 and 128; six
    // pixels back from the right end is the middle, 6 * 128 / 12 = 64.
    drag(strips.bl(3), {-20, 0});
    drag(strips.bl(3), {100, 0});
    drag(strips.bl(3), {-6, 0});
    EXPECT_EQ(balances, (std::vector<std::pair<int, int>>{{3, 0}, {3, 128}, {3, 64}}));
    // A pixel is worth 128 / 12, so the values that have a place are 0, 10, 21, 32, 42, 53, 64 and
    // so on. 50 is none of them and the tick stays at 70, its place for 64; 53 is the fifth step,
    // one pixel to the left.
    strips.SetChannelBalance(3, 50);
    EXPECT_EQ(strips.bl(3)->x(), 70) << "50 is no step: the tick stays";
    strips.SetChannelBalance(3, 53);
    EXPECT_EQ(strips.bl(3)->x(), 69);
    EXPECT_EQ(synth().controller(3, Volume), 0) << "the strip's moves reach the synthesizer";
    // Still the 64 of the last drag: the balances set from code just above moved the tick but did
    // not go to the synthesizer.
    EXPECT_EQ(synth().controller(3, Balance), 64);
    // Channel 5 is not played by the song. The list must keep its three entries from the drags of
    // channel 3.
    drag(strips.vol(5), {0, -50});
    EXPECT_EQ(volumes.size(), 3u) << "an unavailable strip does not move";
}

TEST_F(ControlsWindowTest, TheSwitchSilencesAndRestoresAChannel) {
    MidiEq& window = openSong();
    MidiPanel& strips = window.panel();
    strips.SetChannelVolume(0, 90);
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(synth().controller(0, Volume), 0);
    // While a channel is off, the player's record holds volume 0. The volume to return to is kept
    // by the strip, as the last lines of this test show.
    EXPECT_EQ(midi().ChannelSettings()[0].Volume, 0);
    // The press under mute does turn the switch on, but the synthesizer hears nothing of it. That
    // is why two presses follow once the mute is lifted: the first turns the channel off again and
    // the second turns it on, this time with its volume reported.
    strips.SetMute(true);
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(synth().controller(0, Volume), 0) << "switching on while muted reports nothing";
    strips.SetMute(false);
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(synth().controller(0, Volume), 90) << "back to the volume stored last";
    strips.SetChannelEnabled(0, false);
    // An unavailable strip drops its tick to the bottom, the place of volume 0, while the stored
    // 90 stays. The tick's place therefore does not tell the volume of a strip that is not
    // enabled.
    EXPECT_EQ(strips.vol(0)->y(), 85);
    EXPECT_EQ(strips.channelVolume(0), 90);
}

TEST_F(ControlsWindowTest, TheKeyThumbTransposesEveryChannelButTheDrums) {
    MidiEq& window = openSong();
    // The thumb's centre is x 109, and the player keeps the distance from it in pixels, not in
    // semitones.
    window.MoveTranspose(109 + 16);
    EXPECT_EQ(window.labTONE()->text(), "5") << "the key in semitones";
    EXPECT_EQ(midi().TransposeOffset, 16);
    EXPECT_EQ(synth().transposition(0), 5);
    EXPECT_EQ(synth().transposition(3), 5);
    // On the drum channel a note number selects an instrument and not a pitch, so moving the key
    // would swap the drums for others.
    EXPECT_EQ(synth().transposition(9), 0);
    EXPECT_EQ(synth().transposition(5), 0) << "a channel the song does not play";
    // 32 pixels are 10 semitones, rounded to the nearest whole one: 3 pixels give 0.94 and so 1.
    // An exact half goes to the even number: 8 pixels give 2.5 and so 2.
    const std::pair<int, int> semitones[] = {{16, 5},    {8, 2},   {-8, -2},
                                             {-32, -10}, {32, 10}, {3, 1}};
    for (const auto& [offset, expected] : semitones)
        EXPECT_EQ(MidiSemitones(offset), expected) << offset;
}

TEST_F(ControlsWindowTest, TheTempoThumbSetsTheMidiTempoInFifteenths) {
    // The values fit a count of whole fifteenths, 15 * (32 + offset) / 32, cut down and never less
    // than 1. At 108 that is 14.5, so 14; at 110 it is 15.5, so still 15 and normal tempo; at 79
    // it is 0.9, raised to 1. The lower limit keeps the song from standing still.
    const std::pair<int, double> factors[] = {{109, 1.0},    {110, 1.0},     {108, 14 / 15.0},
                                              {141, 2.0},    {77, 1 / 15.0}, {79, 1 / 15.0},
                                              {82, 2 / 15.0}};
    for (const auto& [left, factor] : factors)
        EXPECT_DOUBLE_EQ(MidiTempoFactor(left), factor) << left;
    MidiEq& window = openSong();
    window.MoveTempo(77);
    EXPECT_EQ(window.labTMP()->text(), "-32");
    EXPECT_DOUBLE_EQ(midi().MasterTempo(), 1 / 15.0);
    // A place past the end of the track is brought back to 141, which is 32 pixels right of the
    // centre and double tempo.
    window.MoveTempo(200);
    EXPECT_EQ(window.tmp()->x(), 141);
    EXPECT_DOUBLE_EQ(midi().MasterTempo(), 2.0);
}

TEST_F(ControlsWindowTest, ThumbsStayWhileAVoicePlaysOrRecords) {
    MidiEq& window = openSong();
    // The flags are set directly, without playing or recording anything. They are shared by the
    // program, so each is cleared again before the test goes on.
    VoicePlaying = true;
    drag(window.trn(), {10, 0});
    drag(window.tmp(), {10, 0});
    EXPECT_EQ(window.trn()->x(), 109);
    EXPECT_EQ(window.tmp()->x(), 109);
    VoicePlaying = false;
    IsRecording = true;
    drag(window.trn(), {10, 0});
    drag(window.tmp(), {10, 0});
    EXPECT_EQ(window.trn()->x(), 119) << "a recording leaves the key alone";
    EXPECT_EQ(window.tmp()->x(), 109);
    IsRecording = false;
    // With both flags cleared the same thumb moves again, which shows that it was the flags that
    // held it before.
    drag(window.tmp(), {-10, 0});
    EXPECT_EQ(window.tmp()->x(), 99);
    EXPECT_EQ(window.labTMP()->text(), "-10");
}

TEST_F(ControlsWindowTest, OnAnAudioSongTheThumbsShowSemitonesAndPercent) {
    ASSERT_TRUE(OpenName(song("a.wav"), true));
    MidiEq& window = form<MidiEq>();
    window.MoveTranspose(109 + 16);
    // The same 16 pixels that are 5 semitones on a MIDI song are 3 on an audio song, so the label
    // depends on the kind of song that is open.
    EXPECT_EQ(window.labTONE()->text(), "3");
    window.MoveTranspose(109 - 3);
    EXPECT_EQ(window.labTONE()->text(), "-1");
    window.MoveTempo(109 + 16);
    EXPECT_EQ(window.labTMP()->text(), "16");
    // An argument of 5000 comes out as pan -50 here. In the next test 10000 gives 63 on the MIDI
    // channels, next to the middle of 0 to 127.
    window.BalanceChanged(5000); // the song's pan: -50
    int frequency = 0, volume = 0, pan = 0;
    // The pan is read back from the stream itself, to show that the change got as far as the
    // sound. The assertion stops the test if the attributes cannot be read.
    ASSERT_TRUE(audio::GetChannelAttributes(Stream, frequency, volume, pan));
    EXPECT_EQ(pan, -50);
}

TEST_F(ControlsWindowTest, TheTonePagesBalanceGoesToEveryMidiChannel) {
    MidiEq& window = openSong();
    window.BalanceChanged(10000);
    // All sixteen channels are checked, including those the song does not play.
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(synth().controller(c, Balance), 63) << c;
    // Channel 0 sounds at 63 now, but its record still holds the song's 20, so this balance does
    // not become one of the channel's own settings.
    EXPECT_EQ(midi().ChannelSettings()[0].Balance, 20) << "the records keep their own";
}

TEST_F(ControlsWindowTest, AChosenInstrumentIsSentAtOnceAndAtEveryStart) {
    MidiEq& window = openSong();
    // The chooser works on the channel selected in the player, so this has to be set before it is
    // opened.
    midi().SelectedMidiChannel = 3;
    Instrum::Open();
    Instrum& chooser = form<Instrum>();
    EXPECT_EQ(chooser.List3()->count(), 128);
    EXPECT_EQ(chooser.List3()->currentItem()->text(), "Orchestral Strings");
    EXPECT_EQ(chooser.pos().y(), window.pos().y());
    // Moving the selection is enough to send the program; no confirmation follows.
    chooser.List3()->setCurrentRow(56);
    EXPECT_EQ(chooser.List3()->currentItem()->text(), "Trumpet");
    EXPECT_EQ(synth().program(3), 56) << "at once";
    EXPECT_EQ(window.panel().ins(3)->toolTip(), "Trumpet");
    PauseSong();
    // The position is a fraction of the song: 0.75 of eight beats is beat 6, after the change to
    // 40 at beat 4. If the choice were not sent again at the restart, the song's own program would
    // be the one to sound.
    midi().SetMidiPosition(0.75); // past the song's own change to program 40
    PlaySong(false);
    advance(0.1);
    EXPECT_EQ(synth().program(3), 56) << "again at the restart";
    // 0 to 127 are the programs a MIDI message can carry. 128 is one name more, for the drums, and
    // a number on either side of the range gives an empty text.
    const std::pair<int, const char*> names[] = {{0, "Acoustic Grand"},
                                                 {21, "Accoridan"},
                                                 {46, "Orchestral Strings"},
                                                 {77, "Skakuhachi"},
                                                 {127, "Gunshot"},
                                                 {128, "Percussion"},
                                                 {129, ""},
                                                 {-1, ""}};
    for (const auto& [program, name] : names)
        EXPECT_EQ(MidiPlayer::GetPatch(program), name) << program;
}

// The window is made on first show, maybe while a song plays: it shows what the player holds.
TEST_F(ControlsWindowTest, AWindowMadeWhileASongPlaysShowsItsChannelsAndKey) {
    path_ = write("song.mid", threeChannelSong() +
                                  block(16, {{0, "1,16,70,106,25"}, {3, "0,16,90,64,200"}}));
    open(path_);
    // Guards the premise: had a window existed already, the test would only show that it follows
    // the player.
    ASSERT_FALSE(isLoaded<MidiEq>());
    const MidiEq& window = form<MidiEq>();
    const MidiPanel& strips = window.panel();
    EXPECT_EQ(window.trn()->x(), 125);
    EXPECT_EQ(window.labTONE()->text(), "5");
    EXPECT_TRUE(strips.channelEnabled(0));
    // 4 is the left end of the first strip's balance track, and 106 is its tenth step, 10 * 128 /
    // 12 = 106.7 cut down, so the tick stands at 4 + 10.
    EXPECT_EQ(strips.bl(0)->x(), 14);
    EXPECT_EQ(strips.vol(0)->y(), MidiPanel::TopOfVolume(70));
    EXPECT_EQ(strips.switchLook(3), MidiPanel::SwitchLook::Off) << "switched off by the settings";
    EXPECT_EQ(strips.channelVolume(3), 90) << "the strip keeps the stored volume";
    EXPECT_EQ(strips.vol(3)->y(), MidiPanel::TopOfVolume(90));
    EXPECT_FALSE(strips.channelEnabled(5)) << "a channel the song does not play";
    CloseSong();
    EXPECT_FALSE(strips.channelEnabled(0)) << "and it follows the player from then on";
}

// The player keeps what the user left on the window: a window made again (or first made while a
// song plays) shows every strip and both thumbs as they are, for a MIDI or an audio song.
TEST_F(ControlsWindowTest, AWindowMadeAgainShowsWhatThePlayerKeeps) {
    // A pointer and not a reference, because the window is unloaded and made again twice and the
    // name has to move on to the new one.
    MidiEq* window = &openSong();
    drag(window->panel().vol(3), {0, -100}); // 128
    window->panel().SetMute(true);
    // The last volume reported was 128, so the 125 expected in the new window shows that a move
    // made under mute is kept as well, not only what was reported.
    drag(window->panel().vol(3), {0, 1}); // 125, reported to nobody
    window->panel().SetMute(false);
    drag(window->panel().bl(0), {100, 0}); // 128, the right end
    mouse(window->panel().onoff(0), QEvent::MouseButtonPress, {3, 3});
    window->MoveTempo(109 + 16);
    window->MoveTranspose(109 - 6);
    unload<MidiEq>();
    window = &form<MidiEq>();
    const MidiPanel& strips = window->panel();
    EXPECT_EQ(strips.channelVolume(3), 125);
    EXPECT_EQ(strips.vol(3)->y(), MidiPanel::TopOfVolume(125));
    EXPECT_EQ(strips.switchLook(3), MidiPanel::SwitchLook::On);
    EXPECT_EQ(strips.switchLook(0), MidiPanel::SwitchLook::Off);
    EXPECT_EQ(strips.channelVolume(0), 80) << "a switched-off channel keeps its volume";
    EXPECT_EQ(strips.vol(0)->y(), MidiPanel::TopOfVolume(80));
    EXPECT_EQ(strips.bl(0)->x(), 16);
    EXPECT_EQ(strips.ins(3)->toolTip(), "Orchestral Strings");
    EXPECT_EQ(window->tmp()->x(), 125);
    EXPECT_EQ(window->labTMP()->text(), "16");
    // The thumb returns to its exact pixel, 109 - 6. The label comes from the offset: 6 * 10 / 32
    // = 1.9, rounded to 2 semitones down.
    EXPECT_EQ(window->trn()->x(), 103);
    EXPECT_EQ(window->labTONE()->text(), "-2");
    EXPECT_DOUBLE_EQ(midi().MasterTempo(), MidiTempoFactor(125));

    // An audio song: its tempo and pitch thumbs too, and a new song puts them to the centre.
    CloseSong();
    EXPECT_EQ(window->tmp()->x(), 109);
    EXPECT_EQ(midi().TempoOffset, 0);
    ASSERT_TRUE(OpenName(song("a.wav"), true));
    window->MoveTempo(109 + 16);
    window->MoveTranspose(109 + 16);
    unload<MidiEq>();
    // From here the panel is reached through the new window, since strips refers to the one just
    // unloaded.
    window = &form<MidiEq>();
    EXPECT_EQ(window->tmp()->x(), 125);
    EXPECT_EQ(window->labTMP()->text(), "16");
    EXPECT_EQ(window->trn()->x(), 125);
    EXPECT_EQ(window->labTONE()->text(), "3");
    EXPECT_FALSE(window->panel().channelEnabled(3)) << "no MIDI song";
    ASSERT_TRUE(OpenName(song("b.wav"), true));
    EXPECT_EQ(window->tmp()->x(), 109);
    EXPECT_EQ(window->trn()->x(), 109);
    EXPECT_EQ(window->labTONE()->text(), "0");
}

// A channel switched off is saved off with its volume: reopened, it is silent, its strip shows
// it off at that volume, and switching it on brings the volume back.
TEST_F(ControlsWindowTest, ASwitchedOffChannelIsSavedOffWithItsVolume) {
    MidiEq& window = openSong();
    MidiPanel& strips = window.panel();
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    ASSERT_EQ(synth().controller(0, Volume), 0);
    ASSERT_TRUE(window.SaveMidi());
    // The line ends on both sides make this match the whole line. The first value, 0, says the
    // channel is off, while the third keeps 80 and not the 0 that the synthesizer plays.
    EXPECT_TRUE(readAll(path_).contains("\r\nch00=0,0,80,20,10\r\n"));
    CloseSong();
    open(path_);
    EXPECT_EQ(synth().controller(0, Volume), 0);
    EXPECT_TRUE(strips.channelEnabled(0));
    EXPECT_EQ(strips.switchLook(0), MidiPanel::SwitchLook::Off);
    EXPECT_EQ(strips.channelVolume(0), 80);
    EXPECT_EQ(strips.vol(0)->y(), MidiPanel::TopOfVolume(80));
    // Saved again with nothing touched since the reopening. If the silent volume had replaced the
    // stored one on the way in, this line would now say 0.
    ASSERT_TRUE(window.SaveMidi());
    EXPECT_TRUE(readAll(path_).contains("\r\nch00=0,0,80,20,10\r\n")) << "and saved so again";
    mouse(strips.onoff(0), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(synth().controller(0, Volume), 80);
    ASSERT_TRUE(window.SaveMidi());
    EXPECT_TRUE(readAll(path_).contains("\r\nch00=1,0,80,20,10\r\n"));
}

// What the host hears and sees when saving comes back: the drums switched off, and a channel
// dragged while switched off, which stays silent as its switch shows and comes back at the
// dragged volume. Drums saved on at volume 0, as settings have long been written, read as before.
TEST_F(ControlsWindowTest, SwitchedOffDrumsAndAChannelDraggedWhileOffComeBackAsLeft) {
    MidiEq& window = openSong();
    MidiPanel& strips = window.panel();
    mouse(strips.onoff(9), QEvent::MouseButtonPress, {3, 3});
    mouse(strips.onoff(3), QEvent::MouseButtonPress, {3, 3});
    // Dragging a strip that is off changes the volume it will return to, but neither the switch
    // nor the sound. That 128 is what gets saved with the channel.
    drag(strips.vol(3), {0, -100}); // 128
    EXPECT_EQ(synth().controller(3, Volume), 0) << "silent, as its switch shows";
    EXPECT_EQ(strips.switchLook(3), MidiPanel::SwitchLook::Off);
    ASSERT_TRUE(window.SaveMidi());
    const QByteArray saved = readAll(path_);
    EXPECT_TRUE(saved.contains("\r\nch03=0,0,128,64,46\r\n"));
    // The drums are saved differently from other channels, because a leading 0 does not switch
    // them off when read. Their line stays at 1 with volume 0, and a sixth value, 100, keeps the
    // volume to come back to.
    EXPECT_TRUE(saved.contains("\r\nch09=1,0,0,64,0,100\r\n")) << saved.toStdString();
    CloseSong();
    open(path_);
    const std::pair<int, int> offAt[] = {{3, 128}, {9, 100}};
    for (const auto& [channel, volume] : offAt) {
        EXPECT_EQ(synth().controller(channel, Volume), 0) << channel;
        EXPECT_TRUE(strips.channelEnabled(channel)) << channel;
        EXPECT_EQ(strips.switchLook(channel), MidiPanel::SwitchLook::Off) << channel;
        EXPECT_EQ(strips.channelVolume(channel), volume) << channel;
    }
    ASSERT_TRUE(window.SaveMidi());
    EXPECT_TRUE(readAll(path_).contains("\r\nch09=1,0,0,64,0,100\r\n")) << "and saved so again";
    mouse(strips.onoff(9), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(synth().controller(9, Volume), 100) << "switched on at its volume";

    CloseSong();
    // This drum line has volume 0 but no sixth value, so it means drums that are on and turned
    // down, not switched off. The sixth value is what tells the two cases apart.
    open(write("old.mid", threeChannelSong() + block(0, {{9, "1,0,0,64,0"}})));
    EXPECT_EQ(strips.switchLook(9), MidiPanel::SwitchLook::On);
    EXPECT_EQ(strips.channelVolume(9), 0);
    EXPECT_EQ(synth().controller(9, Volume), 0);
}

TEST_F(ControlsWindowTest, StoredSettingsApplyWhenTheSongOpens) {
    // Each line tries a different rule: 0 is a plain set of values, 3 is off with an instrument
    // beyond 127, 5 is on though the song never plays it, and 9 has a 0 that must not silence the
    // drums.
    MidiEq& window = openSong(block(
        16,
        {{0, "1,16,70,106,25"}, {3, "0,16,90,64,200"}, {5, "1,16,100,64,0"}, {9, "0,16,33,10,5"}}));
    const MidiPanel& strips = window.panel();
    EXPECT_EQ(midi().TransposeOffset, 16);
    EXPECT_EQ(window.trn()->x(), 125);
    EXPECT_EQ(window.labTONE()->text(), "5") << "the label follows the thumb";
    EXPECT_EQ(synth().transposition(0), 5);
    EXPECT_EQ(synth().transposition(9), 0) << "the drums keep their key";
    EXPECT_EQ(synth().program(0), 25);
    EXPECT_EQ(synth().controller(0, Volume), 70);
    EXPECT_EQ(synth().controller(0, Balance), 106);
    EXPECT_EQ(strips.bl(0)->x(), 14);
    EXPECT_EQ(synth().controller(3, Volume), 0) << "'0' silences a channel";
    EXPECT_EQ(strips.switchLook(3), MidiPanel::SwitchLook::Off) << "its strip switched off";
    EXPECT_EQ(synth().program(3), 46) << "an instrument out of range keeps the song's";
    EXPECT_FALSE(strips.channelEnabled(5)) << "a channel the song does not play stays unavailable";
    EXPECT_TRUE(strips.channelEnabled(9)) << "the drums are never switched off";
    EXPECT_EQ(synth().controller(9, Volume), 33) << "but take their volume and balance";
    EXPECT_EQ(synth().controller(9, Balance), 10);
    // The 5 stored as the drums' instrument is not used, just as the offset 16 is not. From their
    // line only volume and balance are taken.
    EXPECT_EQ(synth().program(9), 0);
}

TEST_F(ControlsWindowTest, SaveRemoveAndRestoreRewriteTheSongFile) {
    MidiEq& window = openSong();
    const QByteArray original = readAll(path_);
    drag(window.panel().vol(3), {0, -100}); // 128
    window.MoveTranspose(109 - 6);
    window.SaveMidi();
    const QByteArray saved = readAll(path_);
    // Saving leaves the song's bytes alone and puts the block after them. The offset -6 stands on
    // each line, because the key belongs to the whole song.
    ASSERT_TRUE(saved.startsWith(original + "\r\n#CTRMidi\r\nch00=1,-6,80,20,10\r\n\r\n"));
    EXPECT_TRUE(saved.contains("ch03=1,-6,128,64,46\r\n\r\nch04=0,-6,0,64,0\r\n"));
    EXPECT_TRUE(saved.endsWith("ch15=0,-6,0,64,0\r\n\r\n#End CTRMidi\r\n"));
    window.SaveMidi();
    // The second save replaces the block but adds one more line end in front of it, hence two
    // bytes more and not a second block.
    EXPECT_EQ(readAll(path_).size(), saved.size() + 2);

    // Reopened, the song plays with the saved mix.
    CloseSong();
    open(path_);
    // A controller value has seven bits, so 127 is the most that can be sent. The strip and the
    // file still hold 128, the top of the thumb's track.
    EXPECT_EQ(synth().controller(3, Volume), 127) << "128 reaches the synthesizer as 127";
    EXPECT_EQ(window.panel().channelVolume(3), 128);
    EXPECT_EQ(synth().transposition(0), -2);

    window.RemoveSettings();
    // Removing takes out the block but not the line ends before it. Two saves have left two of
    // them, so the file is four bytes longer than the original.
    EXPECT_EQ(readAll(path_), original + "\r\n\r\n");
    EXPECT_EQ(synth().controller(3, Volume), 100) << "the song's own values again";
    EXPECT_EQ(synth().transposition(0), 0);
    EXPECT_EQ(window.trn()->x(), 109);
    EXPECT_EQ(window.labTONE()->text(), "0");
    const QByteArray removed = readAll(path_);
    window.RemoveSettings();
    EXPECT_EQ(readAll(path_), removed) << "no block: nothing changes";
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ControlsWindowTest, AStatusByteIsNeverSavedAsTheSongsInstrument) {
    // The tempo's bytes hold 0xC3 0xB3, a program change status of channel 3 followed by a
    // controller status: no General MIDI program.
    path_ = write("song.mid", SongBuilder(768)
                                  .tempo(0, 0x07C3B3)
                                  .channel(0, {0xC3, 46})
                                  .note(0, 768, 60, 3)
                                  .end(768)
                                  .bytes());
    MidiEq& window = openInWindow(path_);
    // 0xB3 is 179, beyond the 127 programs end at. Reading the song event by event gives 46; a
    // plain search for the byte 0xC3 would stop inside the tempo.
    EXPECT_EQ(midi().ChannelSettings()[3].Instrument, 46);
    EXPECT_EQ(window.panel().ins(3)->toolTip(), "Orchestral Strings");
    window.SaveMidi();
    EXPECT_TRUE(readAll(path_).contains("\r\nch03=1,0,100,64,46\r\n")) << readAll(path_).toStdString();
}

TEST_F(ControlsWindowTest, TheMidiMenuRunsTheSettingsCommands) {
    MidiEq& window = openSong();
    const QByteArray original = readAll(path_);
    const MENUS& menus = form<MENUS>();
    EXPECT_EQ(menus.mnuMidi(1)->text(), "Save your settings");
    EXPECT_EQ(menus.mnuMidi(2)->text(), "Remove your settings");
    EXPECT_EQ(menus.mnuMidi(4)->text(), "Restore settings");
    window.mi_button_Click();
    // Emitting the signal stands for a click on the menu button. The menu opens without blocking,
    // so the test can look at it and has to hide it itself.
    emit window.mid_menu().Click();
    EXPECT_TRUE(menus.MidiMenu()->isVisible());
    menus.MidiMenu()->hide();
    menus.mnuMidi(1)->trigger();
    EXPECT_TRUE(readAll(path_).contains("#End CTRMidi\r\n"));
    menus.mnuMidi(2)->trigger();
    // After a single save only one line end remains in front of where the block was.
    EXPECT_EQ(readAll(path_), original + "\r\n");
}

TEST_F(ControlsWindowTest, RestoreBringsBackTheSongsOwnValues) {
    // Only channel 0 is given a line that is on; channels 3 and 9 get the default, which starts
    // with 0. The offset applies all the same: -32 pixels are -10 semitones on channel 3, even
    // though it is off.
    MidiEq& window = openSong(block(-32, {{0, "1,-32,70,106,25"}}));
    EXPECT_EQ(synth().transposition(3), -10);
    window.RestoreMidi();
    EXPECT_EQ(synth().program(0), 10);
    EXPECT_EQ(synth().controller(0, Volume), 80);
    EXPECT_EQ(synth().controller(0, Balance), 20);
    EXPECT_EQ(synth().transposition(3), 0);
    EXPECT_EQ(window.panel().ins(0)->toolTip(), "Music Box");
    // Channel 3 was switched off by the block, so this also covers a channel that must be
    // available with the song's own values.
    for (int c : {0, 3, 9})
        EXPECT_TRUE(window.panel().channelEnabled(c)) << c;
}

TEST_F(ControlsWindowTest, AReadOnlySongOrFolderIsLeftAsItWas) {
    MidiEq& window = openSong();
    const QByteArray original = readAll(path_);
    const QFileDevice::Permissions writable = QFile::permissions(path_);
    // First case: the file may not be written, though its folder may.
    QFile::setPermissions(path_, QFileDevice::ReadOwner);
    window.SaveMidi();
    EXPECT_EQ(readAll(path_), original);
    EXPECT_EQ(dialogs_.messageCount(), 1);
    QFile::setPermissions(path_, writable);
    const QFileDevice::Permissions folder = QFile::permissions(dir_.path());
    // Second case: the file is writable again, but nothing can be created, replaced or deleted in
    // its folder. Execute permission stays, because without it the song could not even be opened
    // for reading.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    window.SaveMidi();
    // Put back before the checks, since anything that later adds or deletes files in the folder
    // needs the write permission.
    QFile::setPermissions(dir_.path(), folder);
    EXPECT_EQ(readAll(path_), original);
    // The count runs on from the first case, so the second failure added exactly one message.
    EXPECT_EQ(dialogs_.messageCount(), 2);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"song.mid"})
        << "no temporary left";
}

TEST_F(ControlsWindowTest, WithoutAMidiSongTheCommandsDoNothing) {
    const QString wav = song("a.wav");
    ASSERT_TRUE(OpenName(wav, true));
    // The bytes are compared as well as the dialogs: an audio file must neither get a settings
    // block nor cause a message.
    const QByteArray before = readAll(wav);
    MidiEq& window = form<MidiEq>();
    window.SaveMidi();
    window.RemoveSettings();
    window.RestoreMidi();
    EXPECT_EQ(readAll(wav), before);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

} // namespace
} // namespace canterel::test
