// Next, previous and the end of a song: which row opens, and when the song just stops.
#include "PlayerFixture.h"
#include "core/Registry.h"
#include "core/TimeHelpers.h"
#include "engine/MicrophoneCapture.h"
#include "platform/audio/Capture.h"
#include "player/MySlider.h"
#include "player/SongList.h"
#include "player/TimeNumbers.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <vector>

namespace canterel::test {
namespace {

// Rows named by letters; a row whose song is missing fails to open.
class Rows final : public SongList {
public:
    std::vector<QString> paths;
    int playing = -1;
    int ListCount() const override { return int(paths.size()); }
    QString ListPath(int index) const override {
        return index >= 0 && index < ListCount() ? paths[size_t(index)] : QString();
    }
    void SetCurrentPlaying(int index) override { playing = index; }
};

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
    int openRowIndex() const {
        for (int i = 0; i < rows_.ListCount(); ++i)
            if (!CurrentFile.isEmpty() && rows_.paths[size_t(i)] == CurrentFile) return i;
        return -1;
    }

    int lists_ = 0;
    Rows rows_;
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

TEST_F(SongAdvanceTest, ATickShowsProgressAndTimeAndASongOfNoLengthNeitherMovesNorEnds) {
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

    FreeMainStream(); // a MIDI song whose length could not be read
    MidiMode = true;
    SongLength = 0;
    player().Progress().setValue(0);
    CurrentPosition = 7;
    player().mmTimerTick();
    EXPECT_EQ(player().Progress().value(), 0.f);
    EXPECT_EQ(openRowIndex(), 0);
    MidiMode = false;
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
    enum Way { End, Next, Previous };
    const struct {
        const char* pattern;
        int current;
        Way way;
        int opened; // -1: the song closed
    } cases[] = {
        {"odo", 0, End, 2},      {"odo", 0, Next, 2},      {"odo", 2, Previous, 0},
        {"ood", 1, End, 0},      {"doo", 1, Previous, 2},  {"oxd", 0, Next, 0},
        {"odd", 0, End, 0},      {"dd", -1, Next, -1},     {"d", -1, Previous, -1},
        {"dxd", -1, Next, -1},
    };
    Theme->SetAutoPlay(true);
    for (const auto& c : cases) {
        const std::string label = std::string(c.pattern) + " way " + std::to_string(c.way) +
                                  " from " + std::to_string(c.current);
        rows(c.pattern);
        CloseSong();
        if (c.current >= 0) openRow(c.current);
        dialogs_.calls.clear();
        if (c.way == End) {
            CurrentPosition = 3.5;
            player().mmTimerTick();
        } else {
            c.way == Next ? player().DALEJ() : player().WSTECZ();
        }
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
