// The extended M3U file as this program writes it.
#include "playlist/ListFormat.h"

#include "playlist/ListPaths.h"

namespace canterel {

namespace {

bool HoldsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

M3uRowText M3uRow(const PlaylistEntry& entry, const QString& relativeTo, bool unknownLength) {
    // The length is checked first, so a row lacking both a time and a writable path is told as
    // NoLength.
    if (entry.time.isEmpty() && !unknownLength) return {LeftOutWhy::NoLength, {}, {}, {}};
    // A row without a text (other programs write "#EXTINF:16,") is written so: it reads back as
    // it is, with its time.
    std::optional<QByteArray> path =
        entry.path.isEmpty() ? std::nullopt : OwnPathLine(entry.path, relativeTo);
    // A line break in the text would end the "#EXTINF" line early, and the rest would read back as
    // a line of its own, perhaps as a path.
    if (!path || HoldsLineBreak(entry.text)) return {LeftOutWhy::NotAsItIs, {}, {}, {}};
    const QString seconds = entry.time.isEmpty() ? QStringLiteral("-1") : TimeToSeconds(entry.time);
    return {std::nullopt, (ExtInf + u':' + seconds + u',').toLatin1(), entry.text,
            std::move(*path)};
}

// Counts the bytes Bytes() would give, as a rule without building them; the two must change
// together, or the size limit in M3uBytes is misjudged.
qint64 M3uRowText::Size() const {
    qint64 size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character of 4 UTF-8 bytes; of the single units below, "a"
        // counts 1, "é" 2 and "€" 3.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            size += 4;
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return Bytes().size(); // a lone half, written as the encoder writes it
        } else {
            size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    // Each 2 is the CR LF that Bytes() puts behind a line.
    return extInf.size() + size + 2 + path.size() + 2;
}

QByteArray M3uRowText::Bytes() const {
    QByteArray bytes = extInf;
    bytes += text.toUtf8();
    bytes += "\r\n";
    bytes += path;
    bytes += "\r\n";
    return bytes;
}

M3uText M3uBytes(const PlaylistEntries& entries, const QString& relativeTo,
                 const std::function<bool(qsizetype row)>& unknownLength) {
    M3uText text{QByteArrayLiteral("#EXTM3U\r\n"), {}};
    // The "#EXTM3U" line already counts towards the limit.
    qsizetype lines = 1;
    for (qsizetype row = 0; row < qsizetype(entries.size()); ++row) {
        const M3uRowText written =
            M3uRow(entries[size_t(row)], relativeTo, unknownLength && unknownLength(row));
        if (written.leftOut) {
            text.leftOut.push_back({row, *written.leftOut});
            continue;
        }
        // A row is left out whole and the loop goes on, so a later, shorter row may still fit in
        // the bytes that remain.
        if (lines + M3uRowLines > MostPlaylistLines ||
            written.Size() > MostPlaylistFileBytes - text.bytes.size()) {
            text.leftOut.push_back({row, LeftOutWhy::PastLimits});
            continue;
        }
        text.bytes += written.Bytes();
        lines += M3uRowLines;
    }
    return text;
}

M3uWrite WriteM3u(const QString& path, const PlaylistEntries& entries, const QString& relativeTo) {
    M3uText text = M3uBytes(entries, relativeTo);
    // The write goes ahead even when rows were left out; the caller gets them beside its outcome.
    return {platform::ReplaceFile(path, {text.bytes}), std::move(text.leftOut)};
}

} // namespace canterel
