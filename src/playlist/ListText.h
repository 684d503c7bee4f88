#pragma once

#include "playlist/ListPaths.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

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

// The text of a list file. It is read in one encoding: UTF-8 behind a UTF-8 byte order mark, in
// an ".m3u8", when all of it is valid UTF-8, or when it is a list written here (UTF-8 but for the
// path lines of songs there under names that are not UTF-8, which hold the names' bytes on disk);
// anything else in the code page of the user interface, as lists were written on Windows, and so
// is a list whose bytes read as UTF-8 but one of whose paths names its song only in the code
// page, unless another of its paths names its song under UTF-8 or a text past ASCII other than
// such a path's own row's says UTF-8. A path (an M3U line that is neither blank nor a directive,
// the value of a PLS "File" line) names a song file as ListPaths reads it.
class ListText {
public:
    // `bytes`: the whole file; `utf8`: an ".m3u8"; `folder`: where a relative path leads; `pls`:
    // a PLS file. `stopped`, asked at each line the encoding is looked for in, gives the search
    // up (the list is then not read).
    ListText(QByteArrayView bytes, bool utf8, const QString& folder, bool pls = false,
             const std::function<bool()>& stopped = {});

    // The file's text, behind a byte order mark.
    QByteArrayView Body() const { return body_; }
    // A line of the body as it reads.
    QString Line(QByteArrayView line) const;
    // Where the path a line of the body holds starts; -1 for a line that holds none.
    qsizetype PathStart(QByteArrayView line) const;

private:
    QString Text(QByteArrayView text) const;
    bool PathsSayCodePage(const std::function<bool()>& stopped) const;
    bool TextsSayUtf8(const std::function<bool()>& stopped) const;
    bool PlsTitlesSayUtf8(const std::function<bool()>& stopped) const;

    QByteArrayView body_;
    bool pls_;
    bool utf8_;
    bool valid_ = false; // all of it valid UTF-8
    ListPaths paths_;
};

} // namespace canterel
