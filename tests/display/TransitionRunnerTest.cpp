#include "display/Effects.h"
#include "display/TransitionRunner.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

namespace canterel {
namespace {

QImage Plain(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Spins the event loop until `done` or a time limit; a test's own loop, not the program's.
using test::WaitFor;

TEST(TransitionRunnerTest, PlaysEveryFrameFromTheEventLoopWhileOtherTimersRun) {
    Surface background(Plain(200, 150, qRgb(0, 0, 255)));
    auto transition = PrepareTransition({0, 0, 200, 150}, Surface(Plain(50, 50, qRgb(255, 0, 0))),
                                        background, "Wipe Blinds", "Vertical", 10);
    ASSERT_TRUE(transition);
    TransitionRunner runner;
    int shown = 0, finished = 0, ticks = 0;
    QObject::connect(&runner, &TransitionRunner::Finished, [&] { ++finished; });
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ticks += runner.Running(); });
    clock.start(10);
    runner.Play(std::move(*transition), [&] { ++shown; }, 10);
    // Nothing is drawn inside Play: the first frame comes from the event loop.
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
    EXPECT_EQ(runner.FramesShown(), 21);
    EXPECT_EQ(shown, 21);
    EXPECT_FALSE(runner.Running());
    // 21 frames 11 ms apart: the 10 ms clock kept ticking between them.
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(background.image().pixel(100, 100), qRgb(255, 0, 0));
}

TEST(TransitionRunnerTest, CancelStopsAndReleases) {
    Surface background(Plain(200, 150, qRgb(0, 0, 255)));
    auto transition = PrepareTransition({0, 0, 200, 150}, Surface(Plain(50, 50, qRgb(255, 0, 0))),
                                        background, "Slide Side", "Left", 1);
    ASSERT_TRUE(transition);
    TransitionRunner runner;
    int finished = 0;
    QObject::connect(&runner, &TransitionRunner::Finished, [&] { ++finished; });
    runner.Play(std::move(*transition), nullptr, 1);
    ASSERT_TRUE(WaitFor([&] { return runner.FramesShown() >= 3; }));
    runner.Cancel();
    const int frames = runner.FramesShown();
    QElapsedTimer later;
    later.start();
    WaitFor([&] { return later.elapsed() >= 30; });
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(runner.FramesShown(), frames);
    EXPECT_EQ(finished, 0);
}

TEST(TransitionRunnerTest, AnEffectWithoutFramesEndsAtOnce) {
    Surface background(Plain(200, 150, qRgb(0, 0, 255)));
    auto transition = PrepareTransition({0, 0, 200, 150}, Surface(Plain(50, 50, qRgb(255, 0, 0))),
                                        background, "Slide bar", "Horizontal1", 5);
    ASSERT_TRUE(transition);
    TransitionRunner runner;
    int finished = 0, shown = 0;
    QObject::connect(&runner, &TransitionRunner::Finished, [&] { ++finished; });
    runner.Play(std::move(*transition), [&] { ++shown; }, 10);
    ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(runner.FramesShown(), 0);
    EXPECT_EQ(background.image().pixel(10, 10), qRgb(0, 0, 255));
}

// A full-screen transition's pictures are readied in an event-loop step of their own, neither in
// the step that asked for it nor in its first frame's: each is a frame's worth of work.
TEST(TransitionRunnerTest, AMadeTransitionIsMadeInAStepOfItsOwnBeforeItsFirstFrame) {
    Surface background(Plain(200, 150, qRgb(0, 0, 255)));
    TransitionRunner runner;
    int made = 0, shown = 0, finished = 0, shownWhenMade = -1;
    QObject::connect(&runner, &TransitionRunner::Finished, [&] { ++finished; });
    runner.Play(
        [&]() -> std::optional<Transition> {
            ++made;
            return PrepareTransition({0, 0, 200, 150}, Surface(Plain(50, 50, qRgb(255, 0, 0))),
                                     background, "Wipe Blinds", "Vertical", 10);
        },
        [&] { ++shown; }, 10);
    EXPECT_EQ(made, 0) << "made inside Play";
    EXPECT_TRUE(runner.Running());
    // One pass of the event loop at a time: the pass that makes it draws no frame.
    QElapsedTimer limit;
    limit.start();
    while (made == 0 && limit.elapsed() < 60'000) {
        QCoreApplication::processEvents();
        if (made > 0) shownWhenMade = shown;
    }
    ASSERT_EQ(made, 1);
    EXPECT_EQ(shownWhenMade, 0);
    ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, 21);
    EXPECT_EQ(background.image().pixel(100, 100), qRgb(255, 0, 0));
}

TEST(TransitionRunnerTest, NothingMadeEndsWithoutAFrameAndACancelBeforeTheMakingMakesNothing) {
    TransitionRunner runner;
    int made = 0, shown = 0, finished = 0;
    QObject::connect(&runner, &TransitionRunner::Finished, [&] { ++finished; });
    const auto nothing = [&]() -> std::optional<Transition> {
        ++made;
        return std::nullopt;
    };
    runner.Play(nothing, [&] { ++shown; }, 10);
    ASSERT_TRUE(WaitFor([&] { return finished > 0; }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(runner.Running());

    runner.Play(nothing, [&] { ++shown; }, 10);
    runner.Cancel();
    QElapsedTimer later;
    later.start();
    WaitFor([&] { return later.elapsed() >= 30; });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(finished, 1);
}

TEST(TransitionPreviewBoxTest, TakesTheNewPictureAtTheEnd) {
    TransitionPreviewBox box;
    const QImage blue = Plain(112, 80, qRgb(0, 0, 255));
    const QImage red = Plain(300, 200, qRgb(255, 0, 0));
    box.SetPicture(blue);
    // A name in the wrong case is no effect: the box shows the new picture at once.
    ShowTransition("wipe side", "Left", box, red, 10);
    ASSERT_TRUE(WaitFor([&] { return !box.Runner().Running(); }));
    EXPECT_EQ(box.Picture(), red);
    EXPECT_EQ(box.Screen().image().pixel(111, 79), qRgb(255, 0, 0));

    // Slide Cross stops short of the whole box; the picture completes it.
    ShowTransition("Slide Cross", "Inside", box, blue, 10);
    EXPECT_TRUE(box.Runner().Running());
    EXPECT_EQ(box.Picture(), red);
    ASSERT_TRUE(WaitFor([&] { return !box.Runner().Running(); }));
    EXPECT_EQ(box.Runner().FramesShown(), 27);
    EXPECT_EQ(box.Picture(), blue);
    EXPECT_EQ(box.Screen().image().pixel(56, 40), qRgb(0, 0, 255));
}

TEST(TransitionPreviewBoxTest, ASecondPreviewStartsFromTheFirstOnesEnd) {
    TransitionPreviewBox box;
    const QImage blue = Plain(112, 80, qRgb(0, 0, 255));
    const QImage red = Plain(112, 80, qRgb(255, 0, 0));
    const QImage green = Plain(112, 80, qRgb(0, 255, 0));
    box.SetPicture(blue);
    ShowTransition("Wipe Side", "Left", box, red, 1);
    ShowTransition("Wipe Side", "Top", box, green, 10);
    EXPECT_EQ(box.Picture(), red);
    ASSERT_TRUE(WaitFor([&] { return !box.Runner().Running(); }));
    EXPECT_EQ(box.Picture(), green);
}

} // namespace
} // namespace canterel
