// Seeks made while a CD+G song plays, as the host clicks the player's seek bar: the song plays
// in real time on the null device with the replay on the window's own timer, and each click
// arrives from the event loop between two steps of the replay (forwards, backwards, two in quick
// succession). Right after each seek and a while later, what the window paints is, pixel for
// pixel, what a replay from the song's start to the same packet paints.
#include "TransportFixture.h"
#include "engine/AudioPosition.h"
#include "player/MySlider.h"
#include "support/TestData.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <vector>

namespace canterel::test {
namespace {

// A graphics file with the audio it plays over, and where the host clicks, in seconds.
struct SeekCase {
    const char* graphics; // under cdg/
    const char* audio;    // under cdg/: the song's own, or a long one for graphics without it
    double playFirst;     // the song plays this long before the first click
    double forward;       // a click ahead
    double backward;      // a click back
    double quick[2];      // two clicks, the second queued right behind the first
};

const SeekCase Cases[] = {
    // The clicks the host made: 5 s in, to 35 % and back to 20 % of the song's 218.6 s.
    {"Weatherly - Danny Boy.cdg", "Weatherly - Danny Boy.mp3", 5, 76.5, 43.7, {150, 12}},
    // Colour tables all through and a scroll; its graphics end at 60 s.
    {"sample_project_04.cdg", "Weatherly - Danny Boy.mp3", 2, 40, 10, {55, 20}},
};

// The sizes the CD+G window shows the screen at: the window as it opens and one whose scale
// has halves (1.5), where rounding decides which picture column a CD+G pixel lands on.
const QSize WindowSizes[] = {QSize(),
                             QSize(450, 324 + KaraokeFrame::TopBar + KaraokeFrame::BottomBar)};

// The packet the replay waits for is far less than this away on any machine.
constexpr int WaitLimitMs = 60000;
// What "a while later" is, in packets (a second of song).
constexpr std::int32_t LaterPackets = 300;

class CdgSeekWhilePlayingTest : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(audio::OpenOutput(audio::OutputChoice::Null));
    }

    // The song of a case in the temporary folder: its graphics beside its audio, by one name.
    QString songOf(const SeekCase& seekCase) {
        const QString base = QString::fromLatin1(seekCase.graphics).chopped(4);
        const QString song = folder_.filePath(base + QStringLiteral(".mp3"));
        const bool made =
            QFile::copy(testData(QStringLiteral("cdg/") + QLatin1String(seekCase.audio)), song) &&
            QFile::copy(testData(QStringLiteral("cdg/") + QLatin1String(seekCase.graphics)),
                        folder_.filePath(base + QStringLiteral(".cdg")));
        return made ? song : QString();
    }

    static CDG& window() { return form<CDG>(); }

    // The host clicks the seek bar where song time `seconds` lies.
    static void click(double seconds) {
        MySlider& bar = form<Player>().Progress();
        const double length = Bytes2Seconds(Stream, StreamLength());
        const int x = static_cast<int>(std::lround(seconds / length * bar.width()));
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, bar.height() / 2));
    }

    // The clicks, queued behind whatever the event loop holds, so that they arrive while the
    // replay runs; the screen is checked right after the last.
    void clickWhilePlaying(std::vector<double> seconds) {
        bool done = false;
        QMetaObject::invokeMethod(
            &window(),
            [this, seconds, &done] {
                for (size_t i = 0; i + 1 < seconds.size(); ++i)
                    click(seconds[i]);
                // The last click comes in the next pass of the event loop, right behind the
                // replay's step that the click before it started.
                QMetaObject::invokeMethod(
                    &window(),
                    [this, last = seconds.back(), &done] {
                        click(last);
                        expectStraightReplay("right after the seek");
                        done = true;
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, WaitLimitMs));
        const std::int32_t later = window().CurrentPacket() + LaterPackets;
        ASSERT_TRUE(
            QTest::qWaitFor([later] { return window().CurrentPacket() >= later; }, WaitLimitMs));
        expectStraightReplay("a while later");
    }

    // What the window paints of the screen now against the screen a replay from the song's start
    // to the same packet paints, at the same scale and place.
    static void expectStraightReplay(const char* when) {
        CDG& cdg = window();
        const std::int32_t packet = cdg.CurrentPacket();
        const QRect area = cdg.ScreenRect();
        const QImage shown = cdg.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = straightReplay(packet, area);
        ASSERT_EQ(shown.size(), expected.size());
        int differing = 0;
        QRect where;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y)) {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(differing, 0) << when << ", at packet " << packet << ": pixels differ within ("
                                << where.x() << ", " << where.y() << ") " << where.width() << " x "
                                << where.height();
    }

    // The window's screen area as a replay from packet 0 leaves it before `packet`: black under
    // the cover until the first border preset.
    static QImage straightReplay(std::int32_t packet, const QRect& area) {
        CdgScreenPicture picture;
        picture.SetGeometry(window().ScreenScaleX(), window().ScreenScaleY(), area.width(),
                            area.height(), area.top());
        CdgScreen screen(picture);
        screen.ClearScreen();
        bool uncovered = false;
        const auto& packets = window().Packets().CdgPackets;
        for (std::int32_t p = 0; p < packet; ++p) {
            const CdgPacket& next = packets[static_cast<size_t>(p)];
            screen.Execute(next, true);
            uncovered |= next.Command() == CdgGraphicsCommand &&
                         next.Instruction() == BorderPresetInstruction;
        }
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        if (uncovered)
            QPainter(&image).drawImage(picture.Position() - area.topLeft(), picture.Image());
        return image;
    }

    QTemporaryDir folder_;
};

TEST_F(CdgSeekWhilePlayingTest, TheScreenAfterASeekIsTheStraightReplaysAtEveryMoment) {
    for (const SeekCase& seekCase : Cases) {
        CANTEREL_REQUIRE_TESTDATA(
            testData(QStringLiteral("cdg/") + QLatin1String(seekCase.graphics)));
        const QString song = songOf(seekCase);
        ASSERT_FALSE(song.isEmpty());
        for (const QSize& size : WindowSizes) {
            SCOPED_TRACE(QStringLiteral("%1 in a window of %2 x %3")
                             .arg(QLatin1String(seekCase.graphics))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            ASSERT_TRUE(OpenName(song, false));
            ASSERT_TRUE(CdgMode);
            if (size.isValid()) window().resize(size);
            PlaySong();
            const auto first = static_cast<std::int32_t>(seekCase.playFirst * CdgPacketsPerSecond);
            ASSERT_TRUE(QTest::qWaitFor([first] { return window().CurrentPacket() >= first; },
                                        WaitLimitMs));
            expectStraightReplay("before any seek");
            clickWhilePlaying({seekCase.forward});
            clickWhilePlaying({seekCase.backward});
            clickWhilePlaying({seekCase.quick[0], seekCase.quick[1]});
            StopSong();
        }
    }
}

} // namespace
} // namespace canterel::test
