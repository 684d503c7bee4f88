// A window's backing store made ahead: at the window's size before the window's paint, its pages
// mapped, at every pixel ratio.
#include "platform/gfx/BackingStoreAhead.h"

#include "support/ThreadFaults.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

using canterel::test::ThreadFaults;
using namespace canterel::platform::gfx;

namespace {

// The faults this thread takes painting the whole store in one colour; the paint's pixels.
long FaultsPainting(QBackingStore& store, QColor colour) {
    const long before = ThreadFaults();
    const QRect whole(QPoint(0, 0), store.size());
    store.beginPaint(whole);
    {
        QPainter painter(store.paintDevice());
        painter.fillRect(whole, colour);
    }
    store.endPaint();
    return ThreadFaults() - before;
}

QSize Logical(const QWindow& window, QSize pixels) {
    const qreal ratio = window.devicePixelRatio();
    return {static_cast<int>(std::lround(pixels.width() / ratio)),
            static_cast<int>(std::lround(pixels.height() / ratio))};
}

} // namespace

// A shown window, painted once at a small size, then given the whole of a full-HD screen: its
// store is made at that size at once, and the paint that follows finds its pages mapped (without:
// one fault a page, some 2000). At a pixel ratio other than 1 the toolkit's picture of the store
// still lies over the memory of the small size until the next paint; the one below runs this
// again at 2.
TEST(BackingStoreAhead, TheStoreIsMadeAtTheWindowsSizeWithItsPagesMapped) {
    QWindow window;
    window.setSurfaceType(QSurface::RasterSurface);
    window.resize(Logical(window, {800, 600}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QBackingStore store(&window);
    ASSERT_TRUE(MakeBackingStoreAhead(&store, window.size()));
    FaultsPainting(store, Qt::black);

    window.resize(Logical(window, {1920, 1080}));
    ASSERT_TRUE(MakeBackingStoreAhead(&store, window.size()));
    EXPECT_EQ(store.size(), window.size());
    EXPECT_FALSE(MakeBackingStoreAhead(&store, window.size())); // made already
    EXPECT_LT(FaultsPainting(store, QColor(20, 40, 60)), 200);
    store.beginPaint(QRegion());
    const auto* image = static_cast<const QImage*>(store.paintDevice());
    EXPECT_EQ(image->size(), QSize(1920, 1080));
    EXPECT_EQ(image->pixel(1919, 1079) & 0xffffff, 0x14283cu);
    store.endPaint();
}

TEST(BackingStoreAhead, AtAPixelRatioOf2Too) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) GTEST_SKIP() << "run within";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral(
            "--gtest_filter=BackingStoreAhead.TheStoreIsMadeAtTheWindowsSizeWithItsPagesMapped")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(run.readAll());
    EXPECT_TRUE(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                said.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << said.toStdString();
}
