/*
 * Checks which file is played for a chosen one: a lyrics or CDG file gives way to a song of the
 * same base name in its folder, and other paths come back unchanged.
 */
#include "engine/VerifyFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

TEST(VerifyFile, LyricsAndCdgFilesStandForTheirSong) {
    QTemporaryDir dir;
    for (const char* name : {"a.ogg", "a.mid", "b.mid", "c.mp3", "c.ogg", "d.mp3", "e.ogg"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Order matters when several songs fit: c.lrs takes c.mp3 before c.ogg, and a.lrc takes a.ogg
    // before a.mid. A CDG file does not accept an OGG, so e.cdg stays itself, while e.lrs gives
    // e.ogg. The extension's case is ignored, and f.lrc, with no song, is returned as given.
    const struct {
        const char *given, *played;
    } cases[] = {
        {"a.lrc", "a.ogg"}, {"b.KOK", "b.mid"}, {"c.lrs", "c.mp3"}, {"d.cdg", "d.mp3"},
        {"e.cdg", "e.cdg"}, {"f.lrc", "f.lrc"}, {"c.mp3", "c.mp3"}, {"a.txt", "a.txt"},
        {"noext", "noext"}, {"e.lrs", "e.ogg"}, {"d.Cdg", "d.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifyFile(dir.filePath(c.given)), dir.filePath(c.played)) << c.given;
}

} // namespace
} // namespace canterel
