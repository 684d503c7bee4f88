// Opening a song: its kind, its streams, its lyrics, and what a file that cannot be played does.
#include "TransportFixture.h"
#include "core/PrintingDialogs.h"
#include "core/SingleInstance.h"
#include "core/SystemHelpers.h"
#include "display/Lyric.h"
#include "engine/CentreCancel.h"
#include "engine/MP3Class.h"
#include "lyrics/LyricsModel.h"
#include "engine/MidiPlayer.h"
#include "midi/MidiFixtures.h"
#include "support/ReadCalls.h"
#include "support/SpecialFiles.h"
#include "support/TestData.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace canterel::test {
namespace {

// Adds two helpers for files placed beside a song. Both work in the song's own folder, because
// companions are looked up by the song's path.
class OpenSongTest : public TransportFixture {
protected:
    // Two syllables at 1 s and 2 s.
    QString writeLrc(const QString& songPath) {
        // Only the last extension is replaced: "song.wav" gives "song.lrc".
        const QString lrc =
            QFileInfo(songPath).path() + "/" + QFileInfo(songPath).completeBaseName() + ".lrc";
        EXPECT_TRUE(WriteText(lrc, "[00:01.00]one\r\n[00:02.00]two\r\n"));
        return lrc;
    }

    // QFile::copy takes the source's permissions along, so read-only test data would give a
    // read-only copy; the owner's rights are set again afterwards. The copy fails if the name is
    // already there.
    QString copyOf(const QString& source, const QString& name) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};

TEST_F(OpenSongTest, AudioSongWithLyricsAndAutoplay) {
    const QString path = song("song.wav");
    writeLrc(path);
    ASSERT_TRUE(OpenName(path, true));
    EXPECT_NE(Stream, 0u);
    EXPECT_FALSE(MidiMode);
    EXPECT_FALSE(CdgMode);
    EXPECT_TRUE(LyricDisplayOn);
    EXPECT_TRUE(VocalCutAvailable);
    // SongLength stays 0 for an audio song; its length is asked of the stream instead. MIDI songs
    // do set it.
    EXPECT_EQ(SongLength, 0.0);
    EXPECT_EQ(CurrentFile, path);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_TRUE(PositionClockRunning());
    EXPECT_TRUE(form<Lyric>().isVisible());
    // The list counts from 1, so an upper bound of 2 means the two syllables of the .lrc file, and
    // 0 means none.
    EXPECT_EQ(Syllables.UpperBound(), 2);
    EXPECT_EQ(form<Player>().TitleText(), "song");
    EXPECT_EQ(form<Player>().HZLabel()->text(), "44100 Hz");
    EXPECT_TRUE(QDir(GetTempDir()).entryList({"*.wav"}, QDir::Files).isEmpty()) << "played in place";
    EXPECT_TRUE(dialogs_.calls.empty());
}

// The stream is made ready, but neither the clock nor the window's timer runs. A MIDI song
// differs: it starts even when autoplay is false.
TEST_F(OpenSongTest, WithoutAutoplayTheSongWaits) {
    ASSERT_TRUE(OpenName(song("song.wav"), false));
    EXPECT_NE(Stream, 0u);
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_FALSE(PositionClockRunning());
    EXPECT_FALSE(form<Player>().mmTimer()->isActive());
}

TEST_F(OpenSongTest, MonoSongHasNoCentreCancel) {
    // The arguments after the name are the length in seconds and the number of channels.
    ASSERT_TRUE(OpenName(song("mono.wav", 3, 1), false));
    EXPECT_NE(Stream, 0u);
    EXPECT_FALSE(VocalCutAvailable);
}

// The gains agree with (preference - 50) * 0.3 rounded down to a whole number: 0 gives -15, 49
// gives -0.3 and so -1, 54 gives 1.2 and so 1. The song is opened anew in each case, after the
// preferences are set.
TEST_F(OpenSongTest, EqualiserBandsFollowTheTonePreferences) {
    const struct {
        qint32 bass, treble;
        float bassGain, trebleGain;
    } cases[] = {{50, 50, 0, 0}, {0, 100, -15, 15}, {49, 54, -1, 1}};
    for (const auto& c : cases) {
        Theme->SetCustomBass(c.bass);
        Theme->SetCustomTreble(c.treble);
        ASSERT_TRUE(OpenName(song("song.wav", 2), false));
        audio::EffectParameters bass, treble;
        ASSERT_TRUE(audio::GetEffectParameters(BassEqFx, bass));
        ASSERT_TRUE(audio::GetEffectParameters(TrebleEqFx, treble));
        // std::get throws if the effect holds another kind of parameters, so this also checks that
        // both bands are parametric equalisers.
        const auto& b = std::get<audio::ParamEqParameters>(bass);
        const auto& t = std::get<audio::ParamEqParameters>(treble);
        EXPECT_EQ(b.center, 125.0f);
        EXPECT_EQ(t.center, 10000.0f);
        EXPECT_EQ(b.bandwidth, 18.0f);
        EXPECT_EQ(b.gain, c.bassGain);
        EXPECT_EQ(t.gain, c.trebleGain);
    }
}

TEST_F(OpenSongTest, SecondSongReplacesTheFirst) {
    const QString first = song("first.wav", 2);
    const QString second = song("second.wav", 5);
    ASSERT_TRUE(OpenName(first, true));
    ASSERT_TRUE(OpenName(second, false));
    EXPECT_EQ(CurrentFile, second);
    EXPECT_EQ(PlayState, StateStopped);
    // The length tells the two songs apart: 5 s belongs to the second, the first has 2 s.
    EXPECT_NEAR(audio::BytesToSeconds(Stream, audio::ChannelLength(Stream)), 5, 0.01);
    EXPECT_EQ(LastSongFile, first);
}

// The refusal has to come before the current song is closed, or the checks on CurrentFile and
// PlayState would fail. No such file exists here, and the extension is in capitals.
TEST_F(OpenSongTest, CdgPathIsRefusedAndTheSongPlaysOn) {
    const QString path = song("song.wav");
    ASSERT_TRUE(OpenName(path, true));
    EXPECT_FALSE(OpenName(dir_.filePath("song.CDG"), true));
    EXPECT_EQ(CurrentFile, path);
    EXPECT_EQ(PlayState, StatePlaying);
}

// Unlike a refused CD+G path, a missing file does close the song that was playing. It gives false
// and shows no box, whereas a file that exists but cannot be played shows one.
TEST_F(OpenSongTest, MissingFileLeavesNoSongOpen) {
    ASSERT_TRUE(OpenName(song("song.wav"), true));
    EXPECT_FALSE(OpenName(dir_.filePath("gone.mp3"), true));
    EXPECT_EQ(Stream, 0u);
    EXPECT_EQ(CurrentFile, QString());
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(OpenSongTest, CdgCompanionIsNamedByTheFileNamesExtension) {
    const QString mp3 = testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(mp3);
    // Cutting the whole path at its last dot would hit the folder's name and look for "album.cdg";
    // the extension must be sought in the file name alone.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("album.v2"));
    // No extension, in a folder with a dot: the companion is "Danny Boy.cdg" beside it.
    const QString path = copyOf(mp3, "album.v2/Danny Boy");
    copyOf(testData("cdg/Weatherly - Danny Boy.cdg"), "album.v2/Danny Boy.cdg");
    ASSERT_TRUE(OpenName(path, false));
    EXPECT_TRUE(CdgMode);
}

TEST_F(OpenSongTest, CdgCompanionOpensTheCdgWindowWithoutPlaying) {
    const QString mp3 = testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const QString path = copyOf(mp3, "Danny Boy.mp3");
    copyOf(testData("cdg/Weatherly - Danny Boy.cdg"), "Danny Boy.cdg");
    // Lyrics are there to be found, so the empty syllable list below shows that the search was
    // skipped and not that it found nothing.
    writeLrc(path);
    ASSERT_TRUE(OpenName(path, true));
    EXPECT_NE(Stream, 0u);
    EXPECT_TRUE(CdgMode);
    EXPECT_FALSE(LyricDisplayOn);
    // Autoplay was asked for, yet a song with a CD+G companion waits for PlaySong.
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_FALSE(PositionClockRunning());
    EXPECT_EQ(Syllables.UpperBound(), 0); // no lyrics search
    EXPECT_TRUE(form<CDG>().isVisible());
    // CD+G runs at 300 packets a second, so this is more than 200 s of graphics: the whole
    // companion is loaded at open.
    EXPECT_GT(form<CDG>().Packets().CdgPackets.size(), 60000u);
    EXPECT_EQ(form<CDG>().ReplayState(), "stop");
    EXPECT_EQ(CurrentFile, path);

    // Play starts the streams and the replay; pause holds both, even while recording.
    PlaySong();
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(form<CDG>().ReplayState(), "play");
    EXPECT_TRUE(PositionClockRunning());
    IsRecording = true;
    PauseSong();
    EXPECT_EQ(PlayState, StatePaused);
    EXPECT_EQ(form<CDG>().ReplayState(), "pause");
    // The flag is global, so it is reset here, before the song is stopped and before other tests
    // run.
    IsRecording = false;
    EXPECT_FALSE(audio::ChannelPlaying(Stream));

    // Stop leaves CD+G mode and closes the song.
    StopSong();
    EXPECT_FALSE(CdgMode);
    EXPECT_FALSE(form<CDG>().isVisible());
    EXPECT_EQ(Stream, 0u);
    EXPECT_EQ(PlayState, StateStopped);
}

TEST_F(OpenSongTest, MidiSongPlaysAtOnce) {
    const QString midi = testData("midi/04-FrereJacques.mid");
    CANTEREL_REQUIRE_TESTDATA(midi);
    const QString path = copyOf(midi, "frere.mid");
    takeLamps();
    // Autoplay is false, and the checks below still expect a playing song, a running clock and an
    // active timer.
    ASSERT_TRUE(OpenName(path, false));
    EXPECT_TRUE(MidiMode);
    EXPECT_FALSE(CdgMode);
    EXPECT_TRUE(LyricDisplayOn);
    // A MIDI song is played by the MIDI player and has no audio stream, so Stream cannot tell
    // whether one is open; MidiMode does.
    EXPECT_EQ(Stream, 0u);
    EXPECT_FALSE(VocalCutAvailable);
    EXPECT_GT(SongLength, 0.0);
    EXPECT_EQ(EditFile, path);
    EXPECT_EQ(CurrentFile, path);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_TRUE(PositionClockRunning());
    EXPECT_TRUE(form<Player>().mmTimer()->isActive());
    EXPECT_EQ(form<Player>().LampState(0), 1);

    PauseSong();
    EXPECT_EQ(PlayState, StatePaused);
    const double paused = UseMidiPlayer().MidiTime();
    // Called by hand, in place of the timer: a tick during a pause must not move the song time,
    // hence the exact comparison.
    PositionTimerProc();
    EXPECT_DOUBLE_EQ(UseMidiPlayer().MidiTime(), paused);
    StopSong();
    EXPECT_FALSE(MidiMode);
    EXPECT_EQ(SongLength, 0.0);
    EXPECT_EQ(PlayState, StateStopped);
}

// A KAR song's lyrics come from its own text events: the MIDI player reads and parses the file
// once, and the karaoke window hears of the lyrics once, at the end of the open.
TEST_F(OpenSongTest, KarSongIsReadOnceAndTheKaraokeWindowToldOnce) {
    const QString kar = testData("kar/twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(kar);
    const QString path = copyOf(kar, "twinkle.kar");
    // Both counters are read before the open and compared as differences, since they may already
    // hold counts from earlier work. The player asked here must still be the one in use after the
    // open.
    const int reads = UseMidiPlayer().Song().FileReads();
    const int told = form<Lyric>().LyricsChanges();
    ASSERT_TRUE(OpenName(path, false));
    EXPECT_GT(Syllables.UpperBound(), 0);
    EXPECT_EQ(UseMidiPlayer().Song().FileReads(), reads + 1);
    EXPECT_EQ(form<Lyric>().LyricsChanges(), told + 1);
    StopSong();
}

// A KAR song of one long lyric text is read from the disk once in its open, by all its readers
// between them (its information and title, its settings block, display settings and lyrics, the
// search of its end): the open reads the song's bytes and little more.
TEST_F(OpenSongTest, ALongKarSongIsReadFromTheDiskOnce) {
    using namespace midi;
    // Three bytes repeated two million times make about 6 MB, so the long text outweighs
    // everything else in the file, and one more full read would show clearly in the byte count.
    const QByteArray long_ = QByteArray("la ").repeated(2'000'000);
    const QByteArray words = meta(0, 0x03, "Words") + text(0, "@TLong") + text(480, "\\Hello ") +
                             text(480, long_) + text(480, "/End") + endOfTrack();
    // Each repeat is a note on at delta 0 and its release at delta 83 60, which is 3 * 128 + 96 =
    // 480 ticks, one beat. The explicit length of 9 is needed because the literal holds zero
    // bytes.
    const QByteArray notes = QByteArray("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9).repeated(20);
    const QByteArray song = file(1, 480, {endOfTrack(), words, notes + endOfTrack()});
    const QString path = save(dir_.filePath(QStringLiteral("long.kar")), song);
    const qint64 before = ReadBytes();
    ASSERT_TRUE(OpenName(path, false));
    const qint64 read = ReadBytes() - before;
    ASSERT_GT(Syllables.UpperBound(), 3);
    // EXPECT_TRUE with == keeps two strings of six million characters out of the failure message.
    EXPECT_TRUE(Syllables[3].Text == QString::fromLatin1(long_)) << "the long text is not sung";
    // The lower bound proves that the counter sees this read at all; without it the upper bound
    // would also hold if nothing were measured. A second full read would reach twice the size and
    // fail the next check.
    EXPECT_GE(read, song.size());
    EXPECT_LT(read, 2 * song.size()) << "the song's bytes were read " << double(read) / song.size()
                                     << " times";
    StopSong();
}

// The editor's syllables are taken when EditFile names the song being opened. No .lrc file is
// written here, so they are the only source.
TEST_F(OpenSongTest, EditorSyllablesStandInForMissingLyrics) {
    const QString path = song("song.wav");
    form<Editor>();
    EditFile = path;
    Syllable syllable;
    syllable.Text = "edited";
    syllable.Time = 1.5;
    EditSyllables.Clear();
    EditSyllables.Append(syllable);
    ASSERT_TRUE(OpenName(path, false));
    ASSERT_EQ(Syllables.UpperBound(), 1);
    EXPECT_EQ(Syllables[1].Text, "edited");
    // The editor's list and file name are globals and would otherwise reach the tests that follow.
    EditSyllables.Clear();
    EditFile.clear();
}

// Files that cannot be played: one clear message each, the program goes on, and play with the
// failed entry selected does not open it again.
TEST_F(OpenSongTest, UnplayableFilesAreReportedOnceAndNeverRetried) {
    const QString corrupt = dir_.filePath("corrupt.mp3");
    // An MPEG frame starts with eleven set bits, and a run of 0x5A bytes never has them, so no
    // frame can be found.
    ASSERT_TRUE(WriteText(corrupt, QByteArray(4000, '\x5A')));
    const QString empty = dir_.filePath("empty.mp3");
    ASSERT_TRUE(WriteText(empty, QByteArray()));
    const QString folder = dir_.filePath("folder.mp3");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString good = song("good.wav", 3);

    // The result does not tell whether the song can be played: a corrupt or empty file gives true
    // although no stream exists, and only the folder gives false. Callers have to look at Stream
    // or PlayState.
    const struct {
        QString path;
        bool result;
    } cases[] = {{corrupt, true}, {empty, true}, {folder, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        FlatList& list = form<UserList>().MMLISTA();
        list.Clear();
        list.AddItem("song", "", c.path);
        list.AddItem("good", "", good);
        dialogs_.calls.clear();

        EXPECT_EQ(form<UserList>().fnChangeSong(0), c.result);
        EXPECT_EQ(Stream, 0u);
        EXPECT_EQ(PlayState, StateStopped);
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_TRUE(dialogs_.calls[0].text.contains("Cannot read the audio file."));
        EXPECT_TRUE(dialogs_.calls[0].text.contains(QFileInfo(c.path).fileName()));

        // The failed entry is selected and play is pressed. The message count must stay at 1,
        // because opening the file again would show a second box.
        list.SetListIndex(0);
        PlaySong();
        EXPECT_EQ(dialogs_.messageCount(), 1);
        EXPECT_EQ(PlayState, StateStopped);

        // The program stays usable.
        EXPECT_TRUE(form<UserList>().fnChangeSong(1));
        EXPECT_EQ(PlayState, StatePlaying);
        EXPECT_EQ(CurrentFile, good);
        // Stops the good song, so that the next case starts with nothing playing and its Stream
        // check concerns its own file.
        StopSong();
    }
}

// A box's answer comes from its own event loop, where anything the user or the program's end
// does runs: here the song is closed, or another one opened, while "Cannot read the audio file"
// waits. The open ends there and leaves the song as that made it.
TEST_F(OpenSongTest, ASongClosedOrReplacedWhileItsBoxWaitsEndsTheOpen) {
    const QString corrupt = dir_.filePath("corrupt.mp3");
    ASSERT_TRUE(WriteText(corrupt, QByteArray(4000, '\x5A')));
    const QString good = song("good.wav", 3);

    class DoingDialogs final : public PrintingDialogs {
    public:
        explicit DoingDialogs(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
        MessageAnswer messageBox(QWidget*, const QString&, const QString&, MessageIcon,
                                 MessageButtons) override {
            // The action runs inside the box's call, while OpenName is still on the stack, just as
            // an event handled by the box's loop would.
            meanwhile_();
            return MessageAnswer::Ok;
        }

    private:
        std::function<void()> meanwhile_;
    };

    // Left alone, the failed open would keep the corrupt file as CurrentFile. Here the final state
    // must be the one the action made: no file and stopped, or the good song playing.
    const struct {
        const char* meanwhile;
        std::function<void()> run;
        QString file;
        qint16 state;
    } cases[] = {
        {"the song closes", [] { CloseSong(); }, QString(), StateStopped},
        {"another song opens", [&] { OpenName(good, true); }, good, StatePlaying},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        DoingDialogs doing(c.run);
        // Declared after the dialogs it puts in place, so it is destroyed first and they outlive
        // their use.
        const ScopedDialogs scope(doing);
        EXPECT_TRUE(OpenName(corrupt, true));
        EXPECT_EQ(CurrentFile, c.file);
        EXPECT_EQ(PlayState, c.state);
        // After the box closes, the outer open must not touch the stream or the tag: clearing them
        // would break the second case, setting them the first.
        EXPECT_EQ(Stream != 0, c.state == StatePlaying);
        EXPECT_EQ(CurrentTag != nullptr, c.state == StatePlaying);
        CloseSong();
    }
}

// A MIDI file with one track chunk (format 1, division 96) whose header declares `tracks`.
QByteArray midiFile(int tracks, const QByteArray& events) {
    // Every track gets an end-of-track event at delta 0, so even empty events give a valid chunk
    // of 4 bytes.
    QByteArray track = events + QByteArray::fromHex("00ff2f00");
    // MIDI chunk lengths are four bytes, highest first: a track of 4 bytes is written as 00 00 00
    // 04.
    QByteArray length(4, '\0');
    for (int i = 0; i < 4; ++i)
        length[i] = char((track.size() >> (8 * (3 - i))) & 0xFF);
    // The track count fills the low byte of a 16-bit field whose high byte is fixed at 0, so
    // `tracks` must stay below 256.
    return QByteArray::fromHex("4d546864000000060001") + char(0) + char(tracks) +
           QByteArray::fromHex("0060") + "MTrk" + length + track;
}

// A MIDI song whose data cannot be read says why, as the reader found it, and stays the open
// song as a damaged audio file does: handed over, its playlist row has its path.
TEST_F(OpenSongTest, ADamagedMidiSongSaysWhyAndKeepsItsPath) {
    // One full note event, then 500000 more that leave out the status byte and reuse the last one
    // (running status). That makes 500001 notes, just over the limit named in the message.
    const QByteArray notes =
        QByteArray::fromHex("00903c40") + QByteArray::fromHex("003c40").repeated(500'000);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"many.mid", midiFile(1, notes), "more than 500000 events"},
        {"short.kar", midiFile(2, {}), "MIDI header declares 2 tracks, the file holds 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteText(path, c.bytes));
        dialogs_.calls.clear();
        ChangeSong(path);
        ASSERT_EQ(dialogs_.messageCount(), 1);
        // The message is checked in its order: the general sentence, the path, then the reader's
        // reason, each on its own line.
        EXPECT_TRUE(dialogs_.calls[0].text.contains("Cannot read the audio file.\r\n" + path +
                                                    "\r\n" + c.reason))
            << dialogs_.calls[0].text.toStdString();
        // The path stays although there is neither a stream nor MIDI mode, so a set CurrentFile
        // does not mean that a song can be played.
        EXPECT_EQ(CurrentFile, path);
        const FlatList& list = form<UserList>().MMLISTA();
        // The count is 1 in the second case too, so rows do not pile up from one call of
        // ChangeSong to the next.
        ASSERT_EQ(list.ListCount(), 1);
        EXPECT_EQ(list.ListPath(0), path);
        EXPECT_EQ(Stream, 0u);
        EXPECT_FALSE(MidiMode);
        CloseSong();
    }
}

TEST_F(OpenSongTest, FilesThatAreNotRegularAreReportedAtOnce) {
    for (const QString& path : MakeSpecialFiles(dir_.path(), "song.mp3")) {
        SCOPED_TRACE(path.toStdString());
        dialogs_.calls.clear();
        // Opening a named pipe for reading, for example, waits until something writes to it. The
        // time limit turns such a hang into a failure.
        WithinTimeLimit("opening a special file as a song", [&] { OpenName(path, true); });
        EXPECT_EQ(Stream, 0u);
        EXPECT_EQ(PlayState, StateStopped);
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_TRUE(dialogs_.calls[0].text.contains("Cannot read the audio file."));
    }
}

TEST_F(OpenSongTest, UnreadableFileIsReported) {
    const QString path = song("locked.wav", 2);
    QFile::setPermissions(path, QFileDevice::Permissions());
    // An administrator can read the file whatever its permissions say, so the test first tries to
    // open it and is skipped if that works.
    if (QFile(path).open(QIODevice::ReadOnly)) GTEST_SKIP() << "permissions do not bind this user";
    // As with a corrupt file, the open gives true and the failure shows only in the message and
    // the stream.
    EXPECT_TRUE(OpenName(path, true));
    EXPECT_EQ(Stream, 0u);
    EXPECT_EQ(PlayState, StateStopped);
    EXPECT_EQ(dialogs_.messageCount(), 1);
}

} // namespace
} // namespace canterel::test
