/*
 * Checks the small helpers around files, folders, fonts, null-padded strings and child processes
 * against the real system: real temporary files, the installed fonts and common shell programs.
 * The tests are independent and share no state.
 */
#include "core/SystemHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace canterel {
namespace {

// An empty file, a folder, a missing path and an empty name all count as not existing.
TEST(FileExists, NeedsANonEmptyFile) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    QFile(empty).open(QIODevice::WriteOnly);
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Closing flushes the byte to disk; until then the file could still show a size of zero.
    f.close();
    EXPECT_TRUE(FileExists(full));
    EXPECT_FALSE(FileExists(empty));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
}

// A second call has to give the same folder, so callers may build paths from it at different
// times. The mode 0700 keeps other users out.
TEST(GetTempDir, IsPrivateAndEndsInASeparator) {
    const QString dir = GetTempDir();
    EXPECT_TRUE(dir.endsWith(QLatin1Char('/')));
    EXPECT_EQ(dir, GetTempDir());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(GetSystemDir, IsAFolderWithoutTrailingSeparator) {
    const QString dir = GetSystemDir();
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_FALSE(dir.endsWith(QLatin1Char('/')));
}

TEST(FontExists, IsCaseSensitive) {
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty()) GTEST_SKIP() << "no fonts installed";
    const QString name = families.first();
    EXPECT_TRUE(FontExists(name));
    // The upper-case name proves something just when it differs from the real one and is not
    // itself an installed family.
    if (name.toUpper() != name && !families.contains(name.toUpper())) {
        EXPECT_FALSE(FontExists(name.toUpper()));
    }
    EXPECT_FALSE(FontExists(QStringLiteral("No Such Font Family 1234")));
    EXPECT_FALSE(FontExists(QString()));
}

// TrimTrailingNulls changes its argument and returns the result as well, so both are compared. It
// keeps nulls inside the text, while TrimAtNull cuts at the first: "ab", null, "c", null, null
// gives "ab", null, "c" from one and "ab" from the other.
TEST(TrimNulls, TableOfCases) {
    const QChar nul(0);
    struct Case {
        QString in, trailing, atNull;
    } cases[] = {
        {QString(3, nul), QString(), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("ab") + nul + QStringLiteral("c") + nul + nul,
         QStringLiteral("ab") + nul + QStringLiteral("c"), QStringLiteral("ab")},
        {QStringLiteral("abc") + nul + QStringLiteral("def"),
         QStringLiteral("abc") + nul + QStringLiteral("def"), QStringLiteral("abc")},
        {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (auto& c : cases) {
        QString text = c.in;
        EXPECT_EQ(TrimTrailingNulls(text), c.trailing);
        EXPECT_EQ(text, c.trailing);
        EXPECT_EQ(TrimAtNull(c.in), c.atNull);
    }
}

TEST(RunAndWait, GivesTheExitCode) {
    EXPECT_EQ(RunAndWait(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}),
              3);
    EXPECT_EQ(RunAndWait(QStringLiteral("true"), {}), 0);
}

TEST(RunAndWait, ArgumentsAreNotInterpretedByAShell) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("made"));
    // With a shell, the ";" would run touch.
    RunAndWait(QStringLiteral("echo"), {QStringLiteral("x;"), QStringLiteral("touch"), marker});
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(RunAndWait, MissingProgramGivesMinusOne) {
    EXPECT_EQ(RunAndWait(QStringLiteral("/no/such/program-canterel"), {}), -1);
}

// The limit of 200 milliseconds is far below the 30 seconds of sleep. The result is -1, the same
// as for a program that cannot be started, so callers cannot tell the two apart by it.
TEST(RunAndWait, KillsAProgramPastTheTimeLimit) {
    EXPECT_EQ(
        RunAndWait(QStringLiteral("sleep"), {QStringLiteral("30")}, std::chrono::milliseconds(200)),
        -1);
}

} // namespace
} // namespace canterel
