// canterel-tool karaoke and midi: a KAR song played to a time shows its lyrics with the sung
// part lit; a look inside changes no setting and prints no painter warning.
#include "ToolRun.h"
#include "midi/MidiFixtures.h"
#include "support/TestData.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using canterel::test::RunTool;
using canterel::test::ToolRun;

// The default text and highlight colours of the karaoke lines.
constexpr QRgb Text = 0xff7d8cbd;
constexpr QRgb Highlight = 0xffceddfd;

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// The tool runs with settings of its own: a folder the test can look into afterwards.
class KaraokeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("CANTEREL_CONFIG_DIR");
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(settings()));
    }
    void TearDown() override { qputenv("CANTEREL_CONFIG_DIR", saved_); }

    QString settings() const { return dir_.filePath(QStringLiteral("settings")); }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(KaraokeCommandTest, AKarSongShowsItsLyricsLitAtTheTime) {
    const QString kar = canterel::test::testData(QStringLiteral("kar/Negra_Sombra.kar"));
    CANTEREL_REQUIRE_TESTDATA(kar);
    const QString out = dir_.filePath(QStringLiteral("frame.png"));
    const ToolRun run =
        RunTool({QStringLiteral("karaoke"), kar, QStringLiteral("--at"), QStringLiteral("42.5"),
                 QStringLiteral("--size"), QStringLiteral("500x350"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage frame(out);
    ASSERT_EQ(frame.size(), QSize(500, 350));
    EXPECT_GT(Count(frame, Highlight), 100) << "the sung part";
    EXPECT_GT(Count(frame, Text), 100) << "the part still to sing";
    EXPECT_FALSE(run.err.contains(QStringLiteral("QPainter"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(settings()).isEmpty()) << "no setting was written";
}

// MIDI songs of lyric events: lines started with "/" (a real song), and a last line with no break
// after it, each shown while sung with a part sung and a part still to sing.
TEST_F(KaraokeCommandTest, MidiLyricEventSongsShowTheSungLine) {
    const QString linda = canterel::test::testData(QStringLiteral("midi/lindaamiga.mid"));
    CANTEREL_REQUIRE_TESTDATA(linda);
    const QString worldAgain = canterel::test::midi::save(
        dir_.filePath(QStringLiteral("world.mid")),
        canterel::test::midi::file(0, 480, {canterel::test::midi::worldAgain()}));
    const struct {
        QString song;
        const char* at;
    } cases[] = {{linda, "3"}, {linda, "20"}, {worldAgain, "0.5"}, {worldAgain, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const QString out = dir_.filePath(QStringLiteral("frame.png"));
        const ToolRun run = RunTool({QStringLiteral("karaoke"), c.song, QStringLiteral("--at"),
                                     QString::fromLatin1(c.at), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage frame(out);
        EXPECT_GT(Count(frame, Highlight), 100) << "the sung part";
        EXPECT_GT(Count(frame, Text), 100) << "the part still to sing";
    }
}

TEST_F(KaraokeCommandTest, TheMidiCommandPrintsNoPainterWarningAndWritesNoSetting) {
    const QString kar = canterel::test::testData(QStringLiteral("kar/Negra_Sombra.kar"));
    CANTEREL_REQUIRE_TESTDATA(kar);
    const QString out = dir_.filePath(QStringLiteral("heard.wav"));
    for (const QStringList& args :
         {QStringList{QStringLiteral("midi"), kar, QStringLiteral("--info")},
          QStringList{QStringLiteral("midi"), kar, QStringLiteral("--render"), out,
                      QStringLiteral("--seconds"), QStringLiteral("1")}}) {
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("QPainter"))) << run.err.toStdString();
        EXPECT_TRUE(QDir(settings()).isEmpty()) << args.join(u' ').toStdString();
    }
}

} // namespace
