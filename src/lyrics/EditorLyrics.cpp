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

// The text from the last `start` up to the last `end`; empty when either is missing or the
// last end stands before the last start.
QByteArrayView LastBlock(QByteArrayView bytes, QByteArrayView start, QByteArrayView end) {
    const qsizetype from = LastIndexOf(bytes, start);
    const qsizetype to = from < 0 ? -1 : LastIndexOf(bytes, end);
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
    const QByteArrayView graphs = LastBlock(bytes, "#CTRGraphs", "#End CTRGraphs");
    if (!graphs.isEmpty() &&
        !ParseGraphs(DecodeLyricsText(graphs), QFileInfo(path).absolutePath()))
        ResetGraphs();
    const QByteArrayView lyrics = LastBlock(bytes, "#Canterel", "#End Canterel");
    return !lyrics.isEmpty() && ParseEditorText(DecodeLyricsText(lyrics));
}

} // namespace canterel
