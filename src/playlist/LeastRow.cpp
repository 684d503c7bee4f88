// The least a list's row takes as written, from its path's bytes: the reader trims a path, ends
// it at a NUL, takes "\" for "/" and cleans a relative one inside the list's folder, and each
// reading of a byte (UTF-8, the code page, the byte kept) is at least a byte in the row; what
// stays of the path whatever it reads as is its file's name.
#include "playlist/LeastRow.h"

namespace canterel {

namespace {

// "#EXTINF:", a second's digit, "," and the two lines' ends.
constexpr qint64 LeastRowHead = 14;


// A blank as the reader trims it: ASCII's.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A byte of a letter past ASCII, which may read as a blank the reader trims (a no-break space).
bool IsHigh(char c) {
    return (c & 0x80) != 0;
}

// The bytes that surely stay once the text they read as is trimmed.
QByteArrayView SurelyKept(QByteArrayView bytes) {
    const auto trimmed = [](char c) { return IsBlank(c) || IsHigh(c); };
    while (!bytes.isEmpty() && trimmed(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && trimmed(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// The path as the reader takes it: up to a NUL.
QByteArrayView BeforeNul(QByteArrayView path) {
    const qsizetype nul = path.indexOf('\0');
    return nul < 0 ? path : path.first(nul);
}

// The path's first byte behind blanks; 0 for a path of blanks.
char FirstByte(QByteArrayView path) {
    for (const char c : path)
        if (!IsBlank(c)) return c;
    return 0;
}

// The path's last name, behind its last "/" or "\".
QByteArrayView LastName(QByteArrayView path) {
    qsizetype start = path.size();
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\')
        --start;
    return path.sliced(start);
}


} // namespace

LeastRow::LeastRow(const QString& folder)
    : relativeWritten_(!folder.contains(u'\\') && !folder.contains(u'\r') &&
                       !folder.contains(u'\n')) {}

qint64 LeastRow::Bytes(QByteArrayView path, int names) const {
    if (names == 0) return 0;
    path = BeforeNul(path);
    const char first = FirstByte(path);
    // A line that starts with "#" is a comment, and so may be one whose first byte is a blank's.
    if (first == 0 || IsHigh(first) || first == '#') return 0;
    const bool inFolder = first != '/' && first != '\\' && !path.contains("://");
    if (inFolder && !relativeWritten_) return 0;
    const QByteArrayView name = SurelyKept(LastName(path));
    if (name.isEmpty() || name == "." || name == "..") return 0;
    return LeastRowHead + names * name.size();
}

} // namespace canterel
