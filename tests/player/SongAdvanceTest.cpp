// Next, previous and the end of a song: which row opens, and when the song just stops.
#include "PlayerFixture.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/TimeHelpers.h"
#include "engine/PositionClock.h"
#include "engine/MicrophoneCapture.h"
#include "engine/RecordingControl.h"
#include "platform/audio/Capture.h"
#include "player/MySlider.h"
#include "player/SessionEnd.h"
#include "player/SongList.h"
#include "player/TimeNumbers.h"
#include "support/ForeignName.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace canterel::test {
namespace {

class SongAdvanceTest : public PlayerFixture {
protected:
    // Rows from a pattern: "o" a song that opens, "x" one that fails (its file is missing), "d"
    // a damaged song (bytes that are no audio).
    void rows(const std::string& pattern) {
        rows_.paths.clear();
        for (size_t i = 0; i < pattern.size(); ++i) {
            const QString name = QStringLiteral("list%1-row%2.wav").arg(++lists_).arg(i);
            rows_.paths.push_back(pattern[i] == 'o' ? song(name, 3) : dir_.filePath(name));
            if (pattern[i] == 'd') {
                QFile damaged(rows_.paths.back());
                ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
                damaged.write(QByteArray(5000, '\x5A'));
            }
        }
    }
    void openRow(int row) {
        ASSERT_TRUE(OpenName(rows_.paths[size_t(row)], true));
        CurrentIndex = qint16(row);
    }
    // From row 0, row 1 is reached by the playlist walking on at row 0's end, or the host's choice.
    void reachRowOne(bool walking) {
        CloseSong();
        openRow(0);
        dialogs_.calls.clear();
        if (walking) {
            CurrentPosition = 3.5;
            player().mmTimerTick();
        } else {
            ASSERT_TRUE(PlayRow(rows_, 1));
        }
    }
    enum Way { End, Next, Previous };
    // A list of `pattern` rows, the row open before the walk (-1: none), the way it walks and
    // the row it opens (-1: the song closed).
    struct WalkCase {
        const char* pattern;
        int current;
        Way way;
        int opened;
    };
    static std::string caseLabel(const WalkCase& c) {
        return std::string(c.pattern) + " way " + std::to_string(c.way) + " from " +
               std::to_string(c.current);
    }
    // From the open row on, the playlist walks at the song's end, or the host presses Next or
    // Previous.
    void walk(Way way) {
        dialogs_.calls.clear();
        if (way == End) {
            CurrentPosition = 3.5;
            player().mmTimerTick();
        } else {
            way == Next ? player().DALEJ() : player().WSTECZ();
        }
    }
    int openRowIndex() const {
        for (int i = 0; i < rows_.ListCount(); ++i)
            if (!CurrentFile.isEmpty() && rows_.paths[size_t(i)] == CurrentFile) return i;
        return -1;
    }

    int lists_ = 0;
    SongRows rows_;
    ScopedSongList scopedRows_{rows_};
};

TEST_F(SongAdvanceTest, NextAndPreviousOpenTheFirstRowThatOpens) {
    const struct {
        const char* pattern;
        int current; // the open row, -1 for none
        bool next;
        int opened; // the row open after, -1 when the song was closed
    } cases[] = {
        {"ooooo", 2, true, 3},   {"ooooo", 4, true, 0},  {"oooxx", 2, true, -1},
        {"oxoxo", 0, true, 2},   {"ooooo", -1, true, 0}, {"ooooo", 2, false, 1},
        {"ooooo", 0, false, 4},  {"xxooo", 2, false, -1}, {"ooooo", -1, false, 4},
        {"o", -1, true, 0},      {"o", 0, true, 0},       {"o", 0, false, 0},
        {"x", -1, true, -1},     {"", -1, true, -1},      {"", -1, false, -1},
    };
    for (const auto& c : cases) {
        const std::string pattern = c.pattern;
        rows(pattern);
        CloseSong();
        if (c.current >= 0) openRow(c.current);
        c.next ? player().DALEJ() : player().WSTECZ();
        const std::string label = pattern + (c.next ? " next from " : " previous from ") +
                                  std::to_string(c.current);
        EXPECT_EQ(openRowIndex(), c.opened) << label;
        EXPECT_EQ(CurrentIndex, c.opened) << label;
        if (c.opened >= 0) {
            EXPECT_EQ(PlayState, StatePlaying) << label;
        }
    }
}

// The song's volume belongs to the playback, not to the slider: every song opened after the
// slider moved plays at its value, and the slider keeps showing it.
TEST_F(SongAdvanceTest, TheVolumeSetOnTheSliderHoldsForEverySongOpenedAfter) {
    rows("oo");
    openRow(0);
    player().Volume().SetValue(0.4);
    for (int row : {1, 0}) {
        openRow(row);
        int frequency = 0, volume = 0, pan = 0;
        ASSERT_TRUE(platform::audio::GetChannelAttributes(Stream, frequency, volume, pan));
        EXPECT_EQ(volume, 40) << row;
        EXPECT_EQ(player().GetVolume(), 40) << row;
        EXPECT_FLOAT_EQ(player().Volume().value(), 0.4f) << row;
    }
}

TEST_F(SongAdvanceTest, TheWalkStartsFromTheRowReallyPlaying) {
    rows("ooooo");
    openRow(3);
    std::swap(rows_.paths[1], rows_.paths[3]); // the list was sorted: the song moved to row 1
    player().DALEJ();
    EXPECT_EQ(CurrentIndex, 2);
    rows_.paths.resize(2); // rows were removed under the open row
    CurrentIndex = 4;
    CurrentFile = QStringLiteral("gone");
    player().WSTECZ();
    EXPECT_EQ(CurrentIndex, 1);
}

TEST_F(SongAdvanceTest, TheEndOfASongAdvancesOrStops) {
    const struct {
        const char* pattern;
        bool autoPlay;
        int after; // the open row after the end, -1 stopped
    } cases[] = {{"oo", true, 1}, {"oo", false, -1}, {"o", true, -1}};
    for (const auto& c : cases) {
        rows(c.pattern);
        Theme->SetAutoPlay(c.autoPlay);
        openRow(0);
        CurrentPosition = 3.5;
        player().mmTimerTick();
        EXPECT_EQ(openRowIndex(), c.after) << c.pattern << c.autoPlay;
    }
}

TEST_F(SongAdvanceTest, ATickShowsProgressAndTimeAndASongOfNoLengthEndsWithoutMoving) {
    rows("oo");
    openRow(0);
    CurrentPosition = 1.5;
    player().mmTimerTick();
    EXPECT_FLOAT_EQ(player().Progress().value(), 0.5f);
    EXPECT_EQ(player().NUMS().Number(), QStringLiteral("00:01"));
    QWidget& thumb = *player().Progress().findChild<QWidget*>(QStringLiteral("THUMB"));
    QMouseEvent hold(QEvent::MouseButtonPress, QPointF(3, 3), thumb.mapToGlobal(QPointF(3, 3)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&thumb, &hold);
    CurrentPosition = 2.4;
    player().mmTimerTick(); // the thumb the user holds stays put
    EXPECT_FLOAT_EQ(player().Progress().value(), 0.5f);
    QMouseEvent let(QEvent::MouseButtonRelease, QPointF(3, 3), thumb.mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&thumb, &let);
    CurrentPosition = 1.5;
    player().NUMS().SetStyle(RemainingStyle);
    player().mmTimerTick();
    EXPECT_EQ(player().NUMS().Number(), QStringLiteral("00:01"));

    FreeMainStream(); // a MIDI song of no length: it has ended, and the next row plays
    MidiMode = true;
    SongLength = 0;
    player().Progress().setValue(0);
    CurrentPosition = 7;
    player().mmTimerTick();
    EXPECT_EQ(player().Progress().value(), 0.f);
    EXPECT_EQ(openRowIndex(), 1);
    EXPECT_FALSE(MidiMode);
}

TEST_F(SongAdvanceTest, SeekingMovesTheStreamToTheRoundedByteAndShowsTheNewTime) {
    const struct {
        float value;
        qint32 length, bytes;
    } cases[] = {{0.5f, 11, 6}, {0.5f, 9, 4}, {0.25f, 10, 2}, {1.f, 1000, 1000}, {0.f, 7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SeekBytes(c.value, c.length), c.bytes) << c.value << " of " << c.length;

    rows("o");
    openRow(0);
    player().Progress().SetValue(0.5);
    EXPECT_NEAR(CurrentPosition, 1.5, 0.01);
    EXPECT_EQ(player().NUMS().Number(), QStringLiteral("00:01"));
}

TEST_F(SongAdvanceTest, AShutdownStepThatFailsStopsNeitherTheSettingsNorTheEnd) {
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Save);
    rows("o");
    openRow(0);
    std::vector<ShutdownStep> steps = ShutdownSteps(player());
    steps.insert(steps.begin() + 2, {30, [] { throw NumberedError(5, "a step fails"); }});
    RunShutdown(steps);
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_FALSE(Theme);
    EXPECT_FALSE(GetRegString(ProgramKey, QStringLiteral("player position")).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Player>());
}

// While the playlist walks on by itself (the end of a song, next, previous), a song that cannot
// be played is passed over without a box: the next one plays, the host reads the notice on the
// player's display, and no time of the song before stays on the clock. Only when one round of
// the list plays nothing does the song close, with the box naming what was passed over.
TEST_F(SongAdvanceTest, ADamagedSongIsPassedOverWhileThePlaylistWalksOn) {
    const WalkCase cases[] = {
        {"odo", 0, End, 2},      {"odo", 0, Next, 2},      {"odo", 2, Previous, 0},
        {"ood", 1, End, 0},      {"doo", 1, Previous, 2},  {"oxd", 0, Next, 0},
        {"odd", 0, End, 0},      {"dd", -1, Next, -1},     {"d", -1, Previous, -1},
        {"dxd", -1, Next, -1},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        const std::string label = caseLabel(c);
        rows(c.pattern);
        CloseSong();
        if (c.current >= 0) openRow(c.current);
        walk(c.way);
        EXPECT_EQ(openRowIndex(), c.opened) << label;
        EXPECT_EQ(CurrentIndex, c.opened) << label;
        EXPECT_EQ(rows_.playing, c.opened) << label;
        const QString shown = player().NUMS().Number();
        EXPECT_TRUE(shown == "0" || shown == "00:00") << label << " shows " << shown.toStdString();
        if (c.opened >= 0) {
            EXPECT_EQ(PlayState, StatePlaying) << label;
            EXPECT_EQ(dialogs_.messageCount(), 0) << label;
            const QString damaged = QFileInfo(rows_.paths[std::string(c.pattern).find('d')]).fileName();
            EXPECT_TRUE(player().Notice().contains(damaged)) << label;
            EXPECT_TRUE(player().ArtistText().startsWith("Passed over")) << label;
        } else {
            EXPECT_EQ(PlayState, StateStopped) << label;
            ASSERT_EQ(dialogs_.messageCount(), 1) << label;
            EXPECT_TRUE(dialogs_.calls[0].text.contains("Cannot read the audio file.")) << label;
            EXPECT_TRUE(dialogs_.calls[0].text.contains(QFileInfo(rows_.paths.back()).fileName()))
                << label;
        }
    }
}

// A row whose file is gone is passed over and named as a damaged song is: on the player's
// display under the song the walk reaches, or in the box when nothing plays. Only a damaged
// song sends the walk round the list.
TEST_F(SongAdvanceTest, ARowWhoseFileIsGoneIsNamedAsTheWalkPassesIt) {
    const WalkCase cases[] = {
        {"oxo", 0, End, 2},      {"oxxo", 0, Next, 3}, {"oxdo", 0, End, 3},     {"xdo", 2, Next, 2},
        {"oxo", 2, Previous, 0}, {"oox", 1, End, -1},  {"xo", 1, Previous, -1},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        const std::string pattern = c.pattern;
        const std::string label = caseLabel(c);
        rows(pattern);
        CloseSong();
        openRow(c.current);
        walk(c.way);
        EXPECT_EQ(openRowIndex(), c.opened) << label;
        // Told on the player's display under the song reached, or in the box when none plays.
        QString told = player().Notice();
        if (c.opened < 0) told = dialogs_.messageCount() == 1 ? dialogs_.calls[0].text : QString();
        for (size_t row = 0; row < pattern.size(); ++row) {
            if (pattern[row] == 'o') continue;
            EXPECT_TRUE(told.contains(QFileInfo(rows_.paths[row]).fileName()))
                << label << ": row " << row << " not named in \"" << told.toStdString() << '"';
        }
        if (c.opened >= 0) {
            EXPECT_EQ(dialogs_.messageCount(), 0) << label;
            EXPECT_TRUE(told.startsWith(QStringLiteral("Passed over: "))) << label;
        }
    }
}

// When the walk plays nothing, the box says of a row whose file is not there that it is gone,
// and of a file that is there but gives no song that it cannot be read; each under its own
// words, in the walk's order. The song that played may be gone itself by then.
TEST_F(SongAdvanceTest, WhenNothingPlaysTheBoxSaysWhichFilesAreGone) {
    const struct {
        WalkCase walk;
        bool playingGone; // the open song's file is removed while it plays
        std::vector<int> unread;
        std::vector<int> gone;
    } cases[] = {
        {{"oox", 1, End, -1}, false, {}, {2}},
        {{"ox", 0, Next, -1}, false, {}, {1}},
        {{"xxo", 2, Previous, -1}, false, {}, {1, 0}},
        {{"odx", 0, End, -1}, true, {1}, {2, 0}},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        const std::string label = caseLabel(c.walk);
        rows(c.walk.pattern);
        CloseSong();
        openRow(c.walk.current);
        if (c.playingGone) {
            ASSERT_TRUE(QFile::remove(rows_.paths[size_t(c.walk.current)]));
        }
        walk(c.walk.way);
        EXPECT_EQ(openRowIndex(), -1) << label;
        // Files that cannot be read by their names; those gone by their paths: one whole, several
        // by the folder they share, once.
        QStringList told;
        if (!c.unread.empty()) told << QStringLiteral("Cannot read the audio file.");
        for (const int row : c.unread)
            told << QFileInfo(rows_.paths[size_t(row)]).fileName();
        if (c.gone.size() == 1) told << QStringLiteral("The file is gone.") << rows_.paths[size_t(c.gone[0])];
        if (c.gone.size() > 1) told << QStringLiteral("These files are gone:") << dir_.path() + u'/';
        for (const int row : c.gone)
            if (c.gone.size() > 1) told << QStringLiteral("    ") + QFileInfo(rows_.paths[size_t(row)]).fileName();
        ASSERT_EQ(dialogs_.messageCount(), 1) << label;
        EXPECT_EQ(dialogs_.calls[0].text.toStdString(),
                  told.join(QStringLiteral("\r\n")).toStdString())
            << label;
    }
}

// However many rows the walk passes over (a music drive that is not mounted), the box names the
// first of each kind and how many there were, and so does the player's display under the song
// the walk reaches: both fit the screen.
TEST_F(SongAdvanceTest, ManyRowsPassedOverAreNamedByTheFirstAndHowManyThereWere) {
    const struct {
        int gone;
        bool songAfter; // a row that plays follows them
    } cases[] = {{3, false}, {10, false}, {11, false}, {2000, false}, {12, true}, {2000, true}};
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gone) + (c.songAfter ? " then a song" : ""));
        rows("o" + std::string(size_t(c.gone), 'x') + (c.songAfter ? "o" : ""));
        CloseSong();
        openRow(0);
        walk(End);
        QStringList named;
        for (int row = 1; row <= std::min(c.gone, 10); ++row)
            named << QFileInfo(rows_.paths[size_t(row)]).fileName();
        // How many more, as the host counts them.
        const QString more = c.gone == 2000 ? QStringLiteral("... and 1,990 more")
                                            : QStringLiteral("... and %1 more").arg(c.gone - 10);
        if (c.songAfter) {
            EXPECT_EQ(openRowIndex(), c.gone + 1);
            EXPECT_EQ(dialogs_.messageCount(), 0);
            if (c.gone > 10) named << more;
            EXPECT_EQ(player().Notice().toStdString(),
                      ("Passed over: " + named.join(QStringLiteral(", "))).toStdString());
        } else {
            // The folder they share, once, then each name within it.
            QStringList told{QStringLiteral("These files are gone:"), dir_.path() + u'/'};
            for (const QString& name : named)
                told << QStringLiteral("    ") + name;
            if (c.gone > 10) told << more;
            EXPECT_EQ(openRowIndex(), -1);
            ASSERT_EQ(dialogs_.messageCount(), 1);
            EXPECT_EQ(dialogs_.calls[0].text.toStdString(),
                      told.join(QStringLiteral("\r\n")).toStdString());
        }
    }
}

// A song there under a name that is not UTF-8 (the Load box has just asked the host to rename
// it) is not gone: the walk's box says what is wrong with its name and what to do.
TEST_F(SongAdvanceTest, ASongThereUnderANameThatIsNotUtf8IsToldWhyItDoesNotOpen) {
    Theme->SetAutoPlay(true);
    rows("ox");
    const CopyUnderName latin1(rows_.paths[0], dir_.path(), "b\xE9" "b\xE9.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    rows_.paths[1] = latin1.path();
    CloseSong();
    openRow(0);
    walk(End);
    EXPECT_EQ(openRowIndex(), -1);
    ASSERT_EQ(dialogs_.messageCount(), 1);
    const QString told = dialogs_.calls[0].text;
    const QString why = QStringLiteral(": its name on disk, \"b\\xE9b\\xE9.wav\", is not UTF-8");
    EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot read the audio file.\r\n") +
                                QFileInfo(latin1.path()).fileName() + why))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("rename the file in UTF-8"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("The file is gone."))) << told.toStdString();
}

// The window answers while the walk passes over rows, however slow the disk that holds them: what
// the host does meanwhile stands (the walk stops there, without a box: a row chosen, the rows
// sorted or replaced by as many others), and an end signal stops the walk at once. A second Next
// meanwhile leaves the walk to go on. The lyrics editor opened or a recording started meanwhile
// stops the walk as the end of a song would then: the song rewinds and stops, under the editor
// still open; with no editor it stops, and so does the recording.
TEST_F(SongAdvanceTest, TheWindowAnswersWhileTheWalkPassesOverRows) {
    // The playlist's rows on a drive that is slow to answer: row `slow` takes a tenth of a second.
    // Row 0 is the song that plays: the window then answers while it is still open.
    class SlowRows final : public SongList {
    public:
        explicit SlowRows(int slow) : slow_(slow) {}
        int ListCount() const override { return rows().ListCount(); }
        QString ListPath(int index) const override {
            if (index == slow_) QThread::msleep(100);
            return rows().ListPath(index);
        }
        void SetCurrentPlaying(int index) override { rows().SetCurrentPlaying(index); }
        quint64 Edition() const override { return rows().Edition(); }

    private:
        static SongList& rows() { return PlaylistSongList(); }
        int slow_;
    };
    enum Meanwhile {
        HostChoosesARow,
        EndSignal,
        NextAgain,
        RowsSorted,
        RowsReplaced,
        EditorOpens,
        RecordingStarts
    };
    enum Song { Closed, Plays, RewoundAndStopped };
    const struct {
        Meanwhile meanwhile;
        int slow;
        const char* label;
        Song song; // row 0's song after the walk
        int boxes;
    } cases[] = {{HostChoosesARow, 5, "the host chooses a row", Plays, 0},
                 {EndSignal, 5, "an end signal", Closed, 0},
                 {NextAgain, 5, "next again", Closed, 1},
                 {RowsSorted, 5, "the rows sorted", Closed, 0},
                 {RowsReplaced, 5, "the rows replaced by as many", Closed, 0},
                 {EditorOpens, 5, "the editor opened", Closed, 0},
                 {EditorOpens, 0, "the editor opened while the song is open", RewoundAndStopped, 0},
                 {RecordingStarts, 0, "a recording started", Closed, 0}};
    Theme->SetAutoPlay(true);
    form<MidiEq>(); // puts the recorder's sink in place
    FlatList& list = form<UserList>().MMLISTA();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rows("o" + std::string(20, 'x'));
        list.Clear();
        for (const QString& path : rows_.paths)
            list.AddItem(QFileInfo(path).fileName(), QStringLiteral("00:03"), path);
        SlowRows slow(c.slow);
        const ScopedSongList scoped(slow);
        CloseSong();
        openRow(0);
        dialogs_.calls.clear();
        bool ranMeanwhile = false;
        QTimer meanwhile; // gone with the case, should it not have run
        meanwhile.setSingleShot(true);
        QObject::connect(&meanwhile, &QTimer::timeout, [&] {
            ranMeanwhile = true;
            switch (c.meanwhile) {
            case HostChoosesARow: PlayRow(PlaylistSongList(), 0); break;
            case EndSignal: EndOnSignal(); break;
            case NextAgain: player().DALEJ(); break;
            case RowsSorted: list.SortFlatList(2); break;
            case RowsReplaced:
                list.Clear();
                for (const QString& path : rows_.paths)
                    list.AddItem(QStringLiteral("other"), QStringLiteral("00:03"), path + u'x');
                break;
            case EditorOpens: ShowEditor(); break;
            case RecordingStarts:
                MicrophoneOn = true;
                StartRecord();
                ASSERT_TRUE(IsRecording);
                break;
            }
        });
        meanwhile.start(0);
        player().DALEJ();
        EXPECT_TRUE(ranMeanwhile) << "the window did not answer during the walk";
        EXPECT_EQ(openRowIndex(), c.song == Closed ? -1 : 0);
        if (c.song == RewoundAndStopped) {
            EXPECT_FALSE(platform::audio::ChannelPlaying(Stream));
            EXPECT_EQ(platform::audio::ChannelPosition(Stream), 0);
        }
        EXPECT_FALSE(IsRecording);
        EXPECT_EQ(dialogs_.messageCount(), c.boxes);
        ResetEndAsked();
        MicrophoneOn = false;
        if (isLoaded<Editor>()) unload<Editor>();
    }
    list.Clear();
}

// A song file cut short while it plays (a stick or a share that goes, a file rewritten) ends the
// song as its end does: the next row plays, or with no next row the song stops; the host reads
// on the player's display that the file could not be read to its end. A song that plays to its
// end is not said to be cut.
TEST_F(SongAdvanceTest, ASongFileCutWhileItPlaysEndsTheSongAndTheHostIsTold) {
    namespace audio = platform::audio;
    const QString mp3 = testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
    const QString ogg = testData(QStringLiteral("ogg/multipage-setup.ogg"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    CANTEREL_REQUIRE_TESTDATA(ogg);
    const QString wav = song(QStringLiteral("long.wav"), 10);
    const struct {
        QString source;
        const char* name;
        bool cut;
        bool nextRow; // else it is the list's only row
    } cases[] = {
        {mp3, "cut.mp3", true, true},    {ogg, "cut.ogg", true, true},
        {wav, "cut.wav", true, true},    {mp3, "alone.mp3", true, false},
        {ogg, "whole.ogg", false, true},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::copy(c.source, path));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        rows(c.nextRow ? "oo" : "o");
        rows_.paths[0] = path;
        CloseSong();
        openRow(0);
        ASSERT_EQ(PlayState, StatePlaying);
        const double length = audio::BytesToSeconds(Stream, audio::ChannelLength(Stream));
        ASSERT_GT(length, 3.5);
        audio::AdvanceOutput(3 * audio::OutputRate);
        if (c.cut) {
            ASSERT_TRUE(QFile::resize(path, 1000));
        }
        // The song plays out what it read before, then stops; no tick passes meanwhile.
        for (int block = 0; block < 60 && !audio::ChannelRanOut(Stream); ++block)
            audio::AdvanceOutput(audio::OutputRate / 4);
        ASSERT_TRUE(audio::ChannelRanOut(Stream));
        PositionTimerProc();
        if (c.cut) {
            ASSERT_LT(CurrentPosition, length - 0.5);
        }
        player().mmTimerTick();
        if (c.nextRow) {
            EXPECT_EQ(openRowIndex(), 1);
            EXPECT_EQ(PlayState, StatePlaying);
        } else {
            EXPECT_TRUE(CurrentFile.isEmpty());
            EXPECT_EQ(PlayState, StateStopped);
        }
        EXPECT_EQ(dialogs_.messageCount(), 0);
        const QString told = QStringLiteral("Not read to its end: ") + QString::fromLatin1(c.name);
        EXPECT_EQ(player().Notice().contains(told), c.cut) << player().Notice().toStdString();
    }
}

// A MIDI or KAR song met while the playlist walks on never stops the evening: one whose data
// cannot be read is passed over as a damaged audio file is (no box, the host told on the
// display), and one with nothing to play ends at the player's next tick.
TEST_F(SongAdvanceTest, AMidiSongThatCannotPlayDoesNotStopTheEvening) {
    const QString damaged = testData("midi/malformed/test-corrupt-file-missing-byte.mid");
    CANTEREL_REQUIRE_TESTDATA(damaged);
    // A header and one track that holds only its end: a song of no length.
    const QByteArray empty = QByteArray::fromHex("4d546864000000060000000100604d54726b0000000400ff2f00");
    const struct {
        const char* name;
        bool passedOver; // else it opens, and ends at the next tick
    } cases[] = {
        {"damaged.mid", true},
        {"damaged.kar", true},
        {"empty.mid", false},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows("ooo");
        const QString midi = dir_.filePath(QString::fromLatin1(c.name));
        QFile::remove(midi);
        if (c.passedOver) {
            ASSERT_TRUE(QFile::copy(damaged, midi));
        } else {
            QFile file(midi);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(empty);
        }
        rows_.paths[1] = midi;
        CloseSong();
        openRow(0);
        dialogs_.calls.clear();
        CurrentPosition = 3.5;
        player().mmTimerTick();
        if (!c.passedOver) {
            ASSERT_EQ(openRowIndex(), 1);
            EXPECT_TRUE(MidiMode);
            player().mmTimerTick();
        }
        EXPECT_EQ(openRowIndex(), 2);
        EXPECT_EQ(CurrentIndex, 2);
        EXPECT_EQ(rows_.playing, 2);
        EXPECT_EQ(PlayState, StatePlaying);
        EXPECT_FALSE(MidiMode);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        if (c.passedOver) {
            EXPECT_TRUE(player().Notice().contains(QString::fromLatin1(c.name)));
        }
    }
}

// A lyrics file refused for its size holds nothing up: the song plays at once, whether the
// playlist walks on or the host chose it, and the player's display names the file and why.
TEST_F(SongAdvanceTest, ASongWhoseLyricsFileIsRefusedPlaysAtOnceAndTheHostIsTold) {
    Theme->SetAutoPlay(true);
    for (const bool walking : {true, false}) {
        SCOPED_TRACE(walking ? "the playlist walks on" : "the host chose it");
        rows("ooo");
        const QString lrc = QFileInfo(rows_.paths[1]).path() + QStringLiteral("/") +
                            QFileInfo(rows_.paths[1]).completeBaseName() + QStringLiteral(".lrc");
        QFile file(lrc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(17 << 20)); // sparse: its size costs no disk
        file.close();
        ASSERT_NO_FATAL_FAILURE(reachRowOne(walking));
        EXPECT_EQ(openRowIndex(), 1);
        EXPECT_EQ(PlayState, StatePlaying);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_TRUE(player().Notice().contains(QStringLiteral("Lyrics not read: ") +
                                               QFileInfo(lrc).fileName()))
            << player().Notice().toStdString();
        EXPECT_TRUE(player().Notice().contains(QStringLiteral("17.0 MiB")));
    }
}

// A MIDI song whose lyrics cannot be walked (a chunk of another kind before its track) plays, and
// why its lyrics were not read is told on the player's display, not in a box that would hold a
// playlist walking on.
TEST_F(SongAdvanceTest, AMidiSongWhoseLyricsCannotBeWalkedPlaysAndTheHostIsTold) {
    const QString odd = testData("midi/malformed/test-non-midi-track.mid");
    CANTEREL_REQUIRE_TESTDATA(odd);
    Theme->SetAutoPlay(true);
    for (const bool walking : {true, false}) {
        SCOPED_TRACE(walking ? "the playlist walks on" : "the host chose it");
        rows("ooo");
        rows_.paths[1] = dir_.filePath(QStringLiteral("list%1-odd.mid").arg(lists_));
        ASSERT_TRUE(QFile::copy(odd, rows_.paths[1]));
        ASSERT_NO_FATAL_FAILURE(reachRowOne(walking));
        EXPECT_EQ(openRowIndex(), 1);
        EXPECT_TRUE(MidiMode);
        EXPECT_EQ(PlayState, StatePlaying);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_TRUE(player().Notice().contains(
            QStringLiteral("Lyrics not read: %1: ModMidi->Error in MIDI file. 'MTrk' expected")
                .arg(QFileInfo(rows_.paths[1]).fileName())))
            << player().Notice().toStdString();
    }
}

// A notice tells the host about the song it came with: once another song starts, however it
// starts, it is gone, and what the new song brings is told; a walk of the playlist still names
// what it passed over on the way.
TEST_F(SongAdvanceTest, ANoticeAboutASongEndsWhenAnotherSongStarts) {
    enum Way { End, Next, Row, HandedOver };
    const struct {
        Way way;
        const char* label;
    } cases[] = {{End, "the song's end"},
                 {Next, "next"},
                 {Row, "a row chosen"},
                 {HandedOver, "a song handed over"}};
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rows("oodo");
        // Rows 1 and 3 come with a lyrics file refused for its size.
        QStringList lyrics;
        for (const int row : {1, 3}) {
            const QFileInfo song(rows_.paths[size_t(row)]);
            lyrics << song.path() + QStringLiteral("/") + song.completeBaseName() +
                          QStringLiteral(".lrc");
            QFile file(lyrics.back());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(17 << 20)); // sparse: its size costs no disk
        }
        CloseSong();
        ASSERT_TRUE(PlayRow(rows_, 1));
        ASSERT_TRUE(player().Notice().contains(QFileInfo(lyrics[0]).fileName()));
        switch (c.way) {
        case End:
            CurrentPosition = 3.5;
            player().mmTimerTick();
            break;
        case Next:
            player().DALEJ();
            break;
        case Row:
            ASSERT_TRUE(PlayRow(rows_, 3));
            break;
        case HandedOver:
            ChangeSong(rows_.paths[3]);
            break;
        }
        ASSERT_EQ(CurrentFile, rows_.paths[3]);
        const QString shown = player().Notice();
        EXPECT_FALSE(shown.contains(QFileInfo(lyrics[0]).fileName())) << shown.toStdString();
        EXPECT_FALSE(player().ArtistText().contains(QFileInfo(lyrics[0]).fileName()));
        EXPECT_TRUE(shown.contains(QFileInfo(lyrics[1]).fileName())) << shown.toStdString();
        const QString passedOver = QFileInfo(rows_.paths[2]).fileName();
        EXPECT_EQ(shown.contains(passedOver), c.way == End || c.way == Next) << shown.toStdString();
    }
}

// The songs passed over are named whole on the player's display, however many: a notice wider
// than its line runs through it; a short one stands still.
TEST_F(SongAdvanceTest, TheSongsPassedOverAreNamedWhole) {
    Theme->SetAutoPlay(true);
    rows("oddo");
    openRow(0);
    CurrentPosition = 3.5;
    player().mmTimerTick();
    ASSERT_EQ(openRowIndex(), 3);
    const QString shown = player().ArtistText();
    for (const int row : {1, 2})
        EXPECT_TRUE(shown.contains(QFileInfo(rows_.paths[size_t(row)]).fileName()))
            << shown.toStdString();
    EXPECT_EQ(shown, player().Notice());
    const RollingLine& line = player().ArtistLine();
    ASSERT_TRUE(line.Rolling());
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.Offset() > 10; }, 30000));
    EXPECT_GE(line.RunMs(), line.fontMetrics().horizontalAdvance(shown) * 25);

    RollingLine still(nullptr);
    still.resize(line.size());
    still.Roll(QStringLiteral("Passed over: a.mid"));
    EXPECT_FALSE(still.Rolling());
    EXPECT_EQ(still.RunMs(), 0);

    player().ShowNotice(QStringLiteral("x"));
    EXPECT_TRUE(player().ArtistText().endsWith(QStringLiteral("x"))) << "after what still shows";
    player().PutLabels(QStringLiteral("Title"), QStringLiteral("Artist"));
    EXPECT_TRUE(player().ArtistText().startsWith(QStringLiteral("Passed over"))) << "kept";
}

// A recording stays armed only for a song: when the walk finds no song to play, it ends, and
// the REC light and the record button say so.
TEST_F(SongAdvanceTest, ARecordingEndsWhenNoSongFollows) {
    Theme->SetAutoPlay(true);
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "the list emptied" : "no row opens");
        dialogs_.calls.clear();
        rows("ox");
        openRow(0);
        form<MidiEq>(); // puts the recorder's sink in place
        MicrophoneOn = true;
        StartRecord();
        ASSERT_TRUE(IsRecording);
        ASSERT_EQ(player().LampState(4), 1);
        if (emptied) rows_.paths.clear();
        CurrentPosition = 3.5;
        player().mmTimerTick();
        EXPECT_TRUE(CurrentFile.isEmpty());
        EXPECT_FALSE(IsRecording);
        EXPECT_EQ(player().LampState(4), 0);
        EXPECT_FALSE(form<Lyric>().RecTimer()->isActive());
        // The row whose file is gone is named, as every row the walk passes over.
        ASSERT_EQ(dialogs_.messageCount(), emptied ? 0 : 1);
        if (!emptied) {
            EXPECT_TRUE(dialogs_.calls[0].text.contains(QFileInfo(rows_.paths[1]).fileName()));
        }
    }
}

TEST_F(SongAdvanceTest, TheShutdownStopsTheMicrophonesCapture) {
    StartWaveIn(44100, false);
    ASSERT_TRUE(WaveInOpen);
    ASSERT_TRUE(platform::audio::CaptureRunning());
    RunShutdown(ShutdownSteps(player()));
    EXPECT_FALSE(WaveInOpen);
    EXPECT_FALSE(platform::audio::CaptureRunning());
    EXPECT_EQ(dialogs_.messageCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Player>());
}

} // namespace
} // namespace canterel::test
