// What a first start and its end leave in the user's folders is what the README tells a
// newcomer the program keeps there: a file written anywhere else, or not named, fails here.
#include "ManagedDisplay.h"
#include "ProgramEnvironment.h"
#include "engine/SilentWav.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;

// Every file under `folder`, as a path relative to it.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (each.hasNext())
        files << QDir(folder).relativeFilePath(each.next());
    return files;
}

QString Readme() {
    QFile file(QStringLiteral(CANTEREL_TESTS_DIR "/../README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FirstStartFilesTest : public test::ManagedDisplayTest {
protected:
    test::ProgramEnvironment environment_;
};

TEST_F(FirstStartFilesTest, TheReadmeNamesEveryFileAFirstStartAndItsEndWrite) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("CANTEREL_CONFIG_DIR");
    QTemporaryDir songs, temporary;
    const QString song = songs.filePath(QStringLiteral("evening.wav"));
    ASSERT_TRUE(test::WriteSilentWav(song, 60, 1));

    QProcess program;
    ASSERT_TRUE(
        display_.StartProgram(program, {song}, temporary.path(), QProcess::ForwardedChannels));
    // The song plays in the karaoke window once it is in the playlist, which the end then saves.
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            for (const auto& [id, place] : display_.Windows(program.processId()))
                if (display_.Name(id) == QLatin1String("KaraokeWindow")) return true;
            return false;
        },
        60s))
        << "the song did not play";
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(60000));
    ASSERT_EQ(program.exitCode(), 0);

    const QString readme = Readme();
    ASSERT_FALSE(readme.isEmpty());
    const QStringList written = FilesUnder(data);
    for (const char* expected :
         {"applications/canterel.desktop", "mime/packages/canterel.xml", "canterel/Canterel.ini"})
        EXPECT_TRUE(written.contains(QLatin1String(expected))) << expected;
    for (const QString& file : written) {
        // The shared MIME database's own files, which update-mime-database makes from the package.
        if (file.startsWith(QLatin1String("mime/")) &&
            !file.startsWith(QLatin1String("mime/packages/")))
            continue;
        EXPECT_TRUE(readme.contains(file)) << "the data folder's " << file.toStdString();
    }
    const QStringList settings = FilesUnder(config);
    EXPECT_FALSE(settings.isEmpty());
    for (const QString& file : settings)
        EXPECT_TRUE(readme.contains(file)) << "the settings folder's " << file.toStdString();
    EXPECT_TRUE(readme.contains(QLatin1String("update-mime-database")));
    EXPECT_TRUE(readme.contains(QLatin1String("CANTEREL_CONFIG_DIR")));
}

} // namespace
} // namespace canterel
