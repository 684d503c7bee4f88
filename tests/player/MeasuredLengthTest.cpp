// A long song's length, estimated when it opens, is measured while it plays: its playlist rows,
// its information, the position slider, the time display and a seek follow the measure.
#include "PlayerFixture.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "player/MySlider.h"
#include "player/TimeNumbers.h"
#include "support/LongMp3.h"
#include "support/TestData.h"

#include <QElapsedTimer>
#include <QThread>

namespace canterel::test {
namespace {

using MeasuredLengthTest = PlayerFixture;

TEST_F(MeasuredLengthTest, TheRowsTheSliderAndTheTimeFollowTheMeasuredLength) {
    CANTEREL_REQUIRE_TESTDATA(testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3")));
    // No header, and larger frames in its first megabytes than after them: the estimate from
    // those falls minutes short.
    const SongFrames danny = DannyBoyFrames();
    constexpr int QuietFrames = 30000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.mp3"));
    ASSERT_TRUE(WriteBytes(path, RepeatedSong(danny, 3, false) + danny.quiet.repeated(QuietFrames)));
    const double measured = double((3 * danny.frames + QuietFrames) * 1152 - 529) / 44100;

    MP3Class row;
    row.setFilename(path);
    ASSERT_TRUE(row.ReadFile());
    ASSERT_TRUE(row.LengthEstimated());
    const QString estimated = FormatTime(row.Length());
    ASSERT_NE(estimated, FormatTime(measured));
    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem(QStringLiteral("long"), estimated, path);
    list.AddItem(QStringLiteral("other"), QStringLiteral("0:03"), song(QStringLiteral("other.wav"), 3));
    list.AddItem(QStringLiteral("long again"), estimated, path);

    ASSERT_TRUE(OpenName(path, true));
    QElapsedTimer waited;
    waited.start();
    while (CurrentTag->LengthEstimated() && waited.elapsed() < 20000) {
        PositionTimerProc();
        QThread::msleep(1);
    }
    EXPECT_FALSE(CurrentTag->LengthEstimated());
    EXPECT_NEAR(CurrentTag->Length(), measured, 0.001);
    EXPECT_EQ(list.ListTime(0), FormatTime(measured));
    EXPECT_EQ(list.ListTime(1), QStringLiteral("0:03"));
    EXPECT_EQ(list.ListTime(2), FormatTime(measured));

    CurrentPosition = measured - 61.5;
    player().NUMS().SetStyle(RemainingStyle);
    player().mmTimerTick();
    EXPECT_NEAR(player().Progress().value(), (measured - 61.5) / measured, 1e-4);
    EXPECT_EQ(player().NUMS().Number(), QStringLiteral("01:01"));
    player().Progress().SetValue(0.5);
    EXPECT_NEAR(CurrentPosition, measured / 2, 0.05);
}

} // namespace
} // namespace canterel::test
