// The end of a song while the playlist's new list is still being read: the next song is looked
// for in the list the host loaded, once its rows are in, not in the rows there before.
#include "PlayerFixture.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "playlist/UserList.h"
#include "support/ListReadHold.h"
#include "support/WaitFor.h"

#include <QFile>

namespace canterel::test {
namespace {

class ListReadSongEndTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        scope_.emplace(dialogs_);
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        scope_.reset();
    }

    RecordingDialogs dialogs_;
    std::optional<ScopedDialogs> scope_;
};

TEST_F(ListReadSongEndTest, ASongsEndWhileAListIsReadWalksTheListLoaded) {
    const QString playing = song(QStringLiteral("playing.wav"), 3);
    const QString last = song(QStringLiteral("last.wav"), 3);
    // Songs on a drive that is not there, then one that is.
    QByteArray text = "#EXTM3U\r\n";
    for (int row = 0; row < 2000; ++row)
        text += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" +
                QFile::encodeName(dir_.filePath(QStringLiteral("unplugged/row%1.mp3").arg(row))) +
                "\r\n";
    text += "#EXTINF:3,last\r\n" + QFile::encodeName(last) + "\r\n";
    const QString listPath = dir_.filePath(QStringLiteral("evening.m3u"));
    QFile listFile(listPath);
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(text) == text.size());
    listFile.close();

    FlatList& list = form<UserList>().MMLISTA();
    list.AddItem(QStringLiteral("playing"), QStringLiteral("00:03"), playing);
    list.AddItem(QStringLiteral("next before"), QStringLiteral("00:03"),
                 song(QStringLiteral("before.wav"), 3));
    ASSERT_TRUE(OpenName(playing, true));
    CurrentIndex = 0;
    ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 1000);
    form<UserList>().ReadChosenListAside(listPath);
    ASSERT_TRUE(WaitFor([&] { return hold.Holding(); }));

    CurrentPosition = 3.5;
    player().mmTimerTick();
    EXPECT_EQ(CurrentFile, playing) << "the song's end did not wait for the list";
    hold.LetGo();
    ASSERT_TRUE(WaitFor([] { return !form<UserList>().ReadingList(); }));
    ASSERT_EQ(list.ListCount(), 2001);
    CurrentPosition = 3.5; // the song stays at its end
    player().mmTimerTick();
    EXPECT_EQ(CurrentFile, last);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

} // namespace
} // namespace canterel::test
