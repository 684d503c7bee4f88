#include "platform/shell/FileReplace.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::platform {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class FileReplaceTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Nothing but the named files: no temporary file is left behind.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

TEST_F(FileReplaceTest, ReplacesAndCreatesKeepingPermissions) {
    const QString old = path("old.txt");
    writeFile(old, "before");
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);
    const FileWriteResult replaced = ReplaceFile(old, {"af", "ter"});
    ASSERT_TRUE(replaced.ok) << replaced.error.toStdString();
    EXPECT_EQ(contentOf(old), "after");
    EXPECT_EQ(QFile::permissions(old) & 0x70ff, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(ReplaceFile(path("new.txt"), {"new"}).ok);
    EXPECT_EQ(contentOf(path("new.txt")), "new");
    EXPECT_EQ(entries(), (QStringList{"new.txt", "old.txt"}));
}

TEST_F(FileReplaceTest, LinkStaysALinkToTheReplacedFile) {
    writeFile(path("target.txt"), "before");
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
    ASSERT_TRUE(ReplaceFile(path("link.txt"), {"after"}).ok);
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(contentOf(path("target.txt")), "after");
}

// A full disk (here a limit on the size of files) fails the save at the write that does not fit,
// whether the new text is a little or much longer than the limit, and leaves the old file whole.
TEST_F(FileReplaceTest, FullDiskLeavesTheOldFileWholeAndSaysWhy) {
    const QString settings = path("settings.reg");
    writeFile(settings, "old settings");
    for (const qsizetype size : {qsizetype(200), qsizetype(5000), qsizetype(1 << 20)}) {
        const QByteArray big(size, 'x');
        FileWriteResult result;
        {
            const test::FileSizeLimit fullDisk(100);
            result = ReplaceFile(settings, {big});
        }
        EXPECT_FALSE(result.ok) << size;
        EXPECT_TRUE(result.error.startsWith(settings + QStringLiteral(": "))) << result.error.toStdString();
        EXPECT_EQ(contentOf(settings), "old settings") << size;
        EXPECT_EQ(entries(), QStringList{"settings.reg"}) << size;
    }
}

// Read-only files and folders are refused the same way for every user, the administrator too. A
// folder that is not there, or a file where the path needs a folder, is named as it is.
TEST_F(FileReplaceTest, ReadOnlyFileOrFolderAndSpecialFilesAreRefused) {
    const QString locked = path("locked.m3u");
    writeFile(locked, "old list");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString folder = path("folder");
    QDir().mkdir(folder);
    const QString file = path("file");
    writeFile(file, "a file");
    struct Case {
        QString path;
        QString why;
    };
    const Case cases[] = {
        {locked, QStringLiteral("the file is read-only")},
        {folder, QStringLiteral("not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("not a regular file")},
        {path("gone/deeper/new.m3u"), QStringLiteral("the folder ") + path("gone/deeper") +
                                          QStringLiteral(" is not there")},
        {file + QStringLiteral("/new.m3u"), file + QStringLiteral(" is a file, not a folder")},
        {file + QStringLiteral("/deeper/new.m3u"), file + QStringLiteral(" is a file, not a folder")},
    };
    for (const Case& refused : cases) {
        const FileWriteResult result = ReplaceFile(refused.path, {"new"});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, refused.path + QStringLiteral(": ") + refused.why);
    }
    EXPECT_EQ(contentOf(file), "a file");
    EXPECT_EQ(contentOf(locked), "old list");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const FileWriteResult inLocked = ReplaceFile(folder + QStringLiteral("/new.m3u"), {"new"});
    EXPECT_EQ(inLocked.error, folder + QStringLiteral("/new.m3u: the folder is read-only"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace canterel::platform
