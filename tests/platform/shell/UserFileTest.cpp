/*
 * Checks two small helpers with tables of cases: one cuts a path at its first NUL character, the
 * other reads an open file up to a byte limit. Each reading case writes its file anew, closes it
 * and reads it back through OpenUserFile.
 */
#include "platform/shell/UserFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::platform {
namespace {

// What the file holds, no more than the limit, whatever the limit: memory follows the file, so
// even a limit no memory could hold reads a small file.
TEST(PathBeforeNul, APathEndsAtItsFirstNul) {
    // QStringLiteral keeps the characters behind a NUL: the third path has five characters, of
    // which only the first is left.
    const struct {
        QString path, expected;
    } cases[] = {{QStringLiteral("/songs/a.jpg"), QStringLiteral("/songs/a.jpg")},
                 {QStringLiteral("/songs/a.jpg\0junk"), QStringLiteral("/songs/a.jpg")},
                 {QStringLiteral("a\0b\0c"), QStringLiteral("a")},
                 {QStringLiteral("\0/songs/a.jpg"), QString()},
                 {QString(), QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(PathBeforeNul(c.path), c.expected) << c.path.size();
}

TEST(ReadUpTo, GivesTheFileUpToTheLimit) {
    QTemporaryDir dir;
    // These are 204803 bytes; the different last three show that the tail was read too.
    const QByteArray content = QByteArray(200 * 1024, 'a') + QByteArray("end");
    const struct {
        const char* what;
        QByteArray held;
        qint64 limit;
        QByteArray expected;
    } cases[] = {
        {"small file, large limit", "abc", qint64(16) << 20, "abc"},
        {"limit beyond any memory", "abc", qint64(1) << 50, "abc"},
        {"several blocks", content, qint64(1) << 30, content},
        {"cut at the limit", content, 1000, content.left(1000)},
        {"empty file", "", 100, ""},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("file"));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(c.held);
        // Closing flushes the bytes, so that the second QFile finds them on disk.
        written.close();
        QFile file;
        ASSERT_TRUE(OpenUserFile(file, path));
        EXPECT_EQ(ReadUpTo(file, c.limit), c.expected) << c.what;
        // Stopping at the limit or at the end of the file is no error.
        EXPECT_EQ(file.error(), QFileDevice::NoError) << c.what;
    }
}

} // namespace
} // namespace canterel::platform
