#include "lyrics/KarTitle.h"

#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

QByteArray metaEvent(int type, const QByteArray& text) {
    QByteArray event;
    event.append('\0').append(char(0xFF)).append(char(type)).append(char(text.size()));
    return event + text;
}

// A format-0 file with one track holding the given events.
QByteArray midiWith(const QByteArray& events) {
    const QByteArray track = events + QByteArrayLiteral("\0\xFF\x2F\0");
    QByteArray file = QByteArrayLiteral("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk");
    const auto n = static_cast<quint32>(track.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return file + track;
}

MidiRead readBytes(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.kar");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    MidiRead reader;
    reader.setFilename(path);
    return reader;
}

TEST(KarTitle, TitleAndArtistFromTheFirstTwoTitleTexts) {
    const struct {
        const char* name;
        QByteArray events;
        const char* title;
        const char* artist;
    } cases[] = {
        {"header then two titles",
         metaEvent(1, "@KMIDI KARAOKE FILE") + metaEvent(1, "@V0100") + metaEvent(1, "@TMY SONG") +
             metaEvent(1, "@TBIG BAND"),
         "My Song", "Big Band"},
        {"single title", metaEvent(1, "@Tsilent night"), "Silent Night", ""},
        {"track names are not titles", metaEvent(3, "@TMY SONG") + metaEvent(3, "@TBAND"), "", ""},
        {"empty first title sets nothing", metaEvent(1, "@T") + metaEvent(1, "@TBIG BAND"), "", ""},
        {"only the first three occurrences count",
         metaEvent(3, "@Tone") + metaEvent(3, "@Ttwo") + metaEvent(3, "@Tthree") +
             metaEvent(1, "@TFOUR"),
         "", ""},
        {"words split at blanks only", metaEvent(1, "@Tdon't STOP-me now"), "Don't Stop-me Now",
         ""},
    };
    for (const auto& c : cases) {
        const MidiRead reader = readBytes(midiWith(c.events));
        EXPECT_EQ(reader.Title(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(reader.Artist(), QString::fromUtf8(c.artist)) << c.name;
    }
}

TEST(KarTitle, LyingEventLengthIsCutAtTheEndOfTheFile) {
    QByteArray bytes = midiWith(metaEvent(1, "@TMY SONG"));
    const qsizetype at = bytes.indexOf("@T");
    bytes[at - 1] = char(0xFF);
    bytes.truncate(at + 9);
    EXPECT_EQ(readBytes(bytes).Title(), QStringLiteral("My Song"));
}

TEST(KarTitle, MissingOrTruncatedFilesLeaveTheTextsAlone) {
    MidiRead reader;
    reader.setTitle(QStringLiteral("kept"));
    reader.setFilename(QStringLiteral("/nonexistent/song.kar"));
    EXPECT_EQ(reader.Title(), QStringLiteral("kept"));
    for (qsizetype length : {0, 3, 14, 21, 24}) {
        const MidiRead cut = readBytes(midiWith(metaEvent(1, "@TMY SONG")).left(length));
        EXPECT_TRUE(cut.Title().isEmpty()) << length;
    }
}

TEST(KarTitle, StoredValuesComeBack) {
    MidiRead reader;
    reader.setLength(12.5);
    reader.setArtist(QStringLiteral("Someone"));
    EXPECT_EQ(reader.Length(), 12.5);
    EXPECT_EQ(reader.Artist(), QStringLiteral("Someone"));
}

TEST(KarTitle, RealKaraokeFiles) {
    const QString negra = test::testData("kar/Negra_Sombra.kar");
    CANTEREL_REQUIRE_TESTDATA(negra);
    const struct {
        const char* file;
        const char* title;
        const char* artist;
    } cases[] = {
        {"kar/Negra_Sombra.kar", "Negra Sombra", "Music: Xoan Montes (1840-1899)"},
        {"kar/twinkle.kar", "Twinkle, Twinkle, Little Star", ""},
        {"kar/test-karaoke-kar.mid", "Mary Was A Little Lame", ""},
        {"midi/tttheme2.mid", "", ""},
    };
    for (const auto& c : cases) {
        MidiRead reader;
        reader.setFilename(test::testData(c.file));
        EXPECT_EQ(reader.Title(), QString::fromUtf8(c.title)) << c.file;
        EXPECT_EQ(reader.Artist(), QString::fromUtf8(c.artist)) << c.file;
    }
}

} // namespace
} // namespace canterel
