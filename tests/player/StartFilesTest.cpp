// The files named on the command line: the first plays as the only row, the saved list comes
// back over it, the others join the playlist.
#include "PlayerFixture.h"
#include "support/SpecialFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace canterel::test {
namespace {

class StartFilesTest : public PlayerFixture {
protected:
    FlatList& list() { return form<UserList>().MMLISTA(); }
    QStringList rows() {
        QStringList paths;
        for (int row = 0; row < list().ListCount(); ++row)
            paths << list().ListPath(row);
        return paths;
    }
    void TearDown() override {
        PlayerFixture::TearDown();
        QFile::remove(SavedPlaylistPath());
    }
};

TEST_F(StartFilesTest, TheFirstPlaysAloneAndTheOthersJoinThePlaylist) {
    const QString first = song("first.wav", 3);
    const QString second = song("second.wav", 3);
    const QString third = song("third.wav", 3);
    QStringList files{first, second};
    for (const QString& special : MakeSpecialFiles(dir_.path(), "start"))
        files << special;
    files << dir_.filePath("missing.wav") << third;
    QFile::remove(SavedPlaylistPath());

    player().OpenStartFiles(files);
    EXPECT_EQ(CurrentFile, first);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(list().CurrentPlaying(), 0);
    EXPECT_EQ(rows(), (QStringList{first, second, third}));
    EXPECT_EQ(list().ListTime(1), QStringLiteral("00:03")) << "an added row is read for its time";
}

// Files named as the shell gives them, relative to where the program starts, join the list
// with their full paths, so the list still finds them when the program starts elsewhere.
TEST_F(StartFilesTest, RelativePathsBecomeFullPaths) {
    const QString first = song("first.wav", 3);
    const QString second = song("second.wav", 3);
    QDir().mkpath(dir_.filePath("sub"));
    const QString third = song("sub/third.wav", 3);
    QFile::remove(SavedPlaylistPath());
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.filePath("sub")));
    player().OpenStartFiles({"../first.wav", "../second.wav", "third.wav", "./third.wav"});
    QDir::setCurrent(started);
    EXPECT_EQ(CurrentFile, first);
    const QStringList paths = rows();
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(paths.mid(1), (QStringList{second, third, third}));
}

TEST_F(StartFilesTest, TheSavedListReplacesTheFirstsRowAndTheOthersFollowIt) {
    const QString saved = song("saved.wav", 3);
    QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath());
    QFile file(SavedPlaylistPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#EXTM3U\r\n#EXTINF:3,saved\r\n" + saved + "\r\n").toLocal8Bit());
    file.close();
    const QString first = song("first.wav", 3);
    const QString second = song("second.wav", 3);

    player().OpenStartFiles({first, second});
    // The saved list is read aside; the others follow its rows.
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (form<UserList>().ReadingList() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(CurrentFile, first) << "the first song plays on";
    EXPECT_EQ(rows(), (QStringList{saved, second}));
}

} // namespace
} // namespace canterel::test
