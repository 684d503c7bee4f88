// The MIDI player as the media engine drives it: open, play, pause, seek, the end, the song
// time the clock reads, the channel records on the synthesizer, and songs it cannot read.
#include "MidiPlayerFixture.h"
#include "engine/PositionClock.h"
#include "engine/clsVolume.h"
#include "platform/mixer/FakeMixer.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "midi/MidiSettingsBlock.h"
#include "platform/midi/MidiMessage.h"
#include "platform/midi/SoundFont.h"
#include "support/TestData.h"
#include "support/PrivateSoundCards.h"

#include <QDir>

namespace canterel::test {
namespace {

using platform::midi::test::SongBuilder;
constexpr int Rate = audio::OutputRate;
constexpr int Volume = platform::midi::ControllerVolume;

class MidiPlayerTest : public MidiPlayerFixture {};

platform::SimpleElement synthLine() {
    platform::SimpleElement line;
    line.name = QStringLiteral("Synth");
    line.playbackVolume = line.playbackSwitch = true;
    line.playbackMax = 100;
    return line;
}

// Eight beats at 120 bpm, 768 ticks a beat (ticks are music time): program 10 at volume 80,
// then program 20 at volume 50 from beat 4; a note on channel 0 all along.
QByteArray twoPartSong() {
    return SongBuilder(768)
        .channel(0, {0xC0, 10})
        .channel(0, {0xB0, Volume, 80})
        .channel(4 * 768, {0xC0, 20})
        .channel(4 * 768, {0xB0, Volume, 50})
        .note(0, 8 * 768, 60)
        .end(8 * 768)
        .bytes();
}

TEST_F(MidiPlayerTest, PauseSilencesAndKeepsTheTime) {
    MidiPlayer& player = open(write("song.mid", twoPartSong()));
    advance(1.0);
    EXPECT_GT(peakSince(Rate / 2), -50) << "the song is heard";
    EXPECT_NEAR(player.MidiTime(), 1.0, 1e-6);
    PauseSong();
    EXPECT_EQ(player.PlayStateMidi, MidiPlayer::MidiPlayState::Paused);
    const size_t paused = framesHeard();
    advance(1.0);
    EXPECT_LT(peakSince(paused + Rate / 2), -60) << "silent within half a second";
    EXPECT_NEAR(player.MidiTime(), 1.0, 1e-6);
    EXPECT_FALSE(player.CheckEnd());
}

TEST_F(MidiPlayerTest, ThePlayersSlidersSeekAndSetTheVolumeOfAMidiSong) {
    platform::FakeMixerBackend backend;
    backend.addCard(QStringLiteral("Card"), {synthLine()});
    platform::ScopedMixerBackend scope(backend);
    std::unique_ptr<clsVolume> kept = std::exchange(VolumeMixer, std::make_unique<clsVolume>());
    // An organ chord held for eight beats: its level does not fade.
    MidiPlayer& player = open(write("song.mid", SongBuilder(768)
                                                .channel(0, {0xC0, 16})
                                                .note(0, 8 * 768, 60)
                                                .note(0, 8 * 768, 64)
                                                .end(8 * 768)
                                                .bytes()));
    advance(1.0);
    const double full = peakSince(framesHeard() - Rate / 2);
    form<Player>().Volume().SetValue(0.2);
    EXPECT_NEAR(VolumeMixer->MidiLevel(), 0.2, 0.01) << "the card's synthesizer line";
    advance(1.0);
    // 100 and 20 on the slider are 4200 - 3000 and 840 - 3000 hundredths of a decibel.
    EXPECT_NEAR(peakSince(framesHeard() - Rate / 2), full - 33.6, 1.0);
    form<Player>().Progress().SetValue(0.5);
    EXPECT_EQ(player.MidiPosition, 4 * 768) << "the slider's value is a fraction of the song";
    VolumeMixer = std::move(kept);
}

TEST_F(MidiPlayerTest, SeekWhilePausedStaysPausedAndAtTheEndResumesJustBefore) {
    MidiPlayer& player = open(write("song.mid", twoPartSong()));
    PauseSong();
    player.SetMidiPosition(0.5);
    EXPECT_EQ(player.PlayStateMidi, MidiPlayer::MidiPlayState::Paused);
    EXPECT_EQ(player.MidiPosition, 4 * 768);
    advance(0.5);
    EXPECT_NEAR(player.MidiTime(), 2.0, 1e-6) << "beat 4 at 120 bpm, still paused";
    player.SetMidiPosition(1.0);
    EXPECT_EQ(player.MidiPosition, 8 * 768 - 10) << "at the very end it starts just before";
    EXPECT_FALSE(player.CheckEnd());
    player.PlayMidi(false);
    advance(0.1);
    EXPECT_TRUE(player.CheckEnd());
}

// A seek goes to a share of the song's time, not of its ticks: four beats at 120 bpm (2 s), then
// six at 60 bpm (6 s), a short note on the seventh beat (5 s). The song time after the seek is the
// share of its 8 s, and the music heard is there: the note sounds when the clock says it is due.
TEST_F(MidiPlayerTest, ASeekGoesToAShareOfTheSongsTimeAcrossTempoChanges) {
    constexpr int Beat = 96;
    const QString path = write("two-tempos.mid", SongBuilder(Beat)
                                                     .tempo(0, 500000)
                                                     .tempo(4 * Beat, 1000000)
                                                     .channel(0, {0xC0, 16})
                                                     .note(7 * Beat, 7 * Beat + Beat / 8, 60)
                                                     .end(10 * Beat)
                                                     .bytes());
    const double tick = 1.0 / Beat; // a tick at 60 bpm, in seconds
    for (const double share : {0.5, 0.3, 0.55, 0.1}) {
        SCOPED_TRACE(share);
        MidiPlayer& player = open(path);
        ASSERT_NEAR(SongLength, 8.0, 1e-9);
        player.SetMidiPosition(share);
        const double due = share * SongLength;
        EXPECT_NEAR(player.MidiTime(), due, tick) << "the clock shows the time sought";
        const size_t from = framesHeard();
        // Past the note and its release: it has died away before the next seek.
        advance(5.0 - due + 2.0);
        size_t onset = from;
        while (onset < framesHeard() && std::abs(heard_[2 * onset]) < 1e-3)
            ++onset;
        EXPECT_NEAR(due + double(onset - from) / Rate, 5.0, 2 * tick)
            << "the note sounds at 5 s of the song";
    }
}

TEST_F(MidiPlayerTest, SeekingChasesTheSongsValuesOrTheUsers) {
    MidiPlayer& player = open(write("song.mid", twoPartSong()));
    const auto& synth = *player.MidiPerformance();
    for (int i = 0; i < 3; ++i)
        player.SetMidiPosition(0.1 * i); // quick seeks end at the last
    player.SetMidiPosition(0.75);
    EXPECT_EQ(synth.program(0), 20);
    EXPECT_EQ(synth.controller(0, Volume), 50);
    player.SetMidiPosition(0.25);
    EXPECT_EQ(synth.program(0), 10);
    EXPECT_EQ(synth.controller(0, Volume), 80);

    MidiChannelSettings& channel = player.Song().ChannelSettings[0];
    channel.SendInstrument = channel.SendVolume = true;
    channel.Instrument = 40;
    channel.Volume = 128;
    player.SetMidiPosition(0.75);
    EXPECT_EQ(synth.program(0), 40);
    EXPECT_EQ(synth.controller(0, Volume), 127) << "128 is sent as 127";
    player.SetMidiPosition(0.25);
    advance(2.5); // past the song's own change at beat 4
    EXPECT_EQ(synth.program(0), 40);
    EXPECT_EQ(synth.controller(0, Volume), 127);
}

TEST_F(MidiPlayerTest, ASwitchedOffChannelStaysSilentWhenTheSongRaisesItsVolume) {
    MidiPlayer& player = open(write("song.mid", SongBuilder(480)
                                                .channel(960, {0xB1, Volume, 127})
                                                .note(0, 3840, 64, 1)
                                                .end(3840)
                                                .bytes()));
    MidiChannelSettings& channel = player.Song().ChannelSettings[1];
    channel.SendVolume = true;
    channel.Volume = 0;
    player.SetMidiPosition(0);
    const size_t from = framesHeard();
    advance(2.0);
    EXPECT_LT(peakSince(from + Rate / 10), -60);
}

// Two tempos: 120 bpm for the first beat, then 60 bpm; 96 ticks a beat. A syllable and a note
// at tick 240: 0.5 s + 1.5 s = 2 s.
TEST_F(MidiPlayerTest, SyllablesAndNotesKeepTheSameTimeAcrossTempoChanges) {
    namespace m = platform::midi::test;
    QByteArray conductor = SongBuilder(96).tempo(0, 500000).tempo(96, 1000000).end(336).bytes();
    // A format 1 song: the conductor above, then a lyric track and a note track.
    const auto track = [](const QByteArray& data) {
        QByteArray c("MTrk");
        for (int i = 3; i >= 0; --i)
            c.append(static_cast<char>((data.size() >> (8 * i)) & 0xFF));
        return c + data;
    };
    const QByteArray head("MThd\0\0\0\6\0\1\0\3\0\x60", 14);
    const QByteArray conductorTrack = conductor.mid(22);
    const QByteArray words = QByteArray("\x00\xFF\x03\x05Words", 9) +
                             QByteArray("\x60\xFF\x01\x04\\One", 8) +       // tick 96
                             QByteArray("\x81\x10\xFF\x01\x03Two", 8) +     // tick 240
                             QByteArray("\x00\xFF\x2F\x00", 4);
    const QByteArray notes = QByteArray("\x81\x70\x90\x3C\x64", 5) +        // tick 240
                             QByteArray("\x60\x80\x3C\x00\x00\xFF\x2F\x00", 8);
    MidiPlayer& player = open(write("two-tempos.kar", head + track(conductorTrack) + track(words) +
                                                      track(notes)));
    EXPECT_NEAR(SongLength, 0.5 + 240 / 96.0, 1e-9);
    ASSERT_GE(Syllables.UpperBound(), 1);
    const double due = Syllables[Syllables.UpperBound()].Time; // "Two"
    advance(3.0);
    size_t onset = 0;
    while (onset < framesHeard() && std::abs(heard_[2 * onset]) < 1e-3)
        ++onset;
    const double tick = 1.0 / 96; // at 60 bpm
    EXPECT_NEAR(onset / double(Rate), 2.0, tick) << "the note sounds at its tick's time";
    EXPECT_NEAR(due + 0.15, 2.0, tick) << "the syllable is due at the same tick's time";
    EXPECT_NEAR(player.MidiTime(), 3.0, 1e-6) << "song time is the time heard";
    EXPECT_TRUE(player.CheckEnd());
}

TEST_F(MidiPlayerTest, ASettingsBlockNeverReachesTheSynthesizer) {
    const QByteArray song = twoPartSong();
    const QByteArray block = "\r\n#CTRMidi\r\nch00=1,0,100,64,0\r\n\r\n#End CTRMidi\r\n";
    const QString path = write("with-block.mid", song + block);
    EXPECT_EQ(MidiPlayer::GetMidiPoint(path), song.size());
    EXPECT_EQ(MidiPlayer::GetMidiPoint(write("plain.mid", song)), -3);
    MidiPlayer& player = open(path);
    EXPECT_TRUE(player.CustomMidiText.startsWith("#CTRMidi\r\n"));
    EXPECT_FALSE(player.CustomMidiText.contains("#End"));
    EXPECT_EQ(player.MidiPerformance()->lengthTicks(), 8u * 768u);
    EXPECT_NEAR(SongLength, 4.0, 1e-9);
    advance(0.5);
    EXPECT_GT(peakSince(0), -50);
}

TEST_F(MidiPlayerTest, MalformedSongsGiveAMessageOrPlayAndEnd) {
    const QString folder = testData(QStringLiteral("midi/malformed"));
    CANTEREL_REQUIRE_TESTDATA(folder);
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const size_t messages = dialogs_.calls.size();
        OpenName(QDir(folder).filePath(name), true);
        if (!MidiMode || !UseMidiPlayer().DeviceOpen) continue;
        int seconds = 0;
        while (!UseMidiPlayer().CheckEnd() && seconds++ < 30)
            advance(1.0);
        EXPECT_TRUE(UseMidiPlayer().CheckEnd() || dialogs_.calls.size() > messages)
            << "it ends, or it said why it cannot play";
        CloseSong();
    }
}

TEST_F(MidiPlayerTest, WithoutASoundFontTheSongRunsSilentlyAfterOneMessage) {
    const QByteArray none("/nonexistent/none.sf2");
    const canterel::test::ScopedEnv denied("CANTEREL_SOUNDFONT", &none);
    CloseMidiPlayer(); // a new player looks for its SoundFont again
    const QString path = write("song.mid", twoPartSong());
    MidiPlayer& player = open(path);
    advance(1.0);
    EXPECT_NEAR(player.MidiTime(), 1.0, 1e-6) << "the clock runs";
    EXPECT_LT(peakSince(0), -100);
    open(path);
    EXPECT_EQ(dialogs_.messageCount(), 1);
}

} // namespace
} // namespace canterel::test
