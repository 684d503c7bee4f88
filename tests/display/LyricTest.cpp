#include "display/Lyric.h"

#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "display/LyricWindowPosition.h"
#include "engine/PlaybackState.h"
#include "lyrics/KokReader.h"
#include "lyrics/LyricsModel.h"
#include "platform/text/LeadingNumber.h"
#include "support/ProgramFixture.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace canterel {
namespace {

constexpr qint32 LyricBack = Rgb(10, 200, 30);

// A karaoke window on a plain background colour, with a song "open" through the MIDI flag.
class LyricTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        ClearSongLyrics();
        ResetGraphs();
        WidestLine.clear();
        KokLyrics = false;
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        Theme->SetLyricsBackColor(LyricBack);
        Theme->SetLyricsFitFont(false);
        MidiMode = true;
    }

    Lyric& window(int w = 400, int h = 300) {
        Lyric& lyric = form<Lyric>();
        lyric.show();
        lyric.resize(w, h);
        lyric.ResizeMe();
        return lyric;
    }

    static void syllables(std::initializer_list<double> times) {
        ClearSongLyrics();
        int i = 0;
        for (double t : times)
            Syllables.Append(
                Syllable{QStringLiteral("la la la"), QStringLiteral("la "), t, ++i % 3 == 0});
    }
};

// Rows of the presented picture that hold something other than black.
std::pair<int, int> LitRows(const QImage& image) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        bool lit = false;
        for (int x = 0; x < image.width() && !lit; ++x)
            lit = (image.pixel(x, y) & 0xffffff) != 0;
        if (lit && first < 0) first = y;
        if (lit) last = y;
    }
    return {first, last};
}

TEST_F(LyricTest, ShownFlagFollowsLoadAndUnload) {
    EXPECT_FALSE(LyricWindowShown);
    form<Lyric>();
    EXPECT_TRUE(LyricWindowShown);
    unload<Lyric>();
    EXPECT_FALSE(LyricWindowShown);
}

// The toolkit made the window's backing store only in its first paint after a show or a resize;
// the window has it made at its size at once (its pages mapped there), and the paint that follows
// shows the presented frame in it.
TEST_F(LyricTest, TheBackingStoreIsMadeAtTheWindowsSizeWhenItShowsAndResizes) {
    Lyric& lyric = form<Lyric>();
    lyric.resize(800, 600);
    lyric.show();
    ASSERT_NE(lyric.backingStore(), nullptr);
    EXPECT_EQ(lyric.backingStore()->size(), QSize(800, 600));
    lyric.resize(900, 640);
    EXPECT_EQ(lyric.backingStore()->size(), QSize(900, 640));

    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    const QPaintDevice* device = lyric.backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    const auto& shown = *static_cast<const QImage*>(device);
    EXPECT_EQ(shown.pixel(450, 320) & 0xffffff, WinRgb(LyricBack) & 0xffffff);
    EXPECT_EQ(shown.pixel(899, 600) & 0xffffff, lyric.PresentedImage().pixel(899, 600) & 0xffffff);
}

TEST_F(LyricTest, FramesLeaveTheSkinBarsOutsideFullScreen) {
    Lyric& lyric = window();
    lyric.Rest();
    EXPECT_EQ(LitRows(lyric.PresentedImage()), std::make_pair(20, 282));
    EXPECT_EQ(lyric.PresentedImage().pixel(200, 100) & 0xffffff, WinRgb(LyricBack) & 0xffffff);
    EXPECT_TRUE(lyric.HasSnapshot());

    FullScreen = true;
    lyric.ResizeMe();
    lyric.Rest();
    EXPECT_EQ(LitRows(lyric.PresentedImage()), std::make_pair(0, 299));
}

TEST_F(LyricTest, AHiddenResizeThatBuildsNothingLeavesDrawingClear) {
    Lyric& lyric = window();
    lyric.hide();
    lyric.resize(500, 320);
    lyric.ResizeMe();
    EXPECT_FALSE(lyric.IsDrawing());
    lyric.show();
    EXPECT_EQ(lyric.PresentedImage().pixel(5, 25) & 0xffffff, WinRgb(LyricBack) & 0xffffff);
}

TEST_F(LyricTest, RoundingIsHalfToEven) {
    const std::pair<double, double> table[] = {{5.5, 6}, {6.5, 6},  {2.5, 2},
                                               {3.5, 4}, {-0.5, 0}, {7.49, 7}};
    for (const auto& [value, rounded] : table)
        EXPECT_EQ(platform::RoundHalfEven(value), rounded) << value;
}

TEST_F(LyricTest, LyricTimeTakesTheOffsetAndTheKokLead) {
    syllables({10.1, 11, 12});
    Lyric& lyric = window();
    Theme->SetLyricsOffset(1.5);
    double position = 1.0;
    lyric.IsPlaying(position);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(lyric.ReceivedPosition(), 1.0);

    Theme->SetLyricsOffset(0);
    KokLyrics = true;
    position = 9.94;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, 0);
    position = 9.96;
    lyric.IsPlaying(position);
    EXPECT_NEAR(position, 10.11, 1e-9);
    EXPECT_EQ(CurrentSyllable, 1);
}

TEST_F(LyricTest, ASyllableDueExactlyNowIsTakenOnTheNextTick) {
    syllables({1, 2, 3});
    Lyric& lyric = window();
    double position = 1.5;
    lyric.IsPlaying(position);
    ASSERT_EQ(CurrentSyllable, 1);
    position = 2.0;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, 1);
    position = 2.0001;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, 2);
}

TEST_F(LyricTest, AfterAJumpTheDisplayCatchesUpOneSyllableATick) {
    syllables({1, 2, 3, 4, 5, 6});
    Lyric& lyric = window();
    std::vector<int> seen;
    for (int tick = 0; tick < 7; ++tick) {
        double position = 60;
        lyric.IsPlaying(position);
        seen.push_back(CurrentSyllable);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 6, 6}));
}

TEST_F(LyricTest, ASyllableTimedBeforeTheCurrentOneIsPassedOver) {
    syllables({1, 3, 2, 4});
    Lyric& lyric = window();
    for (double position : {1.5, 3.5, 5.0}) {
        double p = position;
        lyric.IsPlaying(p);
    }
    EXPECT_EQ(CurrentSyllable, 4);
}

// A long lyrics file: `rows` syllables 10 ms apart from 0 s, in lines of eight; row `early`
// (when given) is timed 5 ms before the one above it.
void LongLyrics(int rows, int early = 0) {
    ClearSongLyrics();
    const QString line = QStringLiteral("la la la la la la la la");
    for (int i = 1; i <= rows; ++i)
        Syllables.Append(Syllable{line, QStringLiteral("la "), (i - 1) * 0.01, i % 8 == 0});
    if (early > 1) Syllables.Writable(early).Time = Syllables[early - 1].Time - 0.005;
}

// A tick that finds no syllable due has looked at every row after the current one (the rows need
// not be in time order). While the lyrics, the current syllable and the position stand, or the
// position moves on short of the next row's time, the ticks after it look at no row again: a
// song stopped at its start or paused on a 16 MiB lyrics file walked all of it every 10 ms.
TEST_F(LyricTest, TicksThatFindNothingDueDoNotWalkTheLyricsAgain) {
    constexpr int Rows = 100'000, Middle = 50'000, Ticks = 50;
    struct Case {
        const char* what;
        int current;
        int early;
        double from, step; // the position of the first tick, and how far each tick moves it
    };
    const Case cases[] = {
        {"stopped at the start, the first row at 0 s", 0, 0, 0, 0},
        {"paused after a row timed before the current one", Middle, Middle + 1,
         Middle * 0.01 - 0.005, 0},
        {"playing on towards the next row due", Middle, Middle + 1, Middle * 0.01 - 0.009, 0.0001},
    };
    Lyric& lyric = window();
    for (const Case& c : cases) {
        LongLyrics(Rows, c.early);
        CurrentSyllable = c.current;
        const qint64 before = lyric.SyllablesScanned();
        for (int tick = 0; tick < Ticks; ++tick) {
            double position = c.from + tick * c.step;
            lyric.IsPlaying(position);
        }
        EXPECT_EQ(CurrentSyllable, c.current) << c.what;
        EXPECT_LE(lyric.SyllablesScanned() - before, Rows - c.current) << c.what;
    }

    // The next row is taken in the tick after its time, looking at the rows up to it alone.
    const double due = Syllables[Middle + 2].Time;
    double position = due;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, Middle);
    const qint64 before = lyric.SyllablesScanned();
    position = due + 0.0001;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, Middle + 2);
    EXPECT_LE(lyric.SyllablesScanned() - before, 2);
}

// The editor's tap writes a time into the player's lyrics in place; a tick after a search that
// found nothing takes the row it made due.
TEST_F(LyricTest, ARowTimedInPlaceAfterAFruitlessTickIsTaken) {
    constexpr int Rows = 1000, Middle = 500;
    LongLyrics(Rows, Middle + 1);
    Lyric& lyric = window();
    CurrentSyllable = Middle;
    const double position = Middle * 0.01 - 0.005;
    for (int tick = 0; tick < 3; ++tick) {
        double p = position;
        lyric.IsPlaying(p);
    }
    ASSERT_EQ(CurrentSyllable, Middle);

    EditSyllables = Syllables;
    Syllable tapped = Syllables[Middle + 7];
    tapped.Time = position - 0.001;
    EditSyllables.SetBoth(Syllables, Middle + 7, tapped);
    ASSERT_TRUE(EditSyllables.SharesWith(Syllables)) << "written in place";
    double p = position;
    lyric.IsPlaying(p);
    EXPECT_EQ(CurrentSyllable, Middle + 7);
}

// A KOK file that opens with a time times the blank first entry; a resync before that time (an
// import into the editor, a seek) stays on it instead of reaching before it.
TEST_F(LyricTest, AResyncBeforeATimedFirstEntryStaysOnIt) {
    ClearSongLyrics();
    ReadKokText(u"12,5000;Hel;13,0000;lo;14,0000;", Syllables);
    ASSERT_EQ(Syllables[0].Time, 12.5);
    Lyric& lyric = window();
    CurrentSyllable = 2;
    lyric.GetLastPos();
    EXPECT_EQ(CurrentSyllable, 0);
}

TEST_F(LyricTest, WithoutASongNoSyllableBecomesCurrent) {
    syllables({1, 2});
    Lyric& lyric = window();
    MidiMode = false;
    double position = 5;
    lyric.IsPlaying(position);
    EXPECT_EQ(CurrentSyllable, 0);
}

TEST_F(LyricTest, LastTimerStartsOnceAndClearsTheLyricsWhenItFires) {
    syllables({1});
    Lyric& lyric = window();
    auto* timer = lyric.findChild<QTimer*>(QStringLiteral("LastTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 6000);
    EXPECT_TRUE(timer->isSingleShot());
    double position = 2;
    lyric.IsPlaying(position); // the last syllable
    position = 2.1;
    lyric.IsPlaying(position); // at the end: the timer starts
    ASSERT_TRUE(lyric.LastTimerActive());

    timer->setInterval(60);
    timer->start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30) {
        double p = 3;
        lyric.IsPlaying(p); // every tick at the end keeps it running, without restarting it
        QCoreApplication::processEvents();
    }
    EXPECT_LE(timer->remainingTime(), 35);
    while (lyric.LastTimerActive() && clock.elapsed() < 2000)
        QCoreApplication::processEvents();
    EXPECT_FALSE(lyric.LastTimerActive());
    EXPECT_EQ(lyric.PresentedImage().pixel(10, 100) & 0xffffff, WinRgb(LyricBack) & 0xffffff);
}

TEST_F(LyricTest, ChangeLyricsShowsAPictureTimedAtZeroAtOnce) {
    Pictures.Append(KaraokePicture{QStringLiteral("/no/such/picture.jpg"), 0, {}, {}, 1});
    PictureTimeline.Append(PictureTimelineEntry{0, 1});
    CurrentSyllable = 9;
    Lyric& lyric = window();
    lyric.ChangeLyrics();
    EXPECT_EQ(CurrentSyllable, 0);
    EXPECT_EQ(lyric.ShownPicture(), 0);
    EXPECT_FALSE(lyric.HasNextPicture()); // the file is missing: nothing waits
    EXPECT_FALSE(lyric.HasSnapshot());
}

TEST_F(LyricTest, ColoursAreTheSongsElseThePreferences) {
    Theme->SetLyricsHighlightColor(0x123456);
    Graphs.ForeColor = 255;
    Graphs.OutlineColor2 = 0;
    Graphs.Alignment = 2;
    Lyric& lyric = window();
    lyric.UpdateColors();
    EXPECT_EQ(lyric.Colors().Text, 255);
    EXPECT_EQ(lyric.Colors().Highlight, 0x123456);
    EXPECT_EQ(lyric.Colors().Outline[1], 0);
    EXPECT_EQ(lyric.Colors().Outline[0], Theme->LyricsOutlineColor1());
    EXPECT_EQ(lyric.Colors().Alignment, 2);
}

TEST(LyricWindowPosition, PlacesTheWindowFromTheStoredValue) {
    const QRect desk(0, 0, 1920 * 15, 1080 * 15);
    struct Case {
        QString stored;
        bool firstRun;
        TwipBounds expected;
    };
    const Case cases[] = {
        // first run: just left of the player, whatever is stored
        {QString(), true, {9000 - 5640, 600, 5640, 4800}},
        {QStringLiteral("100,200,6000,5000"), true, {9000 - 5640, 600, 6000, 5000}},
        {QStringLiteral("1500,300,5640,4800"), false, {1500, 300, 5640, 4800}},
        // negative corner to 0, a narrow width to the printed caption
        {QStringLiteral("-300,-15,1800,4000"), false, {0, 0, 1234, 4000}},
        // fewer parts keep the defaults; a non-number is 0
        {QStringLiteral("700"), false, {700, 0, 5640, 4800}},
        {QStringLiteral("x,50,,"), false, {0, 50, 5640, 4800}},
        // beyond 16 bits: taken as 32-bit numbers and kept on the desktop
        {QStringLiteral("40000,20000,99999,70000"),
         false,
         {1920 * 15 - 5100, 20000, 1920 * 15, 1080 * 15}},
    };
    for (const Case& c : cases) {
        LyricPlacement placement;
        placement.stored = c.stored;
        placement.firstRun = c.firstRun;
        placement.playerLeft = 9000;
        placement.playerTop = 600;
        placement.defaultHeight = 4800;
        int measured = 0; // the font is measured only for a width too narrow to keep
        placement.printedWidth = [&measured] { return ++measured, 1234; };
        placement.desktop = desk;
        EXPECT_EQ(LyricWindowPosition(placement), c.expected) << c.stored.toStdString();
        EXPECT_EQ(measured, c.expected.Width == 1234 ? 1 : 0) << c.stored.toStdString();
    }
    EXPECT_EQ(LyricWindowPositionText({1, 2, 3, 4}), "1,2,3,4");
}

// On a screen too small for the group as the middle puts it (960x540), the first run's window
// stands on the work area, as near the player's left as it can, not below the screen's bottom.
TEST(LyricWindowPosition, AFirstRunKeepsTheWindowOnTheWorkArea) {
    const QRect area(0, 0, 960 * 15, 540 * 15);
    const struct {
        const char* what;
        qint32 playerLeft, playerTop;
        TwipBounds expected;
    } cases[] = {
        {"on the area", 491 * 15, 190 * 15, {115 * 15, 190 * 15, 5640, 350 * 15}},
        {"below its bottom", 491 * 15, 195 * 15, {115 * 15, 190 * 15, 5640, 350 * 15}},
        {"past its left", 200 * 15, 0, {0, 0, 5640, 350 * 15}},
    };
    for (const auto& c : cases) {
        LyricPlacement placement;
        placement.firstRun = true;
        placement.playerLeft = c.playerLeft;
        placement.playerTop = c.playerTop;
        placement.defaultHeight = 350 * 15;
        placement.desktop = area;
        placement.workArea = area;
        EXPECT_EQ(LyricWindowPosition(placement), c.expected) << c.what;
    }
}

} // namespace
} // namespace canterel
