#include "lyrics/LyricsSearch.h"

#include "lyrics/KokReader.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LrsReader.h"
#include "lyrics/Lyrics3Reader.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/SongFileBytes.h"

#include <QFileInfo>
#include <optional>

namespace canterel {
namespace {

enum class BlockResult { Read, NotRead, Broken };

// The last "#Canterel" up to the last "#End Canterel", read by ParseLrs. Broken when the end
// marker stands before the start marker.
BlockResult ReadLyricsBlock(const SongFileBytes& file) {
    const std::vector<qint64> at = file.LastIndexes({LyricsStartMarker, LyricsEndMarker});
    const qint64 start = at[0];
    const qint64 end = at[1];
    if (start < 0 || end < 0) return BlockResult::NotRead;
    if (end < start) return BlockResult::Broken;
    return ParseLrs(DecodeLyricsText(file.Bytes().sliced(start, end - start)))
               ? BlockResult::Read
               : BlockResult::NotRead;
}

LyricsSource SearchFailed() {
    ClearSongLyrics();
    return LyricsSource::None;
}

// The lyrics block of one file: `source` when it gave lyrics, None (the search ends without
// lyrics) when the file cannot be read or its block is broken, nothing when the search goes on.
std::optional<LyricsSource> SearchBlockIn(const QString& path, LyricsSource source) {
    const SongFileBytes file(path);
    if (!file.IsReadable()) return SearchFailed();
    switch (ReadLyricsBlock(file)) {
    case BlockResult::Read:
        return source;
    case BlockResult::Broken:
        return SearchFailed();
    case BlockResult::NotRead:
        break;
    }
    return std::nullopt;
}

} // namespace

QString LyricsSourceName(LyricsSource source) {
    switch (source) {
    case LyricsSource::Block:
        return QStringLiteral("block");
    case LyricsSource::Lrs:
        return QStringLiteral("lrs");
    case LyricsSource::Lrc:
        return QStringLiteral("lrc");
    case LyricsSource::Kok:
        return QStringLiteral("kok");
    case LyricsSource::Lyrics3:
        return QStringLiteral("lyrics3");
    case LyricsSource::None:
        break;
    }
    return QStringLiteral("none");
}

LyricsSource FindLyrics(const QString& songPath) {
    if (const auto found = SearchBlockIn(songPath, LyricsSource::Block)) return *found;
    const QString lrsPath = CompanionPath(songPath, QStringLiteral("lrs"));
    if (QFileInfo(lrsPath).isFile()) {
        if (const auto found = SearchBlockIn(lrsPath, LyricsSource::Lrs)) return *found;
    }
    if (LoadLrc(songPath)) return LyricsSource::Lrc;
    if (LoadKok(songPath)) return LyricsSource::Kok;
    if (LoadLyrics3(songPath)) return LyricsSource::Lyrics3;
    return LyricsSource::None;
}

bool LoadLyrics(const QString& songPath) {
    return FindLyrics(songPath) != LyricsSource::None;
}

} // namespace canterel
