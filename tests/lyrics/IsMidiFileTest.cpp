/*
 * Checks that IsMidiFile goes by the first four bytes of a file, the letters MThd in exactly that
 * case, and not by its extension or by what follows. Small files written into a song folder pin
 * the rule down, and sample files then confirm it on real and malformed data.
 */
#include "lyrics/IsMidiFile.h"

#include "LyricsTestFiles.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(IsMidiFile, LooksOnlyAtTheFirstFourBytes) {
    const test::SongFolder dir;
    // QByteArrayLiteral takes its size from the literal, so the NUL bytes after MThd are written
    // too; a plain C string would end there.
    const struct {
        const char* name;
        QByteArray bytes;
        bool midi;
    } cases[] = {
        {"header.mid", QByteArrayLiteral("MThd\0\0\0\x06"), true},
        {"bare.bin", QByteArrayLiteral("MThd"), true},
        {"short.mid", QByteArrayLiteral("MTh"), false},
        {"empty.mid", QByteArray(), false},
        {"riff.mid", QByteArrayLiteral("RIFF\0\0\0\0WAVE"), false},
        {"lower.mid", QByteArrayLiteral("mthd\0\0\0\x06"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMidiFile(dir.write(c.name, c.bytes)), c.midi) << c.name;
}

TEST(IsMidiFile, EmptyOrMissingPathIsNotMidi) {
    EXPECT_FALSE(IsMidiFile(QString()));
    EXPECT_FALSE(IsMidiFile(QStringLiteral("/nonexistent/folder/song.mid")));
}

TEST(IsMidiFile, RealFiles) {
    const QString kar = test::testData("kar/twinkle.kar");
    CANTEREL_REQUIRE_TESTDATA(kar);
    EXPECT_TRUE(IsMidiFile(kar));
    EXPECT_TRUE(IsMidiFile(test::testData("midi/test.mid")));
    EXPECT_FALSE(IsMidiFile(test::testData("midi/malformed/test-not-a-midi-file.mid")));
    EXPECT_FALSE(IsMidiFile(test::testData("midi/malformed/test-empty-file.mid")));
    EXPECT_FALSE(IsMidiFile(test::testData("mp3/xing.mp3")));
}

} // namespace
} // namespace canterel
