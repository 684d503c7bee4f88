// Every way to a song plays it the same way: a CD+G song reached by next, previous, the end of
// the song before it, a typed number, a double click or a hand-over replays its graphics, lights
// the play lamp, runs the clock and is the playlist's marked row.
#include "PlayerFixture.h"
#include "core/SingleInstance.h"
#include "support/TestData.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <functional>

namespace canterel::test {
namespace {

constexpr qint16 LampPlay = 0;
constexpr qint16 LampStop = 2;

class PlaySongWaysTest : public PlayerFixture {
protected:
    FlatList& list() { return form<UserList>().MMLISTA(); }
};

TEST_F(PlaySongWaysTest, EveryWayIntoACdgSongStartsItsReplayAndMarksItsRow) {
    const QString cdgSong = testData("cdg/Weatherly - Danny Boy.mp3");
    CANTEREL_REQUIRE_TESTDATA(cdgSong);
    const struct {
        const char* way;
        std::function<void()> go;
        int row; // the row marked as playing after
    } cases[] = {
        {"next", [] { form<Player>().DALEJ(); }, 1},
        {"previous", [] { form<Player>().WSTECZ(); }, 1},
        {"end of the song before",
         [] {
             CurrentPosition = 60;
             form<Player>().mmTimerTick();
         },
         1},
        {"typed number",
         [] {
             AddTypedDigit(96 + 2);
             ApplyTypedNumber();
         },
         1},
        {"Enter on the playlist, as a double click",
         [this] {
             list().SetListIndex(1);
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&list(), &enter);
         },
         1},
        {"hand-over", [cdgSong] { ChangeSong(cdgSong); }, 0},
    };
    for (const auto& c : cases) {
        CloseSong();
        list().Clear();
        list().AddItem(QStringLiteral("lyrics song"), QStringLiteral("00:03"), song("first.wav", 3));
        list().AddItem(QStringLiteral("cd+g song"), QString(), cdgSong);
        ASSERT_TRUE(form<UserList>().fnChangeSong(0)) << c.way;
        ASSERT_FALSE(CdgMode) << c.way;

        c.go();

        EXPECT_TRUE(CdgMode) << c.way;
        // The hand-over cleans the path it is given: the same file, by any name.
        EXPECT_EQ(QFileInfo(CurrentFile).canonicalFilePath(), QFileInfo(cdgSong).canonicalFilePath())
            << c.way;
        EXPECT_EQ(form<CDG>().ReplayState(), QStringLiteral("play")) << c.way;
        EXPECT_EQ(PlayState, StatePlaying) << c.way;
        EXPECT_TRUE(PositionClockRunning()) << c.way;
        EXPECT_TRUE(player().mmTimer()->isActive()) << c.way;
        EXPECT_EQ(player().LampState(LampPlay), 1) << c.way;
        EXPECT_EQ(player().LampState(LampStop), 0) << c.way;
        EXPECT_EQ(list().CurrentPlaying(), c.row) << c.way;
        EXPECT_EQ(CurrentIndex, c.row) << c.way;
    }
}

} // namespace
} // namespace canterel::test
