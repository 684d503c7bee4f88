// Every test program runs with a QApplication on the offscreen platform, so widgets, fonts and
// timers behave as in the program without a display, and with settings and data folders of its
// own: ctest runs the programs side by side, and one program's settings must not reach another.
// With CANTEREL_MEDIA_SKIPS naming a file, each test skipped for want of the shared test media
// adds its name there, one line each, so that the test command can say how many were skipped:
// ctest counts a skipped case as passed.
// Each test leaves the current folder as it found it.
#include "support/TestData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>

namespace {

class MediaSkips final : public ::testing::EmptyTestEventListener {
public:
    explicit MediaSkips(QString path) : path_(std::move(path)) {}

    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!test.result()->Skipped() || !forWantOfMedia(*test.result())) return;
        // One short write to a file opened for appending: the programs ctest runs side by side
        // add their lines whole.
        QFile file(path_);
        const QByteArray line =
            QByteArray(test.test_suite_name()) + '.' + test.name() + '\n';
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
            ADD_FAILURE() << "cannot note the skipped test in " << path_.toStdString();
    }

private:
    static bool forWantOfMedia(const ::testing::TestResult& result) {
        for (int i = 0; i < result.total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result.GetTestPartResult(i);
            if (part.skipped() &&
                std::string_view(part.message()).find(canterel::test::MediaMissing) !=
                    std::string_view::npos)
                return true;
        }
        return false;
    }

    QString path_;
};

// The program's file dialogs enter the chosen file's folder (the platform's own do), and a test's
// chosen files lie in its scratch folders, gone once it ends: each test puts the current folder
// back as it found it, so that the tests after it in the same run, and the relative paths they
// give, start from where the program started.
class CurrentFolderKept final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { folder_ = QDir::currentPath(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (QDir::currentPath() != folder_ && !QDir::setCurrent(folder_))
            ADD_FAILURE() << "cannot go back to the current folder " << folder_.toStdString();
    }

private:
    QString folder_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    qputenv("CANTEREL_CONFIG_DIR", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderKept);
    if (const QString skips = qEnvironmentVariable("CANTEREL_MEDIA_SKIPS"); !skips.isEmpty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new MediaSkips(skips));
    return RUN_ALL_TESTS();
}
