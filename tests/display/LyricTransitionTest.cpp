// The karaoke window's picture transitions: played frame by frame from the event loop, shown at
// once where there is nothing to animate, and cancelled by what rebuilds the window.
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "support/ProgramFixture.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

constexpr QRgb Red = 0xffff0000;

using test::WaitFor;

// Each test starts from a plain blue window and a solid red picture on disk, so one pixel is
// enough to tell the old background from the new picture.
class LyricTransitionTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be checked here before the setup goes on.
        if (HasFatalFailure()) return;
        ClearSongLyrics();
        ResetGraphs();
        Theme->SetLyricsPicPath(QStringLiteral("empty"));
        Theme->SetLyricsPicture(QImage());
        // Theme colours keep red in the lowest byte, the reverse of QRgb, so this value does not
        // equal the picture's Red.
        Theme->SetLyricsBackColor(0xff0000); // blue
        Theme->SetLyricsFitFont(false);
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Red);
        picture_ = dir_.filePath("red.png");
        ASSERT_TRUE(red.save(picture_));
        // PlayTransition animates in this state; the third row of the nothing-to-animate test
        // changes it and gets the picture at once.
        PlayState = StatePlaying;
    }

    // Brings the window up to the point just before a transition: the picture is chosen, but the
    // caller still has to call PlayTransition. The size is set first because a resize cancels a
    // running transition. No timeline entry is added, as these tests do without IsPlaying.
    Lyric& window(const QString& effect, qint32 time = 5) {
        Pictures.Append(KaraokePicture{picture_, time, effect, QStringLiteral("Left"), 10});
        Lyric& lyric = form<Lyric>();
        lyric.show();
        lyric.resize(400, 300);
        lyric.ResizeMe();
        lyric.ChangeLyrics();
        lyric.ChangePic(1);
        return lyric;
    }
    static QRgb Middle(const Lyric& lyric) {
        const Lyric::Surface& bg = lyric.Background();
        return bg.image().pixel(bg.width() / 2, bg.height() / 2);
    }

    QString picture_;
};

TEST_F(LyricTransitionTest, PlaysFrameByFrameThenShowsTheNewPicture) {
    Lyric& lyric = window(QStringLiteral("Wipe Side"));
    const QRgb before = Middle(lyric);
    // Without this difference the final check for Red could pass with no transition at all.
    ASSERT_NE(before, Red);
    lyric.PlayTransition(1);
    // Nothing is drawn inside the call: the frames come from the event loop.
    EXPECT_TRUE(lyric.TransitionActive());
    EXPECT_EQ(Middle(lyric), before);
    ASSERT_TRUE(WaitFor([&] { return !lyric.TransitionActive(); }));
    EXPECT_EQ(Middle(lyric), Red);
    // The corner as well as the middle shows that the picture fills the background.
    EXPECT_EQ(lyric.Background().image().pixel(0, 0), Red);
}

TEST_F(LyricTransitionTest, NothingToAnimateShowsThePictureAtOnce) {
    // Each row takes away one condition for animating: an effect name, a time above zero, the
    // playing state.
    for (const auto& [effect, time, state] :
         {std::tuple{QString(), 5, StatePlaying}, std::tuple{QStringLiteral("Wipe Side"), 0, StatePlaying},
          std::tuple{QStringLiteral("Wipe Side"), 5, qint16(2)}}) {
        // The helper appends its picture but asks for number 1, so a row meets its own effect and
        // time only if the list starts empty.
        ClearSongLyrics();
        PlayState = state;
        Lyric& lyric = window(effect, time);
        lyric.PlayTransition(1);
        EXPECT_FALSE(lyric.TransitionActive()) << qPrintable(effect) << " " << time;
        EXPECT_EQ(Middle(lyric), Red) << qPrintable(effect) << " " << time;
        // The next row needs a new window; this one's background is already red and would satisfy
        // the check.
        unload<Lyric>();
    }
}

// Two pictures due in one tick: the first starts its transition, and the second waits for the
// first tick after that transition has ended.
TEST_F(LyricTransitionTest, TwoPicturesDueInOneTickChangeOneAfterTheOther) {
    QImage green(64, 48, QImage::Format_RGB32);
    green.fill(0xff00ff00);
    const QString second = dir_.filePath("green.png");
    ASSERT_TRUE(green.save(second));
    Pictures.Append(KaraokePicture{picture_, 1, QStringLiteral("Wipe Side"), QStringLiteral("Left"), 10});
    Pictures.Append(KaraokePicture{second, 2, QStringLiteral("Wipe Side"), QStringLiteral("Left"), 10});
    PictureTimeline.Append(PictureTimelineEntry{1, 1});
    PictureTimeline.Append(PictureTimelineEntry{2, 2});
    Lyric& lyric = form<Lyric>();
    lyric.show();
    lyric.resize(400, 300);
    lyric.ResizeMe();
    lyric.ChangeLyrics();
    // Position 5 is past both times, 1 and 2, so both pictures are due from the first tick.
    // IsPlaying can change its argument, hence a fresh variable each time.
    const auto tick = [&] {
        double position = 5;
        lyric.IsPlaying(position);
    };
    tick();
    EXPECT_EQ(lyric.ShownPicture(), 1);
    ASSERT_TRUE(lyric.TransitionActive());
    tick();
    EXPECT_EQ(lyric.ShownPicture(), 1) << "no second transition while one runs";
    ASSERT_TRUE(WaitFor([&] { return !lyric.TransitionActive(); }));
    EXPECT_EQ(Middle(lyric), Red);
    tick();
    EXPECT_EQ(lyric.ShownPicture(), 2);
    ASSERT_TRUE(WaitFor([&] { return !lyric.TransitionActive(); }));
    EXPECT_EQ(Middle(lyric), 0xff00ff00);
}

// Effect names are matched by case. Unlike an empty name, which shows the picture at once, an
// unmatched one ends with the old background still in place.
TEST_F(LyricTransitionTest, AWrongCaseNameKeepsTheOldPicture) {
    Lyric& lyric = window(QStringLiteral("wipe side"));
    const QRgb before = Middle(lyric);
    lyric.PlayTransition(1);
    ASSERT_TRUE(WaitFor([&] { return !lyric.TransitionActive(); }));
    EXPECT_EQ(Middle(lyric), before);
}

TEST_F(LyricTransitionTest, ResizeAndNewLyricsCancelARunningTransition) {
    Lyric& lyric = window(QStringLiteral("Slide Side"));
    lyric.PlayTransition(1);
    ASSERT_TRUE(lyric.TransitionActive());
    lyric.resize(420, 310);
    EXPECT_FALSE(lyric.TransitionActive());
    // The cancelled run is over, so the picture is chosen again to give ClearNewLyrics a running
    // transition to stop.
    lyric.ChangePic(1);
    lyric.PlayTransition(1);
    ASSERT_TRUE(lyric.TransitionActive());
    lyric.ClearNewLyrics();
    EXPECT_FALSE(lyric.TransitionActive());
    // An unload during a transition leaves nothing behind.
    lyric.ChangePic(1);
    lyric.PlayTransition(1);
    // The condition is never true, so this just runs the event loop for a while and lets the
    // transition get under way; the same wait after the unload gives any leftover frame event its
    // chance to fire.
    WaitFor([&] { return false; }, 30);
    unload<Lyric>();
    WaitFor([&] { return false; }, 30);
}

} // namespace
} // namespace canterel
