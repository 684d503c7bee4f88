#include "lyrics/Lyrics3Reader.h"

#include "lyrics/LrcReader.h"
#include "lyrics/LyricNotice.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/PictureTimelineBuilder.h"
#include "lyrics/SongFileBytes.h"

#include <QFileInfo>

namespace canterel {
namespace {

enum class Outcome { Read, NotRead, Failed };

// The text from `begin`, the last "LYRICSBEGIN", up to `end`, the last of an end mark, read by
// the LRC parser.
Outcome ReadBlock(QByteArrayView bytes, qint64 begin, qint64 end, bool endBeforeBeginFails) {
    if (end < 0 || begin < 0) return Outcome::NotRead;
    if (end < begin) return endBeforeBeginFails ? Outcome::Failed : Outcome::NotRead;
    return ParseLrcLines(DecodeLyricsText(bytes.sliced(begin, end - begin))) ? Outcome::Read
                                                                             : Outcome::NotRead;
}

Outcome ReadLyrics3(const SongFileBytes& file) {
    const std::vector<qint64> at = file.LastIndexes({Lyrics3BeginMark, Lyrics3Version2End, Lyrics3Version1End});
    // A version 2 end mark before the begin mark belongs to some older block; version 1 may
    // still be there.
    if (ReadBlock(file.Bytes(), at[0], at[1], false) == Outcome::Read) return Outcome::Read;
    return ReadBlock(file.Bytes(), at[0], at[2], true);
}

} // namespace

bool LoadLyrics3(const QString& songPath) {
    if (songPath.isEmpty()) return false;
    const SongFileBytes file(QFileInfo(songPath).absoluteFilePath());
    const Outcome outcome = file.IsReadable() ? ReadLyrics3(file) : Outcome::Failed;
    if (outcome == Outcome::Failed) {
        Syllables.Clear();
        return false;
    }
    BuildPictureTimeline();
    FinishLyricsLoad();
    return outcome == Outcome::Read;
}

} // namespace canterel
