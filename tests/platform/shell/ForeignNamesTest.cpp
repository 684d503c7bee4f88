#include "platform/shell/ForeignNames.h"

#include "platform/shell/UserFile.h"
#include "support/ForeignName.h"
#include "support/TestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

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

} // namespace
} // namespace canterel::platform
