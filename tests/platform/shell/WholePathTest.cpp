#include "platform/shell/WholePath.h"

#include "platform/shell/ForeignNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

// The test's own current folder, the one it found given back at its end.
class InFolder {
public:
    explicit InFolder(const QByteArray& folder) : found_(QDir::currentPath()) {
        entered_ = ::chdir(folder.constData()) == 0;
    }
    ~InFolder() { QDir::setCurrent(found_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    bool Entered() const { return entered_; }

private:
    QString found_;
    bool entered_ = false;
};

// A relative path is made whole against the current folder, by its bytes also where the folder's
// name is not UTF-8, and keeps what it names when the current folder changes later; a whole path
// and the empty one stay as they are.
TEST(WholePathTest, ARelativePathIsTakenInTheCurrentFolderByItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray top = QFile::encodeName(dir.path());
    const QByteArray latin1 = top + "/caf\xE9";
    ASSERT_EQ(::mkdir(latin1.constData(), 0700), 0);
    const struct {
        QByteArray folder;
        QString given;
        QByteArray whole; // its bytes
    } cases[] = {
        {top, QStringLiteral("songs/a.mp3"), top + "/songs/a.mp3"},
        {top, QStringLiteral("./songs//../b.mp3"), top + "/songs/../b.mp3"},
        {top, QStringLiteral("/elsewhere/c.mp3"), "/elsewhere/c.mp3"},
        {top, QStringLiteral("/elsewhere/./x/../c.mp3"), "/elsewhere/x/../c.mp3"},
        {top, QString(), QByteArray()},
        {latin1, QStringLiteral("d.mp3"), latin1 + "/d.mp3"},
        {latin1, QStringLiteral("../e.mp3"), top + "/e.mp3"},
        // A name whose bytes the command line lost keeps its mark.
        {latin1, QStringLiteral("caf\uFFFD.mp3"), latin1 + "/caf\xEF\xBF\xBD.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString() + " in " + c.folder.toStdString());
        QString whole;
        {
            const InFolder in(c.folder);
            ASSERT_TRUE(in.Entered());
            whole = WholePath(c.given);
        }
        EXPECT_EQ(PathBytes(whole), c.whole);
        EXPECT_EQ(PathBytes(WholePath(whole)), c.whole) << "made whole again";
    }
}

// A ".." after a linked folder goes up from where the link leads, as the system opened the path
// given: the whole path names that song, not the one beside the link.
TEST(WholePathTest, AGoingUpAfterALinkedFolderOpensWhatThePathGivenOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/lists")));
    ASSERT_EQ(::symlink("data/lists", QFile::encodeName(dir.filePath("lists")).constData()), 0);
    for (const QString& song : {QStringLiteral("song.mp3"), QStringLiteral("data/song.mp3")}) {
        QFile file(dir.filePath(song));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(song.toUtf8()) > 0);
    }
    QString whole;
    {
        const InFolder in(QFile::encodeName(dir.path()));
        ASSERT_TRUE(in.Entered());
        whole = WholePath(QStringLiteral("lists/../song.mp3"));
    }
    QFile opened(whole);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << whole.toStdString();
    EXPECT_EQ(opened.readAll(), "data/song.mp3");
}

} // namespace
} // namespace canterel::platform
