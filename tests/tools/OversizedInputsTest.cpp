// Every command refuses a file far larger than any real one in the same words: its size and the
// limit in MiB, on stderr, with exit code 1.
#include "tools/ToolRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

struct Oversized {
    const char* name;
    qint64 bytes;
    QStringList arguments; // the file's path is put in place of "FILE"
    const char* refusal;
};

TEST(OversizedInputsTest, EachCommandRefusesAFileFarTooLargeInMiBWithExitCode1) {
    const qint64 mib = qint64(1) << 20;
    const Oversized cases[] = {
        {"big.m3u",
         65 * mib,
         {QStringLiteral("playlist"), QStringLiteral("FILE")},
         "it holds 65.0 MiB, more than any playlist (at most 64.0 MiB)"},
        {"big.mid",
         65 * mib,
         {QStringLiteral("midi"), QStringLiteral("FILE"), QStringLiteral("--info")},
         "the file holds 65.0 MiB, more than any MIDI song (at most 64.0 MiB)"},
        {"big.kar",
         64 * mib + 1,
         {QStringLiteral("lyrics"), QStringLiteral("FILE")},
         "the file holds 64.0 MiB (67108865 bytes), more than any MIDI song (at most 64.0 MiB "
         "(67108864 bytes))"},
        {"big.lrc",
         17 * mib,
         {QStringLiteral("lyrics"), QStringLiteral("FILE")},
         "the file holds 17.0 MiB, more than any lyrics (at most 16.0 MiB are read)"},
    };
    QTemporaryDir folder;
    for (const Oversized& each : cases) {
        SCOPED_TRACE(each.name);
        const QString path = folder.filePath(QString::fromLatin1(each.name));
        QFile file(path);
        // A song starts as a MIDI song, so that only its size is wrong; the rest is a hole on
        // the disk.
        const QByteArray start =
            path.endsWith(QLatin1String(".mid")) || path.endsWith(QLatin1String(".kar"))
                ? QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14)
                : QByteArray("[00:01.00]la\n");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(start) == start.size() &&
                    file.resize(each.bytes));
        file.close();
        QStringList arguments = each.arguments;
        arguments.replaceInStrings(QStringLiteral("FILE"), path);

        const test::ToolRun run = test::RunTool(arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(each.refusal))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String(" bytes, far"))) << run.err.toStdString();
    }
}

} // namespace
} // namespace canterel
