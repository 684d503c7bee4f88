// canterel-tool edit: a text split into rows and one tap per word stamps each row a quarter
// second before its tap; the offset moves only the rows it names.
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString tool = QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel-tool");

QStringList run(const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class EditCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QString mp3 = canterel::test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"));
        CANTEREL_REQUIRE_TESTDATA(mp3);
        song_ = dir_.filePath(QStringLiteral("Danny Boy.mp3")); // alone: no lyrics beside it
        ASSERT_TRUE(QFile::copy(mp3, song_));
        words_ = dir_.filePath(QStringLiteral("words.txt"));
        QFile text(words_);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Oh Danny boy\r\nthe pipes the pipes\r\nare calling\r\nfrom glen to glen\r\n");
    }

    QTemporaryDir dir_;
    QString song_;
    QString words_;
};

TEST_F(EditCommand, EachWordIsStampedAtItsTapLessAQuarterSecond) {
    const std::vector<double> taps = {10, 11.5, 12, 13, 14.2, 15, 16.37, 17, 18, 19, 20.001, 21, 22.5};
    QStringList tapText;
    for (const double t : taps) tapText << QString::number(t);
    const QStringList lines =
        run({QStringLiteral("edit"), song_, QStringLiteral("--text"), words_, QStringLiteral("--tap"), tapText.join(',')});
    ASSERT_EQ(lines.size(), int(taps.size()) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("file: ") + song_);
    const char* const words[] = {"Oh ", "Danny ", "boy", "the ", "pipes ", "the ", "pipes",
                                 "are ", "calling", "from ", "glen ", "to ", "glen"};
    for (size_t i = 0; i < taps.size(); ++i) {
        const QStringList fields = lines[int(i) + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 4) << i;
        EXPECT_EQ(fields[0].toInt(), int(i) + 1);
        EXPECT_NEAR(fields[1].toDouble(), taps[i] - 0.25, 0.001) << i;
        EXPECT_EQ(fields[3], QString::fromLatin1(words[i]));
    }
    EXPECT_EQ(lines[3].split('\t')[2], QStringLiteral("1")); // "boy" ends the first line
}

TEST_F(EditCommand, TheOffsetMovesTheNamedRowsAsShown) {
    const QStringList lines = run({QStringLiteral("edit"), song_, QStringLiteral("--text"), words_,
                                   QStringLiteral("--tap"), QStringLiteral("10,11.5,12"),
                                   QStringLiteral("--offset"), QStringLiteral("2-3:-0.5"), QStringLiteral("--rows")});
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("1\t00:09,750\t\tOh \tOh Danny boy"));
    EXPECT_EQ(lines[2], QStringLiteral("2\t00:10,750\t\tDanny \tOh Danny boy"));
    EXPECT_EQ(lines[3], QStringLiteral("3\t00:11,250\tbreak\tboy\tOh Danny boy"));
    EXPECT_EQ(lines[4], QStringLiteral("4\t0\t\tthe \tthe pipes the pipes"));
}

} // namespace
