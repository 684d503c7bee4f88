/*
 * Checks on which thread a surface's pixels are let go once ReleaseAside has been given it.
 * Watched wraps its own buffer in a surface and records the thread that runs the image's cleanup;
 * the tests then read freedOn, which stays null while a surface still holds the pixels.
 */
#include "platform/gfx/ReleaseAside.h"

#include "support/WaitFor.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace canterel::platform::gfx;

namespace {

// A picture whose pixels say, when freed, on which thread that was.
struct Watched {
    std::unique_ptr<uchar[]> pixels = std::make_unique<uchar[]>(64 * 48 * 4);
    std::atomic<QThread*> freedOn{nullptr};

    Surface surface() {
        // QImage calls the function when the last image sharing the buffer goes. It only records
        // the thread: the unique_ptr still owns the memory, so a Watched must outlive its
        // surfaces.
        const QImage image(pixels.get(), 64, 48, 64 * 4, QImage::Format_RGB32,
                           [](void* self) {
                               static_cast<Watched*>(self)->freedOn = QThread::currentThread();
                           },
                           this);
        return Surface(image);
    }
};

TEST(ReleaseAsideTest, ThePixelsAreFreedOnAnotherThread) {
    Watched watched;
    std::vector<Surface> surfaces;
    surfaces.push_back(watched.surface());
    surfaces.push_back(Surface(1920, 1080));
    ReleaseAside(std::move(surfaces));
    ASSERT_TRUE(canterel::test::WaitFor([&] { return watched.freedOn != nullptr; }));
    EXPECT_NE(watched.freedOn, QThread::currentThread());
}

TEST(ReleaseAsideTest, ACopyStillHeldKeepsItsPixelsAndItsHolderFreesThem) {
    Watched watched;
    Surface kept = watched.surface();
    kept.fill(0xff123456);
    std::vector<Surface> surfaces{kept};
    ReleaseAside(std::move(surfaces));
    // Without this wait, freedOn could be null merely because work on the pool had not run yet.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(watched.freedOn, nullptr);
    EXPECT_EQ(kept.image().pixel(10, 10), 0xff123456);
    kept = Surface();
    EXPECT_EQ(watched.freedOn, QThread::currentThread());
}

} // namespace
