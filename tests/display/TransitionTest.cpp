#include "display/Transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace canterel {
namespace {

// A picture whose every pixel says where it comes from: x and y, and whether it is the new one.
QImage Tagged(int width, int height, bool isNew) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (isNew ? 0x80 : 0) | ((x >> 8) & 7) << 3 | ((y >> 8) & 7));
    }
    return image;
}
bool IsNew(QRgb pixel) { return qBlue(pixel) & 0x80; }
QPoint Origin(QRgb pixel) {
    return {qRed(pixel) | ((qBlue(pixel) >> 3) & 7) << 8, qGreen(pixel) | (qBlue(pixel) & 7) << 8};
}

// The karaoke window's drawing area with an old picture on show, playing into it.
struct WindowRun {
    Surface background;
    std::optional<Transition> transition;
    int frames = 0;

    WindowRun(const QString& effect, const QString& detail, int speed, int w = 640, int h = 443)
        : background(Tagged(w, h, false)) {
        transition = PrepareTransition({0, 0, w, h}, Surface(Tagged(w, h, true)), background,
                                       effect, detail, speed);
    }
    bool HasFrames() const { return transition && transition->plan; }
    // Draws up to `count` frames; false once the effect has ended.
    bool Run(int count = 1'000'000) {
        while (HasFrames() && count-- > 0) {
            ++frames;
            if (!transition->plan().more) return false;
        }
        return HasFrames();
    }
    double NewShare() const {
        const QImage& image = background.image();
        qint64 fresh = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                fresh += IsNew(line[x]);
        }
        return double(fresh) / (qint64(image.width()) * image.height());
    }
    // Every pixel is the new picture's own pixel of the same place, or within `slack` pixels of
    // it where a last frame stretches what it overshot.
    bool NewInPlace(int slack = 0) const {
        const QImage& image = background.image();
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QPoint off = Origin(line[x]) - QPoint(x, y);
                if (!IsNew(line[x]) || std::abs(off.x()) > slack || std::abs(off.y()) > slack)
                    return false;
            }
        }
        return true;
    }
};

int PreviewFrames(const QString& effect, const QString& detail, int speed = 5) {
    Surface box(PreviewWidth, PreviewHeight);
    Transition t = PreparePreview(effect, detail, Tagged(112, 80, false), Tagged(112, 80, true),
                                  box, speed);
    int frames = 0;
    while (t.plan && frames < 100'000) {
        ++frames;
        if (!t.plan().more) break;
    }
    return frames;
}

TEST(TransitionStepTest, FollowsAreaAndSpeed) {
    struct Case { int w, h, speed; double step; float x, y; };
    for (const Case& c : {Case{640, 443, 5, 2.0251, 2.0251f, 1.4018f},
                          Case{640, 443, 1, 0.4050, 0.4050f, 0.2804f},
                          Case{640, 443, 10, 4.0503, 4.0503f, 2.8036f},
                          Case{100, 100, 1, 0.0143, 0.0143f, 0.0143f},
                          Case{443, 640, 10, 4.0503, 2.8036f, 4.0503f}}) {
        const TransitionSteps s = ComputeSteps(c.w, c.h, c.speed);
        EXPECT_NEAR(s.Step, c.step, 5e-5) << c.w << "x" << c.h << " speed " << c.speed;
        EXPECT_NEAR(s.StepX, c.x, 5e-5);
        EXPECT_NEAR(s.StepY, c.y, 5e-5);
    }
    const TransitionSteps square = ComputeSteps(300, 300, 7);
    EXPECT_EQ(square.StepX, square.StepY);
    EXPECT_EQ(square.StepX, static_cast<float>(square.Step));
}

TEST(TransitionTest, NamesMatchExactly) {
    EXPECT_TRUE(WindowRun("Slide Bar", "Horizontal1", 5).HasFrames());
    for (const char* name : {"slide bar", "Slide bar", "SlideBar", "Slide Bar ", ""})
        EXPECT_FALSE(WindowRun(name, "Horizontal1", 5).HasFrames()) << name;
    EXPECT_FALSE(WindowRun("Wipe Side", "left", 5).HasFrames());
    EXPECT_EQ(PreviewFrames("wipe side", "Left"), 0);
}

TEST(TransitionTest, EmptyAreaOrNoStepSkipsTheEffect) {
    Surface background(10, 10);
    const Surface next(QImage(20, 20, QImage::Format_RGB32));
    EXPECT_FALSE(PrepareTransition({0, 0, 0, 0}, next, background, "Slide Bar", "Horizontal1", 5));
    EXPECT_FALSE(PrepareTransition({0, 0, 10, 0}, next, background, "Slide Bar", "Horizontal1", 5));
    EXPECT_FALSE(PrepareTransition({0, 0, 10, 10}, next, background, "Slide Bar", "Horizontal1", 0));
    EXPECT_FALSE(PrepareTransition({0, 0, 10, 10}, next, background, "Slide Bar", "Horizontal1", -3));
    EXPECT_TRUE(PrepareTransition({0, 0, 10, 10}, next, background, "Slide Bar", "Horizontal1", 1));
}

// A window keeps the surfaces a transition composes in for the next one: they are used again,
// whatever they held, and every frame comes out as in new ones; a new picture already of the
// area's size is shown as it is, not copied.
TEST(TransitionTest, KeptSurfacesAreUsedAgainAndDrawTheSameFrames) {
    constexpr int w = 320, h = 200;
    const Surface next(Tagged(w, h, true));
    for (const auto& [effect, detail] :
         {std::pair{"Slide Cross", "Outside"}, std::pair{"Custom Checkboard", "Left"},
          std::pair{"Stretch Box", "Inside"}, std::pair{"Wipe Blinds", "Vertical"}}) {
        SCOPED_TRACE(effect);
        Surface fresh(Tagged(w, h, false)), kept(Tagged(w, h, false));
        TransitionScratch scratch{Surface(Tagged(w, h, true)), Surface(Tagged(w, h, true))};
        const uchar* from = scratch.From.image().constBits();
        const uchar* work = scratch.Work.image().constBits();
        auto one = PrepareTransition({0, 0, w, h}, next, fresh, effect, detail, 10);
        auto other = PrepareTransition({0, 0, w, h}, next, kept, effect, detail, 10, std::move(scratch));
        ASSERT_TRUE(one && other);
        EXPECT_EQ(other->stage->From.image().constBits(), from);
        EXPECT_EQ(other->stage->Work.image().constBits(), work);
        EXPECT_EQ(other->stage->To.image().cacheKey(), next.image().cacheKey());
        for (bool more = true; more;) {
            more = one->plan().more;
            EXPECT_EQ(other->plan().more, more);
            ASSERT_EQ(fresh.image(), kept.image());
        }
    }
}

TEST(TransitionTest, FrameCountsInTheWindow) {
    using Row = std::tuple<const char*, const char*, int, int, int, int>;
    for (const auto& [effect, detail, speed, w, h, frames] :
         {Row{"Slide Bar", "Horizontal1", 5, 640, 443, 80},
          Row{"Slide Side", "Left", 1, 640, 443, 1581},
          Row{"Wipe Side", "Left", 10, 640, 443, 80}, Row{"Wipe Side", "Left", 1, 640, 443, 791},
          Row{"Wipe Blinds", "Horizontal", 1, 640, 443, 21},
          Row{"Wipe Blinds", "Vertical", 10, 640, 443, 21},
          Row{"Wipe Cross", "Outside", 10, 640, 443, 78},
          Row{"Push Side", "Left", 10, 640, 443, 40}, Row{"Push Side", "Left", 1, 640, 443, 396},
          Row{"Push Side", "Top", 10, 640, 443, 37}, Row{"Push Side", "Bottom", 1, 640, 443, 365},
          Row{"Stretch Side", "Left", 10, 640, 480, 37},
          Row{"Custom Checkboard", "Left", 5, 640, 455, 22}}) {
        WindowRun run(effect, detail, speed, w, h);
        run.Run();
        EXPECT_EQ(run.frames, frames) << effect << " " << detail << " speed " << speed;
    }
}

TEST(TransitionTest, FrameCountsInThePreview) {
    using Row = std::tuple<const char*, const char*, int>;
    for (const auto& [effect, detail, frames] :
         {Row{"Slide Bar", "Horizontal1", 111}, Row{"Slide Bar", "Horizontal2", 111},
          Row{"Slide Bar", "Vertical1", 40}, Row{"Slide Bar", "Vertical2", 79},
          Row{"Slide Cross", "Outside", 27}, Row{"Slide Cross", "Inside", 27},
          Row{"Slide Diagonal", "Left Top", 56}, Row{"Wipe Diagonal", "Right Top", 56},
          Row{"Wipe Blinds", "Horizontal", 11}, Row{"Wipe Strips", "Horizontal", 57},
          Row{"Wipe Strips", "Vertical", 41}, Row{"Push Side", "Left", 112},
          Row{"Push Side", "Top", 81}, Row{"Push Strips", "Horizontal", 113},
          Row{"Push Strips", "Vertical", 81}, Row{"Stretch Side", "Right", 112},
          Row{"Stretch Diagonal", "Bottom Left", 56}, Row{"Stretch Box", "Outside", 55},
          Row{"Custom Checkboard", "Top", 25}, Row{"Poker", "Vertical", 80},
          Row{"Poker", "Horizontal", 112}})
        EXPECT_EQ(PreviewFrames(effect, detail), frames) << effect << " " << detail;
}

TEST(TransitionTest, EveryUnknownDirectionEnds) {
    for (const QString& effect : TransitionNames()) {
        for (const char* detail : {"", "Sideways", "left"}) {
            WindowRun run(effect, detail, 10, 200, 150);
            EXPECT_FALSE(run.Run(200'000)) << qPrintable(effect) << " '" << detail << "'";
            EXPECT_LT(PreviewFrames(effect, detail), 100'000) << qPrintable(effect);
        }
    }
}

// Every direction of every effect: the first frame still shows mostly the old picture and the
// last one the whole new picture in place.
TEST(TransitionTest, FirstFrameOldLastFrameNew) {
    const std::vector<std::pair<const char*, QStringList>> effects{
        {"Slide Bar", {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"}},
        {"Slide Barn Door", {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"}},
        {"Slide Cross", {"Outside", "Inside"}},
        {"Slide Side", {"Left", "Right", "Top", "Bottom"}},
        {"Slide Diagonal", {"Left Top", "Bottom Left", "Right Top", "Bottom Right"}},
        {"Wipe Side", {"Left", "Right", "Top", "Bottom"}},
        {"Wipe Bar", {"Horizontal", "Vertical"}},
        {"Wipe Barn Door", {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"}},
        {"Wipe Box", {"Outside", "Inside"}},
        {"Wipe Diagonal", {"Left Top", "Bottom Left", "Right Top", "Bottom Right"}},
        {"Wipe Blinds", {"Horizontal", "Vertical"}},
        {"Wipe Strips", {"Horizontal", "Vertical"}},
        {"Push Side", {"Left", "Right", "Top", "Bottom"}},
        {"Push Bar", {"Horizontal", "Vertical"}},
        {"Push Strips", {"Horizontal", "Vertical"}},
        {"Stretch Side", {"Left", "Right", "Top", "Bottom"}},
        {"Stretch Diagonal", {"Left Top", "Bottom Left", "Right Top", "Bottom Right"}},
        {"Stretch Zoom", {""}},
        {"Stretch Box", {"Outside", "Inside"}},
        {"Stretch Barn Door", {"Horizontal1", "Horizontal2", "Vertical1", "Vertical2"}},
        {"Custom Checkboard", {"Left", "Right", "Top", "Bottom"}},
        {"Poker", {"Vertical", "Horizontal"}},
    };
    for (const auto& [effect, details] : effects) {
        for (const QString& detail : details) {
            WindowRun run(effect, detail, 10);
            run.Run(1);
            EXPECT_LT(run.NewShare(), 0.5) << effect << " " << qPrintable(detail);
            run.Run();
            // Closing doors overshoot the middle by up to one advance and stretch it there.
            const QLatin1String name(effect);
            const bool closingDoors = detail.endsWith(QLatin1Char('2')) &&
                                      name.endsWith(QLatin1String("Barn Door"));
            const int slack = !closingDoors ? 0 : name.startsWith(QLatin1String("Slide")) ? 9 : 17;
            EXPECT_TRUE(run.NewInPlace(slack)) << effect << " " << qPrintable(detail);
        }
    }
}

TEST(TransitionTest, SlideBarSplitsAtTheRoundedMiddle) {
    WindowRun run("Slide Bar", "Horizontal1", 5);
    run.Run(40);
    const QImage& image = run.background.image();
    // Old top half moved right, old bottom half moved left; rows 0..221 and 222.. differ.
    EXPECT_FALSE(IsNew(image.pixel(639, 221)));
    EXPECT_GT(Origin(image.pixel(639, 221)).x(), Origin(image.pixel(639, 222)).x() - 1000);
    EXPECT_TRUE(IsNew(image.pixel(0, 221)));
    EXPECT_FALSE(IsNew(image.pixel(0, 222)));
}

TEST(TransitionTest, WipeCrossLeavesItsResidues) {
    // Outside at speed 10: four old corners of 4 x 3 pixels stay.
    WindowRun outside("Wipe Cross", "Outside", 10);
    outside.Run();
    const QImage& o = outside.background.image();
    EXPECT_FALSE(IsNew(o.pixel(0, 0)));
    EXPECT_FALSE(IsNew(o.pixel(3, 2)));
    EXPECT_TRUE(IsNew(o.pixel(4, 2)));
    EXPECT_TRUE(IsNew(o.pixel(3, 3)));
    EXPECT_FALSE(IsNew(o.pixel(639, 442)));
    EXPECT_NEAR(outside.NewShare(), 1.0 - 4 * 12.0 / (640 * 443), 1e-9);
    // Inside at speed 5: row 221 of the old picture stays across the whole width.
    WindowRun inside("Wipe Cross", "Inside", 5);
    inside.Run();
    for (int x : {0, 320, 639}) {
        EXPECT_FALSE(IsNew(inside.background.image().pixel(x, 221))) << x;
        EXPECT_TRUE(IsNew(inside.background.image().pixel(x, 220))) << x;
        EXPECT_TRUE(IsNew(inside.background.image().pixel(x, 222))) << x;
    }
    WindowRun slow("Wipe Cross", "Inside", 1);
    slow.Run();
    EXPECT_TRUE(slow.NewInPlace());
}

TEST(TransitionTest, SlowFirstFramesShowOnlyTheOldPicture) {
    for (const auto& [effect, detail] : {std::pair{"Wipe Cross", "Inside"},
                                         std::pair{"Wipe Diagonal", "Left Top"}}) {
        WindowRun run(effect, detail, 1, 200, 150);
        run.Run(1);
        EXPECT_EQ(run.NewShare(), 0.0) << effect;
    }
}

TEST(TransitionTest, DirectionsOutsideTheListThatEndNormally) {
    // Slide Diagonal and Wipe Diagonal show the whole new picture from the first frame.
    for (const char* effect : {"Slide Diagonal", "Wipe Diagonal"}) {
        WindowRun run(effect, "Middle", 10);
        run.Run(1);
        EXPECT_TRUE(run.NewInPlace()) << effect;
        EXPECT_FALSE(run.Run());
        EXPECT_GT(run.frames, 1) << effect;
    }
    // Wipe Box runs its frames and leaves the old picture.
    WindowRun box("Wipe Box", "Middle", 10);
    box.Run();
    EXPECT_GT(box.frames, 1);
    EXPECT_EQ(box.NewShare(), 0.0);
}

TEST(TransitionTest, WipeStripsBandsAndItsUnshownLastFrame) {
    WindowRun run("Wipe Strips", "Horizontal", 10);
    TransitionFrame last;
    while ((last = run.transition->plan()).more)
        EXPECT_TRUE(last.show);
    EXPECT_FALSE(last.show);
    EXPECT_TRUE(run.NewInPlace());
}

TEST(TransitionTest, SlowStretchFirstFrames) {
    // At speed 1 in 301 x 216 the first advance is under half a pixel.
    WindowRun side("Stretch Side", "Left", 1, 301, 216);
    side.Run(1);
    EXPECT_EQ(side.NewShare(), 0.0);
    WindowRun corner("Stretch Diagonal", "Left Top", 1, 301, 216);
    corner.Run(1);
    EXPECT_NEAR(corner.NewShare(), 1.0 / (301 * 216), 1e-12);
    EXPECT_TRUE(IsNew(corner.background.image().pixel(0, 0)));
    // Outside their lists they show the whole new picture at once and still run their frames.
    for (const char* effect : {"Stretch Side", "Stretch Diagonal"}) {
        WindowRun run(effect, "Middle", 10);
        run.Run(1);
        EXPECT_TRUE(run.NewInPlace()) << effect;
        EXPECT_FALSE(run.Run());
        EXPECT_GT(run.frames, 10) << effect;
    }
    WindowRun box("Stretch Box", "Middle", 10);
    box.Run();
    EXPECT_GT(box.frames, 10);
    EXPECT_EQ(box.NewShare(), 0.0);
}

TEST(TransitionTest, StretchZoomRunsItsThreePhases) {
    WindowRun run("Stretch Zoom", "", 10, 320, 220);
    // Phase one fills the area with the squeezed picture; its end is the whole area.
    int grow = 0;
    while (run.NewShare() < 1.0 && run.Run(1))
        ++grow;
    EXPECT_GT(grow, 5);
    // The zoom in magnifies the middle: the corners show pixels from near the centre.
    run.Run(grow);
    const QPoint corner = Origin(run.background.image().pixel(0, 0));
    EXPECT_GT(corner.x(), 40);
    EXPECT_GT(corner.y(), 25);
    // The zoom out always ends on the new picture unscaled.
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(run.NewInPlace());
}

TEST(TransitionTest, CheckerboardCellsAndPokerPhases) {
    // A 640 x 455 area has cells of 91; halfway the bricks are half full.
    WindowRun board("Custom Checkboard", "Left", 5, 640, 455);
    board.Run(11);
    EXPECT_NEAR(board.NewShare(), 0.5, 0.03);
    // A cell under one pixel would never fill: the effect is left out.
    EXPECT_FALSE(WindowRun("Custom Checkboard", "Left", 10, 300, 4).HasFrames());
    // Poker "Vertical" at the end of its first phase: upper half is the old picture's lower
    // half, lower half the new picture's upper half.
    WindowRun poker("Poker", "Vertical", 10);
    const float half = 443 / 2.0f;
    while (poker.transition->stage->b < half)
        poker.Run(1);
    const QImage& image = poker.background.image();
    EXPECT_FALSE(IsNew(image.pixel(10, 0)));
    EXPECT_GE(Origin(image.pixel(10, 0)).y(), 215);
    EXPECT_TRUE(IsNew(image.pixel(10, 442)));
    EXPECT_LE(Origin(image.pixel(10, 442)).y(), 228);
}

int FirstPreviewPause(const char* effect, const char* detail, int speed) {
    Surface box(PreviewWidth, PreviewHeight);
    Transition t = PreparePreview(effect, detail, Tagged(112, 80, false), Tagged(112, 80, true),
                                  box, speed);
    return t.plan().pauseMs;
}

TEST(TransitionTest, PreviewPausesFollowTheSpeed) {
    EXPECT_EQ(FirstPreviewPause("Slide Bar", "Horizontal1", 10), 3);
    EXPECT_EQ(FirstPreviewPause("Slide Bar", "Horizontal1", 1), 12);
    EXPECT_EQ(FirstPreviewPause("Slide Side", "Left", 8), 4); // 1.5 x 3, half to even
    EXPECT_EQ(FirstPreviewPause("Wipe Blinds", "Vertical", 1), 100);
    int speed = 10;
    for (int pause : {2, 3, 4, 6, 8, 9, 10, 12, 14, 15})
        EXPECT_EQ(FirstPreviewPause("Push Bar", "Horizontal", speed--), pause);
    for (int s : {1, 5, 10})
        EXPECT_EQ(FirstPreviewPause("Custom Checkboard", "Left", s), 30);
}

TEST(TransitionTest, PreviewShowsOnlyTheTopLeftOfALargePicture) {
    Surface box(PreviewWidth, PreviewHeight);
    Transition t = PreparePreview("Wipe Side", "Left", Tagged(112, 80, false),
                                  Tagged(400, 300, true), box, 10);
    while (t.plan().more) {
    }
    // Each column comes from the same place, unscaled, up to the full box.
    EXPECT_EQ(Origin(box.image().pixel(111, 79)), QPoint(111, 79));
    EXPECT_TRUE(IsNew(box.image().pixel(111, 79)));
    EXPECT_TRUE(IsNew(box.image().pixel(0, 0)));
}

} // namespace
} // namespace canterel
