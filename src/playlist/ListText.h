#pragma once

#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace canterel {

// Calls `each` with every line of a list file's bytes, without its end (CR LF, a lone CR or a
// lone LF), until it gives false.
template <typename Each> void ForEachLine(QByteArrayView bytes, Each each) {
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c != '\r' && c != '\n') continue;
        if (!each(bytes.sliced(start, at - start))) return;
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        start = at + 1;
    }
    if (start < bytes.size()) each(bytes.sliced(start));
}

// A list file's lines and bytes as the writer writes the rows read from it.
struct SizeAsWritten {
    qint64 bytes = 0;
    qsizetype lines = 0;
};

// The text of a list file. It is read in one encoding: UTF-8 behind a UTF-8 byte order mark, in
// an ".m3u8", when all of it is valid UTF-8, or when it is a list written here (UTF-8 but for the
// path line of a song there under a name that is not UTF-8, which holds the name's bytes on disk);
// anything else in the code page of the user interface, as lists were written on Windows. A path
// line (neither blank nor a directive) names a song file: when its reading in the file's encoding
// names nothing on disk and its other reading names an entry that is there, it is that entry.
class ListText {
public:
    // `bytes`: the whole file; `utf8`: an ".m3u8"; `folder`: where a relative path line leads.
    ListText(QByteArrayView bytes, bool utf8, const QString& folder);

    // The file's text, behind a byte order mark.
    QByteArrayView Body() const { return body_; }
    // A line of the body as it reads.
    QString Line(QByteArrayView line) const;
    // The file as the writer writes what is read from it: "#EXTM3U" first (a line added to a list
    // without it), every line ended by CR LF, UTF-8 (where the code page's letters may take two or
    // three bytes), a path line in full and, in an M3U (`m3u`, or the file holds an "#EXTM3U" or
    // "#EXTINF" line), a bare path line under the "#EXTINF" line the writer adds.
    SizeAsWritten Measure(bool m3u) const;

private:
    QString PathLine(QByteArrayView line) const;
    QString NameBytesLine(QByteArrayView line) const;
    bool NamesEntry(const QString& line) const;
    bool BytesNameEntry(QByteArrayView line) const;
    qint64 Utf8Size(QByteArrayView line) const;
    // The UTF-8 bytes of a path line written in full and of its file's name.
    struct PathBytes {
        qint64 path = 0;
        qint64 name = 0;
    };
    SizeAsWritten Count(bool m3u, bool exact) const;
    PathBytes PathSize(QByteArrayView line, bool exact) const;

    QByteArrayView body_;
    bool utf8_;
    platform::TextDecoder codePage_;
    QString folder_;
    QByteArray folderBytes_;
};

} // namespace canterel
