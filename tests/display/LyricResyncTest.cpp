// The karaoke window over a playing song: the resynchronisation at the playback position, the
// lines kept a while after the last syllable, two timed pictures due together and the move to
// the next line without a syllable.
#include "engine/TransportFixture.h"

#include "engine/AudioPosition.h"
#include "engine/PositionClock.h"

#include <QImage>

namespace canterel::test {
namespace {

constexpr qint32 ResyncBack = Rgb(10, 200, 30);

// Two lines of three syllables, one a second from 1 s to 6 s, in the two-line mode.
class LyricResyncTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(ResyncBack);
        Theme->SetLyricsFitFont(false);
        Theme->SetDisplayMode(1);
        ASSERT_TRUE(OpenName(song(QStringLiteral("song.wav"), 30), false));
        const char* texts[] = {"one ", "two ", "three", "four ", "five ", "six"};
        for (int i = 0; i < 6; ++i)
            Syllables.Append(Syllable{i < 3 ? QStringLiteral("one two three")
                                            : QStringLiteral("four five six"),
                                      QString::fromLatin1(texts[i]), double(i + 1), i % 3 == 2});
        lyric().resize(400, 300);
        lyric().ChangeLyrics();
        PlaySong();
    }

    static Lyric& lyric() { return form<Lyric>(); }

    // The song to `seconds` without a clock tick.
    static void seek(double seconds) {
        ASSERT_TRUE(SetChannelPosition(
            Stream, static_cast<qint32>(audio::SecondsToBytes(Stream, float(seconds)))));
    }

    static bool bare(const QImage& image) {
        for (int y = 20; y < image.height() - 17; ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) != (WinRgb(ResyncBack) & 0xffffff)) return false;
        return true;
    }
};

TEST_F(LyricResyncTest, GetLastPosShowsTheSyllableReachedAtThePosition) {
    struct Case {
        double at;
        int current;
        const char* line;
        const char* sung;
    } cases[] = {
        {4.5, 4, "four five six", "four "},
        {2.5, 2, "one two three", "one two "}, // back
        {2.7, 2, nullptr, nullptr},            // inside the current syllable: not painted again
        {0.5, 0, "", ""},                      // before the first: the title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        StopPositionClock();
        seek(c.at);
        lyric().GetLastPos();
        EXPECT_EQ(CurrentSyllable, c.current);
        if (c.sung) {
            EXPECT_EQ(lyric().Lines().SungPart, c.sung);
        }
        if (c.line) {
            EXPECT_EQ(lyric().Lines().CurrentLine, c.line);
        }
        EXPECT_TRUE(PositionClockRunning()) << "the clock runs again";
    }
}

TEST_F(LyricResyncTest, GetLastPosPastTheEndLeavesTheLastSyllableToTheNextTick) {
    seek(2.5);
    lyric().GetLastPos();
    ASSERT_EQ(CurrentSyllable, 2);
    seek(7.5);
    lyric().GetLastPos();
    EXPECT_EQ(CurrentSyllable, 5);
    EXPECT_EQ(lyric().Lines().SungPart, "one two ") << "the lines are left as they were";
    EXPECT_FALSE(lyric().LastTimerActive());
    PositionTimerProc();
    EXPECT_EQ(CurrentSyllable, 6);
    EXPECT_EQ(lyric().Lines().CurrentLine, "four five six");
    EXPECT_TRUE(lyric().LastTimerActive());
}

// The lines stay for 8.0 s after the last syllable: a repaint at 14.0 s still draws them, one
// later presents the bare background.
TEST_F(LyricResyncTest, ARepaintKeepsTheLinesEightSecondsAfterTheLastSyllable) {
    seek(5.5);
    lyric().GetLastPos();
    seek(6.5);
    PositionTimerProc();
    ASSERT_EQ(CurrentSyllable, 6);
    for (const auto& [at, shown] : {std::pair{13.9, true}, {14.0, true}, {14.1, false}}) {
        CurrentPosition = at;
        lyric().Restore();
        lyric().Repaint(false);
        EXPECT_EQ(!bare(lyric().PresentedImage()), shown) << at;
    }
}

// Lyrics being timed: a last syllable still at 0 has no end, so the lines stay.
TEST_F(LyricResyncTest, ARepaintKeepsTheLinesWhileTheLastSyllableIsUntimed) {
    seek(2.5);
    lyric().GetLastPos();
    Syllables.Writable(6).Time = 0;
    CurrentPosition = 30;
    lyric().Restore();
    lyric().Repaint(false);
    EXPECT_FALSE(bare(lyric().PresentedImage()));
}

TEST_F(LyricResyncTest, FadeLyricsMovesToTheNextLineWithoutPresenting) {
    Syllables.Append(Syllable{QStringLiteral("seven"), QStringLiteral("seven"), 7, true});
    seek(1.5);
    lyric().GetLastPos();
    ASSERT_EQ(lyric().Lines().CurrentLine, "one two three");
    ASSERT_EQ(lyric().Lines().NextLine, "four five six");
    const QImage before = lyric().PresentedImage();
    lyric().FadeLyrics(1); // 1 does nothing
    EXPECT_EQ(lyric().Lines().CurrentLine, "one two three");
    lyric().FadeLyrics(0);
    EXPECT_EQ(lyric().Lines().CurrentLine, "four five six");
    EXPECT_EQ(lyric().Lines().NextLine, "seven");
    EXPECT_EQ(lyric().Lines().SungPart, "");
    EXPECT_EQ(lyric().PresentedImage(), before);
    Theme->SetDisplayMode(0);
    lyric().FadeLyrics(0);
    EXPECT_EQ(lyric().Lines().CurrentLine, "seven");
    EXPECT_EQ(lyric().Lines().SungPart, "");
    EXPECT_EQ(lyric().PresentedImage(), before);
    double position = 4.5; // the clock, held while the lines moved, goes on
    lyric().IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, 2);
}

} // namespace
} // namespace canterel::test
