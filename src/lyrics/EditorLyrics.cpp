#include "lyrics/EditorLyrics.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LrsReader.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/SongFileBytes.h"

#include <QFileInfo>

namespace canterel {
namespace {

// The bytes from `from` up to `to`, the last start and end markers of a block; empty when
// either is missing or the last end stands before the last start.
QByteArrayView LastBlock(QByteArrayView bytes, qint64 from, qint64 to) {
    if (from < 0 || to < from) return {};
    return bytes.sliced(from, to - from);
}

} // namespace

bool ParseEditorText(QStringView text) {
    SyllableArray list;
    if (!ReadLyricsBlockText(text, list)) {
        CurrentDialogs().messageBox(nullptr, AppName,
                                    QStringLiteral("Lyrics format doesn't seem to be valid."),
                                    MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    EditSyllables = std::move(list);
    return true;
}

bool LoadEditorLyrics(const QString& path) {
    const SongFileBytes file(path);
    if (!file.IsReadable()) return false;
    const QByteArrayView bytes = file.Bytes();
    const std::vector<qint64> at =
        file.LastIndexes({"#CTRGraphs", "#End CTRGraphs", "#Canterel", "#End Canterel"});
    const QByteArrayView graphs = LastBlock(bytes, at[0], at[1]);
    if (!graphs.isEmpty() &&
        !ParseGraphs(DecodeLyricsText(graphs), QFileInfo(path).absolutePath()))
        ResetGraphs();
    const QByteArrayView lyrics = LastBlock(bytes, at[2], at[3]);
    return !lyrics.isEmpty() && ParseEditorText(DecodeLyricsText(lyrics));
}

} // namespace canterel
