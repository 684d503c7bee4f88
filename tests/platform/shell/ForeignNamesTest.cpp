#include "platform/shell/ForeignNames.h"

#include "platform/shell/UserFile.h"
#include "support/ForeignName.h"
#include "support/TestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel::platform {
namespace {

class ForeignNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString song = test::testData(QStringLiteral("mp3/no-tags.mp3"));
        CANTEREL_REQUIRE_TESTDATA(song);
        ASSERT_TRUE(dir.isValid());
        latin1Copy.emplace(song, dir.path(), "caf\xE9.mp3");
        latin1 = latin1Copy->path();
        ASSERT_FALSE(latin1.isEmpty());
        utf8 = dir.filePath(QStringLiteral("caf\u00E9 utf8.mp3"));
        ASSERT_TRUE(QFile::copy(song, utf8));
    }

    QTemporaryDir dir;
    std::optional<test::CopyUnderName> latin1Copy;
    QString latin1; // the Latin-1 name as it reaches the program
    QString utf8;
};

// A file whose name on disk is not UTF-8 is refused with that reason, by the open of every user's
// file and for the libraries that open by name: not as a file that does not exist.
TEST_F(ForeignNamesTest, AFileNamedInLatin1IsRefusedForItsName) {
    ASSERT_TRUE(latin1.contains(QChar::ReplacementCharacter));
    QFile file;
    QString why;
    EXPECT_FALSE(OpenUserFile(file, latin1, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("\"caf\\xE9.mp3\", is not UTF-8")))
        << why.toStdString();
    EXPECT_EQ(UserFileRefusal(latin1), why);
    EXPECT_EQ(ForeignNameRefusal(latin1), why);
}

// The same name as a playlist in a code page held it: its letters name no file, its bytes do.
TEST_F(ForeignNamesTest, ANameReadFromAListIsFoundByItsBytes) {
    const QString letters = dir.filePath(QStringLiteral("caf\u00E9.mp3"));
    EXPECT_TRUE(ForeignNameRefusal(letters).isEmpty());
    EXPECT_TRUE(ForeignNameRefusal(letters, "caf\xE9.mp3").contains(QStringLiteral("not UTF-8")));
}

// A path keeps the bytes it was read with: whatever they are, they come back whole, and a path of
// valid UTF-8 is its plain text. Bytes that are not UTF-8 are shown as the system's names read.
TEST(PathBytes, APathKeepsItsBytesWhole) {
    QByteArray everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += char(b);
    const struct {
        const char* what;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"ASCII", "/music/a.mp3", true},
        {"UTF-8", "/m\xC3\xBAsica/caf\xC3\xA9 \xF0\x9F\x8E\xA4.mp3", true},
        {"Latin-1", "/m\xFAsica/caf\xE9.mp3", false},
        {"an overlong slash", "/a\xC0\xAF" "b", false},
        {"an encoded surrogate", "/a\xED\xA0\x80" "b", false},
        {"a cut sequence at the end", "/a\xE2\x82", false},
        {"past U+10FFFF", "/a\xF4\x90\x80\x80", false},
        {"every byte", everyByte, false},
        {"a byte order mark first", "\xEF\xBB\xBF" "a.mp3", true},
        {"a byte order mark behind a byte kept", "/caf\xE9\xEF\xBB\xBF.mp3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = PathOfBytes(c.bytes);
        EXPECT_EQ(PathBytes(path), c.bytes);
        EXPECT_EQ(KeepsForeignBytes(path), !c.utf8);
        if (c.utf8) {
            EXPECT_EQ(path.toUtf8(), c.bytes);
        }
    }
    EXPECT_EQ(ShownPath(PathOfBytes("/m\xFAsica/caf\xE9.mp3")), QFile::decodeName("/m\xFAsica/caf\xE9.mp3"));
    const QString pair = QStringLiteral("a") + QChar(0xD83C) + QChar(0xDCA4); // U+1F0A4, not a kept byte
    EXPECT_FALSE(KeepsForeignBytes(pair));
    EXPECT_EQ(PathBytes(pair), pair.toUtf8());
}

// A path that keeps its bytes is looked up by them: the song whose name, or whose folder's name,
// is not UTF-8 is told so, each of two names that read alike for itself; bytes that name nothing
// are not.
TEST_F(ForeignNamesTest, APathThatKeepsItsBytesIsLookedUpByThem) {
    const QByteArray folder = QFile::encodeName(dir.path()) + "/f\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    {
        const test::CopyUnderName inFolder(utf8, dir.path(), "f\xE9/x.mp3");
        const test::CopyUnderName e8(utf8, dir.path(), "caf\xE8.mp3");
        EXPECT_TRUE(ForeignNameRefusal(PathOfBytes(folder + "/x.mp3"))
                        .contains(QStringLiteral("its folder, \"f\\xE9\", is not UTF-8")));
        EXPECT_EQ(ForeignNameOnDisk(e8.kept()), e8.bytes());
        EXPECT_EQ(ForeignNameOnDisk(latin1Copy->kept()), latin1Copy->bytes());
        EXPECT_TRUE(ForeignNameRefusal(PathOfBytes(QFile::encodeName(dir.path()) + "/caf\xEA.mp3")).isEmpty());
    }
    ::rmdir(folder.constData());
}

// Nothing is said of a file that opens, of one that is not there at all, nor of bytes that are
// UTF-8 (a list read in the wrong code page, not a name that is not UTF-8).
TEST_F(ForeignNamesTest, OtherPathsAreNotForeignNames) {
    const QString missing = dir.filePath(QStringLiteral("missing \uFFFD.mp3"));
    const struct {
        const char* what;
        QString path;
        QByteArray nameOnDisk;
    } cases[] = {
        {"a UTF-8 name", utf8, {}},
        {"no such file", missing, {}},
        {"no such file, by bytes", missing, "missing \xE8.mp3"},
        {"UTF-8 bytes", dir.filePath(QStringLiteral("caf\u00C3\u00A9 utf8.mp3")),
         "caf\xC3\xA9 utf8.mp3"},
        {"no path", QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ForeignNameRefusal(c.path, c.nameOnDisk).isEmpty()) << c.what;
    QFile file;
    QString why;
    EXPECT_FALSE(OpenUserFile(file, missing, &why));
    EXPECT_EQ(why, QStringLiteral("No such file or directory"));
    EXPECT_TRUE(UserFileRefusal(utf8).isEmpty());
}

// A path that goes up out of a linked folder ("home/lists" a link to "../data/lists") is looked
// up where the system opens it, up from where the link leads: the song there under a name that is
// not UTF-8 is told, by its name as a list held it and by the name the system gave; the same song
// where the path's letters lead ("home") is not the path's.
TEST_F(ForeignNamesTest, APathUpOutOfALinkedFolderIsLookedUpWhereItOpens) {
    const QByteArray d = QFile::encodeName(dir.path());
    for (const char* folder : {"/home", "/data", "/data/lists"})
        ASSERT_EQ(::mkdir((d + folder).constData(), 0755), 0);
    ASSERT_EQ(::symlink("../data/lists", (d + "/home/lists").constData()), 0);
    const QString up = dir.filePath(QStringLiteral("home/lists/../"));
    for (const char* side : {"data", "home"}) {
        SCOPED_TRACE(side);
        const test::CopyUnderName song(utf8, dir.filePath(QString::fromLatin1(side)), "caf\xE9.mp3");
        ASSERT_FALSE(song.path().isEmpty());
        const std::string opened =
            side == std::string_view("data") ? (d + "/home/lists/../caf\xE9.mp3").toStdString() : std::string();
        EXPECT_EQ(ForeignNameOnDisk(up + QStringLiteral("caf\u00E9.mp3"), "caf\xE9.mp3").toStdString(), opened)
            << "by the list's bytes";
        EXPECT_EQ(ForeignNameOnDisk(up + QStringLiteral("caf\uFFFD.mp3")).toStdString(), opened)
            << "by the system's name";
    }
}

} // namespace
} // namespace canterel::platform
