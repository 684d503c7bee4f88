// Named pipes, folders, devices and links to them given where a file is read: each reader
// refuses them at once, as it refuses a file it cannot read.
#include "cdg/CdgPacketFile.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "engine/VoiceFile.h"
#include "lyrics/IsMidiFile.h"
#include "lyrics/KokReader.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSearch.h"
#include "lyrics/MidiSongData.h"
#include "platform/audio/Decoder.h"
#include "platform/midi/SmfFile.h"
#include "platform/tags/AudioProbe.h"
#include "platform/shell/UserFile.h"
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "playlist/PlaylistFiles.h"
#include "support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel::test {
namespace {

// Each reader has its own way to refuse, so the checks differ: false, a null decoder, an unknown
// kind, empty bytes or an empty list. Every path from MakeSpecialFiles goes through all of them,
// and the trace names the path that failed.
TEST(SpecialFiles, SongReadersRefuseThem) {
    QTemporaryDir dir;
    for (const QString& path : MakeSpecialFiles(dir.path(), "song.mp3")) {
        SCOPED_TRACE(path.toStdString());
        // Opening a named pipe for reading normally blocks until something opens its other end, so
        // a reader that just opened it would hang the test run instead of failing. The time limit
        // turns that into a failure.
        WithinTimeLimit("reading a special file as a song", [&] {
            EXPECT_FALSE(IsMidiFile(path));
            MP3Class info;
            info.setFilename(path);
            EXPECT_FALSE(info.ReadFile());
            EXPECT_EQ(platform::audio::OpenDecoder(path), nullptr);
            EXPECT_EQ(platform::tags::ProbeAudioFile(path).kind, platform::tags::AudioKind::Unknown);
            EXPECT_TRUE(platform::tags::ReadId3v1Bytes(path).isEmpty());
            EXPECT_FALSE(platform::tags::ReadId3v2(path));
            EXPECT_FALSE(ReadMediaFileParts(path));
            EXPECT_TRUE(ReadPlaylistFile(path).empty());
            QString reason;
            EXPECT_FALSE(ReadVoiceFormat(path, reason));
            QByteArray bytes;
            EXPECT_FALSE(ReadMidiFileBytes(path, bytes));
            // This reader reports a refusal in the text of its result, so a filled error is the
            // refusal here.
            EXPECT_FALSE(platform::midi::readSmfFile(path).error.isEmpty());
            CdgPacketFile cdg;
            EXPECT_NE(cdg.Load(path), CdgLoadResult::Loaded);
            // FindLyrics is asked with an emptied model, so lyrics from an earlier path cannot
            // affect its answer.
            ResetLyricsModel();
            EXPECT_EQ(FindLyrics(path), LyricsSource::None);
        });
    }
}

// The one opener every reader goes through says what the file is.
TEST(SpecialFiles, TheOpenerSaysWhatTheyAre) {
    QTemporaryDir dir;
    const std::vector<QString> specials = MakeSpecialFiles(dir.path(), "song.mp3");
    // The texts are matched to the paths by index: the pipe, the folder, then two devices. The
    // array needs one text for each path that MakeSpecialFiles gives, in the same order.
    const char* whys[] = {"is a named pipe, not a file", "is a folder, not a file",
                          "is a device, not a file", "is a device, not a file"};
    for (size_t i = 0; i < specials.size(); ++i) {
        WithinTimeLimit("opening a special file", [&] {
            QFile file;
            QString why;
            EXPECT_FALSE(platform::OpenUserFile(file, specials[i], &why));
            EXPECT_EQ(why, whys[i]) << specials[i].toStdString();
            EXPECT_EQ(platform::UserFileRefusal(specials[i]), whys[i]);
        });
    }
    // A path with nothing at it is refused too, but with the system's own error text instead of a
    // description of the file's kind.
    QFile file;
    QString why;
    EXPECT_FALSE(platform::OpenUserFile(file, dir.filePath("missing.mp3"), &why));
    EXPECT_EQ(why, "No such file or directory");
    // The temporary QFile creates an empty file and closes it when the statement ends. An empty
    // regular file is not a refusal: it opens and its size is 0.
    QFile(dir.filePath("song.mp3")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(platform::OpenUserFile(file, dir.filePath("song.mp3")));
    EXPECT_EQ(file.size(), 0);
}

TEST(SpecialFiles, CompanionReadersRefuseThem) {
    const struct {
        const char* extension;
        // The loaders take the song's path and find the companion beside it by themselves, which
        // is why the special file has to be given the song's base name.
        bool (*load)(const QString&);
    } companions[] = {{"lrc", &LoadLrc}, {"kok", &LoadKok}, {"lrs", &LoadLyrics}};
    for (const auto& companion : companions) {
        SCOPED_TRACE(companion.extension);
        QTemporaryDir dir;
        for (const QString& special : MakeSpecialFiles(dir.path(), "x")) {
            // Paths under /dev/ are the system's device nodes and not entries of the test folder,
            // so they cannot be renamed into place as companions.
            if (special.startsWith("/dev/")) continue;
            const QString song = dir.filePath("song.mp3");
            QFile::remove(song);
            QFile(song).open(QIODevice::WriteOnly);
            const QString name = dir.filePath(QStringLiteral("song.") + companion.extension);
            // QFile::rename does not overwrite an existing target, so the name has to be free
            // first.
            QFile::remove(name);
            ASSERT_TRUE(QFile::rename(special, name)) << special.toStdString();
            WithinTimeLimit("reading a special file as a companion", [&] {
                ResetLyricsModel();
                EXPECT_FALSE(companion.load(song));
            });
            // The first call takes away a pipe or a link and fails on a real folder, which the
            // second then removes. In this order a link to a folder loses only the link, not what
            // it points to.
            QFile::remove(name);
            QDir(name).removeRecursively();
        }
    }
}

} // namespace
} // namespace canterel::test
