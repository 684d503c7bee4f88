// A list file's text: the encoding it is read in, what its path lines name, and its size as the
// writer writes what is read from it.
#include "playlist/ListText.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "playlist/PlaylistFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace canterel {

namespace {

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

// The "#EXTINF" line the writer adds to a bare path line, but for its text (the file's name):
// "#EXTINF:", the longest seconds it writes (ten digits), "," and CR LF.
constexpr qint64 AddedExtInfBytes = 8 + 10 + 1 + 2;

bool IsUtf8(QByteArrayView bytes) {
    return platform::DetectEncoding(bytes, false) == platform::TextEncoding::Utf8;
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

qint64 Utf8SizeOf(QStringView text) {
    qint64 size = 0;
    for (const QChar c : text)
        size += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return size;
}

// A line that names a file: neither blank nor a directive ("#EXTINF", a comment).
bool IsPathLine(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    return !trimmed.isEmpty() && trimmed.front() != '#';
}

bool IsExtInf(QByteArrayView line) {
    return line.trimmed().startsWith("#EXTINF");
}

bool IsM3uLine(QByteArrayView line) {
    return IsExtInf(line) || line.trimmed().startsWith("#EXTM3U");
}

// Whether the text's first line is `line`, whatever ends it.
bool FirstLineIs(QByteArrayView text, QByteArrayView line) {
    if (!text.startsWith(line)) return false;
    return text.size() == line.size() || text[line.size()] == '\r' || text[line.size()] == '\n';
}

// A path line as this program writes a song there under a name that is not UTF-8: the name's
// bytes on disk, bare or behind a full path whose folders are UTF-8, and no "\".
bool IsNameBytesLine(QByteArrayView line) {
    const qsizetype slash = line.lastIndexOf('/');
    return !line.contains('\\') && (slash < 0 || line.startsWith('/')) &&
           IsUtf8(line.first(slash + 1));
}

// Whether a list file's text is UTF-8. The encoding is the file's, not each line's: a code-page
// line may happen to be valid UTF-8 ("\xC9\x92", "É’" in windows-1252), and would read as other
// letters. A file is UTF-8 when all of it is valid UTF-8, or when it is a list this program
// wrote: an "#EXTM3U" line first (whatever ends the lines: an editor may have turned them into
// LF), and every line that is not UTF-8 the path line right behind an "#EXTINF:" line, holding a
// song's name as its bytes on disk. A list written on Windows breaks that with an "#EXTINF" text
// or a "\" in a path.
bool ReadsAsUtf8(QByteArrayView body) {
    bool valid = true;
    bool ours = FirstLineIs(body, "#EXTM3U");
    QByteArrayView previous;
    ForEachLine(body, [&](QByteArrayView line) {
        if (!IsUtf8(line)) {
            valid = false;
            ours = ours && previous.startsWith("#EXTINF:") && IsNameBytesLine(line);
        }
        previous = line;
        return valid || ours;
    });
    return valid || ours;
}

} // namespace

ListText::ListText(QByteArrayView bytes, bool utf8, const QString& folder)
    : body_(bytes.startsWith(ByteOrderMark) ? bytes.sliced(ByteOrderMark.size()) : bytes),
      utf8_(utf8 || bytes.startsWith(ByteOrderMark) || ReadsAsUtf8(body_)),
      codePage_(platform::AnsiCodePage(PolishUI)), folder_(folder),
      folderBytes_(QFile::encodeName(folder)) {}

// A line of a UTF-8 file that is not UTF-8 reads in the code page, as lists were written on
// Windows.
QString ListText::Line(QByteArrayView line) const {
    if (IsPathLine(line)) return PathLine(line);
    return utf8_ && IsUtf8(line) ? QString::fromUtf8(line) : codePage_(line);
}

// The other reading of a UTF-8 file's path line is the code page; of a code-page file's, UTF-8,
// or, for bytes that are not UTF-8, the file as the system names it by them. A line of plain
// ASCII reads the same either way, and one as long as the system's longest path names nothing:
// neither is looked for.
QString ListText::PathLine(QByteArrayView line) const {
    const bool utf8Line = IsUtf8(line);
    if (utf8_ && !utf8Line) return NameBytesLine(line);
    const QString read = utf8_ ? QString::fromUtf8(line) : codePage_(line);
    if (line.size() >= PATH_MAX || IsAscii(line) || NamesEntry(read)) return read;
    if (!utf8Line) return BytesNameEntry(line) ? QString::fromUtf8(line) : read;
    const QString other = utf8_ ? codePage_(line) : QString::fromUtf8(line);
    return NamesEntry(other) ? other : read;
}

// A song's name in its bytes on disk, in a list written here: the file as the system names it
// while it is there; once it is gone (renamed in UTF-8, say), the name read in the code page, as
// the bytes of a list written on Windows read.
QString ListText::NameBytesLine(QByteArrayView line) const {
    if (BytesNameEntry(line)) return QString::fromUtf8(line);
    const qsizetype slash = line.lastIndexOf('/');
    return QString::fromUtf8(line.first(slash + 1)) + codePage_(line.sliced(slash + 1));
}

bool ListText::NamesEntry(const QString& line) const {
    const QString path = ResolveListPath(line, folder_);
    return !path.contains(QStringLiteral("://")) && QFileInfo::exists(path);
}

bool ListText::BytesNameEntry(QByteArrayView line) const {
    const QByteArrayView name = line.trimmed();
    if (name.isEmpty() || name.size() >= PATH_MAX) return false;
    QByteArray path = name.toByteArray();
    if (!name.startsWith('/') && !folderBytes_.isEmpty()) path.prepend(folderBytes_ + '/');
    return platform::IsEntryOnDisk(path);
}

// The UTF-8 bytes of the line as it reads, but for a path line's other reading.
qint64 ListText::Utf8Size(QByteArrayView line) const {
    return utf8_ && IsUtf8(line) ? line.size() : codePage_.Utf8Size(line);
}

// Counted first with each path line at its largest reading (the code page's letters take the
// most bytes), which asks the disk nothing; a list that does not fit so is counted again as its
// path lines read.
SizeAsWritten ListText::Measure(bool m3u) const {
    const SizeAsWritten most = Count(m3u, false);
    if (most.lines <= MostPlaylistLines && most.bytes <= MostPlaylistFileBytes) return most;
    return Count(m3u, true);
}

// A path line's reading is looked for on disk only while the file is within the limits: a file
// past them is refused whatever its rest holds.
SizeAsWritten ListText::Count(bool m3u, bool exact) const {
    SizeAsWritten size;
    SizeAsWritten added; // the "#EXTINF" lines the writer adds to bare path lines of an M3U
    bool header = false;
    bool described = false; // the path line to come belongs to an "#EXTINF" line
    ForEachLine(body_, [&](QByteArrayView line) {
        if (size.lines == 0) header = line == "#EXTM3U";
        ++size.lines;
        if (!IsPathLine(line)) {
            m3u = m3u || IsM3uLine(line);
            described = described || IsExtInf(line);
            size.bytes += Utf8Size(line) + 2;
            return true;
        }
        const bool within = size.lines + added.lines <= MostPlaylistLines &&
                            size.bytes + added.bytes <= MostPlaylistFileBytes;
        const PathBytes path = PathSize(line, exact && within);
        size.bytes += path.path + 2;
        if (!described) {
            ++added.lines;
            added.bytes += AddedExtInfBytes + path.name;
        }
        described = false;
        return true;
    });
    if (!header) {
        size.bytes += 9;
        ++size.lines;
    }
    if (m3u) {
        size.bytes += added.bytes;
        size.lines += added.lines;
    }
    return size;
}

// A relative path is written behind the list's folder; the file's name is the text of an
// "#EXTINF" line added to the path. As the line reads, or (not `exact`) at most.
ListText::PathBytes ListText::PathSize(QByteArrayView line, bool exact) const {
    const qint64 folderSize = folderBytes_.size() + 1;
    if (!exact) {
        const QByteArrayView path = line.trimmed();
        const bool inFull = path.startsWith('/') || path.contains("://");
        const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
        return {codePage_.Utf8Size(path) + (inFull ? 0 : folderSize),
                codePage_.Utf8Size(path.sliced(slash + 1))};
    }
    const QString path = Line(line).trimmed();
    const bool inFull = path.startsWith(u'/') || path.contains(QStringLiteral("://"));
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return {Utf8SizeOf(path) + (inFull ? 0 : folderSize),
            Utf8SizeOf(QStringView(path).sliced(slash + 1))};
}

} // namespace canterel
