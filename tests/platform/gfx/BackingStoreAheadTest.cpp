// A window's backing store made ahead: ready, at the window's size, before the window's paint.
#include "platform/gfx/BackingStoreAhead.h"

#include "support/ThreadFaults.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using canterel::test::ThreadFaults;
using namespace canterel::platform::gfx;

// A shown window's store is made at the window's size at once, and the worker is done before
// an update request reaches the exposed window: the paint that follows takes few faults.
TEST(BackingStoreAhead, TheStoreIsMadeAtTheWindowsSizeAndReadyBeforeItsPaint) {
    QWindow window;
    window.setSurfaceType(QSurface::RasterSurface);
    window.resize(1920, 1080);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QBackingStore store(&window);
    BackingStoreAhead ahead;
    ASSERT_TRUE(ahead.Prepare(window, &window, &store, window.size()));
    EXPECT_EQ(store.size(), QSize(1920, 1080));
    EXPECT_FALSE(ahead.Prepare(window, &window, &store, window.size())); // made already

    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request); // the filter waits for the worker here
    const long before = ThreadFaults();
    const QRect whole(QPoint(0, 0), window.size());
    store.beginPaint(whole);
    {
        QPainter painter(store.paintDevice());
        painter.fillRect(whole, QColor(20, 40, 60));
    }
    store.endPaint();
    EXPECT_LT(ThreadFaults() - before, 200);
    const auto* image = static_cast<const QImage*>(store.paintDevice());
    EXPECT_EQ(image->pixel(1919, 1079) & 0xffffff, 0x14283cu);
}
