// The lyric lines on screen: which lines stand in which row, the highlight, the outline and the
// ball, probed in the presented picture with a font that is the same on every machine.
#include "display/FullScreen.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/WidestLine.h"
#include "settings/ThemeClass.h"
#include "support/ProgramFixture.h"
#include "support/ThreadFaults.h"
#include "ui/Forms.h"

#include <QFontDatabase>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sys/prctl.h>

namespace canterel {
namespace {

using test::ThreadFaults;

constexpr qint32 PaintingBack = Rgb(0, 0, 0);
constexpr qint32 Text = Rgb(255, 0, 0);
constexpr qint32 Highlight = Rgb(0, 255, 0);
constexpr qint32 BallColour = Rgb(0, 0, 255);

QRgb Pixel(const Lyric& window, int x, int y) {
    return window.PresentedImage().pixel(x, y) & 0xffffff;
}

QRgb Rgb32(qint32 colour) {
    return WinRgb(colour) & 0xffffff;
}

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

class LyricPaintingTest : public test::ProgramFixture {
protected:
    static void SetUpTestSuite() {
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }

    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        Theme->SetLyricsFont(QStringLiteral("DejaVu Sans"));
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(PaintingBack);
        Theme->SetLyricsColor(Text);
        Theme->SetLyricsHighlightColor(Highlight);
        Theme->SetLyricsBallColor(BallColour);
        Theme->SetLyricsFitFont(false);
        Theme->SetLyricsOutlineWidth(0);
        Theme->SetLyricsMode(false);
        Theme->SetLyricsAlignment(1); // the strip 8 pixels below the top bar
        MidiMode = true;
        CurrentPosition = 1000;
    }

    Lyric& window(int mode, int w = 640, int h = 400) {
        Theme->SetDisplayMode(qint16(mode));
        Lyric& lyric = form<Lyric>();
        lyric.show();
        lyric.resize(w, h);
        lyric.ResizeMe();
        return lyric;
    }

    // Lines of two syllables "<name>1 " and "<name>2", one a second.
    static void lines(const QStringList& names) {
        ClearSongLyrics();
        double t = 1;
        for (const QString& name : names) {
            const QString first = name + QStringLiteral("1 "), second = name + QStringLiteral("2");
            Syllables.Append(Syllable{first + second, first, t++, false});
            Syllables.Append(Syllable{first + second, second, t++, true});
        }
    }

    static std::vector<QString> rows(const Lyric& lyric) {
        const LyricLines& l = lyric.Lines();
        return {l.FirstLine, l.SecondLine, l.ThirdLine};
    }
};

TEST_F(LyricPaintingTest, ThreeLinesRollThroughTheirRows) {
    lines({"A", "B", "C", "D"});
    Lyric& lyric = window(3);
    const QString a = "A1 A2", b = "B1 B2", c = "C1 C2", d = "D1 D2";
    struct Step {
        int syllable;
        int slot;
        std::vector<QString> rows;
        int linesLeft;
    };
    const Step steps[] = {
        {1, 0, {a, b, c}, 0}, {2, 0, {a, b, c}, 0},   {3, 1, {a, b, c}, 3},
        {5, 2, {d, b, c}, 2}, {7, 0, {d, "", ""}, 1}, {8, 0, {d, "", ""}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.syllable);
        lyric.PaintProgress(step.syllable, false);
        EXPECT_EQ(lyric.Lines().ThreeLineSlot, step.slot);
        EXPECT_EQ(rows(lyric), step.rows);
        EXPECT_EQ(lyric.Lines().LinesLeft, step.linesLeft);
    }
    EXPECT_TRUE(lyric.LastTimerActive());
    EXPECT_EQ(lyric.Lines().CurrentLine, d);
    EXPECT_EQ(lyric.Lines().SungPart, "D1 D2");
}

TEST_F(LyricPaintingTest, AResyncKeepsTheRowEvenAtALineStart) {
    lines({"A", "B", "C", "D"});
    Lyric& lyric = window(3);
    lyric.PaintProgress(1, false);
    lyric.PaintProgress(3, true);
    EXPECT_EQ(lyric.Lines().ThreeLineSlot, 0);
    lyric.PaintProgress(5, false);
    EXPECT_EQ(lyric.Lines().ThreeLineSlot, 1);
}

TEST_F(LyricPaintingTest, SeparatedLinesSwapRowsButNotForARepeatedLine) {
    lines({"A", "A", "B"});
    Lyric& lyric = window(2);
    const bool start = lyric.Lines().CurrentOnTop;
    lyric.PaintProgress(1, false);
    EXPECT_EQ(lyric.Lines().CurrentOnTop, !start);
    lyric.PaintProgress(2, false);
    lyric.PaintProgress(3, false); // the same text again: the rows stay
    EXPECT_EQ(lyric.Lines().CurrentOnTop, !start);
    lyric.PaintProgress(5, false);
    EXPECT_EQ(lyric.Lines().CurrentOnTop, start);
}

// The sung part is in the highlight colour, the rest of the line in the text colour.
TEST_F(LyricPaintingTest, TheSungPartIsHighlighted) {
    lines({"WWWW"});
    Lyric& lyric = window(1);
    lyric.PaintProgress(1, false);
    const int top = 20 + 8 + 4; // top bar, gap, text offset
    const int x = Round(std::floor(320 - (Lyric::TextWidth("WWWW1 WWWW2") + 9) / 2.0)) + 4;
    const int sungWidth = Lyric::TextWidth("WWWW1 ");
    std::set<QRgb> sung, rest;
    for (int y = top; y < top + Lyric::TextHeight(); ++y) {
        for (int dx = 1; dx < sungWidth - 1; ++dx)
            sung.insert(Pixel(lyric, x + dx, y));
        for (int dx = sungWidth + 1; dx < Lyric::TextWidth("WWWW1 WWWW2") - 1; ++dx)
            rest.insert(Pixel(lyric, x + dx, y));
    }
    EXPECT_TRUE(sung.count(Rgb32(Highlight)));
    EXPECT_FALSE(sung.count(Rgb32(Text)));
    EXPECT_TRUE(rest.count(Rgb32(Text)));
    EXPECT_FALSE(rest.count(Rgb32(Highlight)));
}

TEST_F(LyricPaintingTest, TheBallStandsWhereEachModeDrawsIt) {
    lines({"A", "B"});
    struct Case {
        int mode;
        bool linesMode;
        int alignment;
    };
    for (const Case c : {Case{0, false, 1}, Case{0, true, 1}, Case{1, false, 0}, Case{3, false, 1},
                         Case{3, true, 1}}) {
        SCOPED_TRACE(c.mode * 10 + c.linesMode);
        Theme->SetLyricsShowBall(true);
        Theme->SetLyricsMode(c.linesMode);
        Theme->SetLyricsAlignment(qint16(c.alignment));
        Lyric& lyric = window(c.mode);
        lyric.PaintProgress(2, false); // "A2" of "A1 A2" is current
        // Measured with the font the window has loaded, not whatever an earlier window left.
        const int f = Lyric::TextHeight();
        const int h = Lyric::LineHeight();
        const QString line = "A1 A2";
        int cx = 0, cy = 0;
        if (c.mode == 0) {
            const int x = Round(std::floor(320 - (Lyric::TextWidth(line) + 9) / 2.0));
            cx = Round(x + 3 + Lyric::TextWidth(line) - Lyric::TextWidth("A2") + f / 4.0);
            cy = 28 + Round(f / 4.0);
        } else if (c.mode == 1) {
            const int x = Round(std::floor(320 - (Lyric::TextWidth(line) + 9) / 2.0));
            cx = Round(x + 3 + Lyric::TextWidth(line) - Lyric::TextWidth("A2") + f / 4.0);
            const int stripTop = Round(400 / 2.0 - h);
            cy = stripTop - Round(f / 3.0) + Round(f / 6.0 + 1);
        } else {
            const int x = Round(320 - (Lyric::TextWidth(line) + 9) / 2.0);
            cx = Round(x - f / 2.0);
            cy = 28 + Round(f / 2.0 + 3);
        }
        EXPECT_EQ(Pixel(lyric, cx, cy), Rgb32(BallColour));
        unload<Lyric>();
    }
}

TEST_F(LyricPaintingTest, NoBallInTheTwoLineModesWhenWholeLinesAreSung) {
    lines({"A", "B"});
    Theme->SetLyricsMode(true);
    for (int mode : {1, 2}) {
        Theme->SetLyricsShowBall(true);
        Lyric& withBall = window(mode);
        withBall.PaintProgress(2, false);
        const QImage shown = withBall.PresentedImage();
        unload<Lyric>();
        Theme->SetLyricsShowBall(false);
        Lyric& without = window(mode);
        without.PaintProgress(2, false);
        EXPECT_EQ(shown, without.PresentedImage()) << mode;
        unload<Lyric>();
    }
}

TEST_F(LyricPaintingTest, OutlineStampsPerWidth) {
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0},  {1, 9}, {2, 25},
                                         {3, 49}, {4, 81}, {5, 1}, {12, 1}};
    for (const auto& [width, stamps] : table)
        EXPECT_EQ(OutlineOffsets(width).stamps(), stamps) << width;
    EXPECT_EQ(OutlineOffsets(4).first, 0);
    EXPECT_EQ(OutlineOffsets(1).first, 3);
}

// With the text in the key colour only the outline shows: a line wider than the window has no
// outline left of x = 8, and nothing reaches past the strip.
TEST_F(LyricPaintingTest, OutlineStampsStartNoFurtherLeftThanEight) {
    Theme->SetLyricsOutlineWidth(4);
    Theme->SetLyricsOutlineColor1(Rgb(255, 255, 0));
    Theme->SetLyricsColor(TextColorKey);
    Theme->SetLyricsHighlightColor(TextColorKey);
    const QString wide = QString(60, QLatin1Char('W'));
    ClearSongLyrics();
    Syllables.Append(Syllable{wide, wide, 1, true});
    Lyric& lyric = window(0, 400, 300);
    lyric.PaintProgress(1, false);
    bool leftOfEight = false, fromEight = false;
    for (int y = 20; y < 283; ++y) {
        for (int x = 0; x < 8; ++x)
            leftOfEight |= Pixel(lyric, x, y) == 0xffff00u;
        fromEight |= Pixel(lyric, 8, y) == 0xffff00u || Pixel(lyric, 9, y) == 0xffff00u;
    }
    EXPECT_FALSE(leftOfEight);
    EXPECT_TRUE(fromEight);
}

// The last frame kept for repainting the window is the frame on screen, from syllable to
// syllable, in every mode, over a picture, after the strip moved and after the background
// changed under the lines.
TEST_F(LyricPaintingTest, TheKeptFrameIsTheFrameOnScreen) {
    Theme->SetLyricsOutlineWidth(2);
    Theme->SetLyricsShowBall(true);
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    Theme->SetLyricsPicture(picture);
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        lines({"Ab", "Cd", "Ef", "Gh"});
        Lyric& lyric = window(mode);
        lyric.SetPicture();
        lyric.SetBackground(true, false);
        for (int syllable = 1; syllable <= 8; ++syllable) {
            SCOPED_TRACE(syllable);
            if (syllable == 3) { // the strip moves to the bottom over the bare background
                Theme->SetLyricsAlignment(2);
                lyric.Restore();
            }
            if (syllable == 5) lyric.SetBackground(true, false);
            lyric.PaintProgress(syllable, false);
            const QImage painted = lyric.PresentedImage();
            lyric.Form_Paint();
            ASSERT_EQ(lyric.PresentedImage(), painted);
            // A frame composed over the background, as a transition's frames are.
            lyric.Rest();
            const QImage composed = lyric.PresentedImage();
            lyric.Restore();
            lyric.Form_Paint();
            ASSERT_EQ(lyric.PresentedImage(), composed);
        }
        unload<Lyric>();
        Theme->SetLyricsAlignment(1);
    }
}

// The font shrinks while a song plays when another line becomes the widest (a row edited in the
// editor) and the font is fitted to it: the next strip is lower than the last. What the last one
// drew where the new one does not reach, the descenders of its bottom row, goes with it, in every
// display mode and wherever the strip stands.
TEST_F(LyricPaintingTest, AStripLowerThanTheLastLeavesNothingOfItBehind) {
    Theme->SetLyricsFitFont(true);
    for (const int alignment : {0, 1, 2}) {
        for (const int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", alignment " << alignment);
            Theme->SetLyricsAlignment(qint16(alignment));
            lines({"golden gg", "going gig", "gap gag", "gig go"});
            WidestLine = Syllables[1].LineText;
            Lyric& lyric = window(mode);
            lyric.FitLyrics();
            lyric.PaintProgress(1, false);
            const int tall = lyric.LineHeight();
            WidestLine = QStringLiteral("a line far wider than any line sung, which the font fits");
            lyric.FitLyrics();
            ASSERT_LT(lyric.LineHeight(), tall - 4) << "the font shrank";
            lyric.PaintProgress(3, false);
            const QImage painted = lyric.PresentedImage();
            lyric.Form_Paint(); // the frame composed whole: the background and the new strip
            EXPECT_EQ(lyric.PresentedImage(), painted);
            unload<Lyric>();
        }
    }
    WidestLine.clear();
}

// A full-HD strip's surfaces (the background under it, the spares of both, the scratch its lines
// are rendered on) are made ahead, their pages touched on a worker, a while after the strip's
// size is known: the first syllables sung at that size touch no fresh memory on the window's
// thread (without them some 1200 pages first touched, with them some 130 under the sanitizer).
TEST_F(LyricPaintingTest, TheFirstSyllablesFindTheirStripsSurfacesMadeAhead) {
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); // ordinary pages: each one first touched is a fault
    lines({"Ab", "Cd", "Ef"});
    Lyric& lyric = window(3, 1920, 1080);
    double position = 0.5; // before the first syllable
    lyric.IsPlaying(position);
    QTest::qWait(1200);
    const long before = ThreadFaults();
    lyric.PaintProgress(1, false);
    lyric.PaintProgress(2, false);
    lyric.PaintProgress(3, false);
    const long faults = ThreadFaults() - before;
    prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    EXPECT_LT(faults, 400);
}

TEST_F(LyricPaintingTest, AnAlignmentOutsideTheThreeIsDrawnCentred) {
    lines({"A", "B"});
    Graphs.Alignment = 7;
    Lyric& odd = window(3);
    odd.PaintProgress(1, false);
    const QImage shown = odd.PresentedImage();
    unload<Lyric>();
    Graphs.Alignment = 0;
    Lyric& centred = window(3);
    centred.PaintProgress(1, false);
    EXPECT_EQ(shown, centred.PresentedImage());
}

// Syllables of one letter, one every 5 ms, in lines of 50 to 100,000 of them, sung one a clock
// tick: each tick looks at its own syllable, not at the rest of its line or of the song; the rows
// are drawn again, and a line laid out, only when a new line comes; so a tick costs the same
// however long its line.
TEST_F(LyricPaintingTest, ATickCostsTheSameHoweverLongItsLine) {
    constexpr int Ticks = 200;
    Theme->SetLyricsShowBall(true);
    Theme->SetLyricsOutlineWidth(2);
    for (const int mode : {1, 3}) {
        for (const int length : {50, 1000, 100000}) {
            SCOPED_TRACE(mode * 1000000 + length);
            ClearSongLyrics();
            const QString line(length, QLatin1Char('a'));
            for (int i = 1; i <= (Ticks / length + 3) * length; ++i)
                Syllables.Append(
                    Syllable{line, QStringLiteral("a"), 1 + i * 0.005, i % length == 0});
            Lyric& lyric = window(mode);
            lyric.ChangeLyrics();
            const auto tick = [&](int syllable) {
                double position = Syllables[syllable].Time + 0.001;
                lyric.IsPlaying(position);
            };
            tick(1);
            ASSERT_EQ(CurrentSyllable, 1);
            const qint64 visited = lyric.SyllablesVisited();
            const int strips = lyric.StripsDrawn(), laidOut = lyric.LinesLaidOut();
            for (int i = 2; i <= Ticks + 1; ++i)
                tick(i);
            ASSERT_EQ(CurrentSyllable, Ticks + 1);
            const int newLines = Ticks / length;
            EXPECT_LE(lyric.SyllablesVisited() - visited, 2 * Ticks + newLines * 3 * length);
            EXPECT_LE(lyric.StripsDrawn() - strips, newLines);
            EXPECT_LE(lyric.LinesLaidOut() - laidOut, 2 * newLines);
            EXPECT_EQ(lyric.Lines().SungPart.size(), (Ticks + 1 - 1) % length + 1);
            unload<Lyric>();
        }
    }
}

TEST_F(LyricPaintingTest, RepaintDrawsTheSameLinesAgain) {
    lines({"A", "B", "C"});
    CurrentPosition = 3.5;
    Lyric& lyric = window(3);
    lyric.PaintProgress(3, false);
    const QImage painted = lyric.PresentedImage();
    lyric.ResizeMe(); // rebuilds the background and repaints the lines
    const QImage repainted = lyric.PresentedImage();
    // Same rows in the same colours: inside the glyphs (away from their smoothed edges) the
    // highlight and the text colour stand where they stood.
    const auto inside = [&](int x, int y) {
        const QRgb c = painted.pixel(x, y);
        return painted.pixel(x - 1, y) == c && painted.pixel(x + 1, y) == c &&
               painted.pixel(x, y - 1) == c && painted.pixel(x, y + 1) == c;
    };
    for (int y = 21; y < 382; ++y) {
        for (int x = 1; x < 639; ++x) {
            if (!inside(x, y)) continue;
            const QRgb was = painted.pixel(x, y) & 0xffffff, now = repainted.pixel(x, y) & 0xffffff;
            if (was == Rgb32(Highlight) || was == Rgb32(Text)) {
                ASSERT_EQ(now, was) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace canterel
