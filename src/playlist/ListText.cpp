// A list file's text: the encoding it is read in and what its paths name.
#include "playlist/ListText.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "playlist/PlaylistFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <optional>

namespace canterel {

namespace {

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(QByteArrayView bytes) {
    return platform::DetectEncoding(bytes, false) == platform::TextEncoding::Utf8;
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// A line of an M3U that names a file: neither blank nor a directive ("#EXTINF", a comment).
bool IsPathLineBytes(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    return !trimmed.isEmpty() && trimmed.front() != '#';
}

// Where the value of a PLS "File" line starts (its key in any case, the entry's number, "="); -1
// for another line.
qsizetype PlsPathStart(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (line.size() - at < 4 ||
        QByteArrayView(line.sliced(at, 4)).compare("file", Qt::CaseInsensitive) != 0)
        return -1;
    at += 4;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at < line.size() && line[at] == '=' ? at + 1 : -1;
}

// Whether the text's first line is `line`, whatever ends it.
bool FirstLineIs(QByteArrayView text, QByteArrayView line) {
    if (!text.startsWith(line)) return false;
    return text.size() == line.size() || text[line.size()] == '\r' || text[line.size()] == '\n';
}

// A path line as this program writes a song there under a name that is not UTF-8: the path's
// bytes on disk, in full or a bare name, and no "\".
bool IsNameBytesLine(QByteArrayView line) {
    const qsizetype slash = line.lastIndexOf('/');
    return !line.contains('\\') && (slash < 0 || line.startsWith('/'));
}

// Whether a list file's text is UTF-8. The encoding is the file's, not each line's: a code-page
// line may happen to be valid UTF-8 ("\xC9\x92", "É’" in windows-1252), and would read as other
// letters. A file is UTF-8 when all of it is valid UTF-8, or when it is a list this program
// wrote: an "#EXTM3U" line first (whatever ends the lines: an editor may have turned them into
// LF), and every line that is not UTF-8 the path line right behind an "#EXTINF:" line, holding a
// song's path as its bytes on disk. A list written on Windows breaks that with an "#EXTINF" text
// or a "\" in a path.
bool ReadsAsUtf8(QByteArrayView body, bool& valid, const std::function<bool()>& stopped) {
    valid = true;
    bool ours = FirstLineIs(body, "#EXTM3U");
    QByteArrayView previous;
    ForEachLine(body, [&](QByteArrayView line) {
        if (!IsUtf8(line)) {
            valid = false;
            ours = ours && previous.startsWith("#EXTINF:") && IsNameBytesLine(line);
        }
        previous = line;
        return (valid || ours) && !(stopped && stopped());
    });
    return valid || ours;
}

// A path read folder by folder: each name that is UTF-8 as UTF-8, any other in the code page.
QString ReadByNames(QByteArrayView path, const platform::TextDecoder& codePage) {
    QString read;
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype slash = path.indexOf('/', start);
        if (slash < 0) slash = path.size();
        const QByteArrayView name = path.sliced(start, slash - start);
        read += IsUtf8(name) ? QString::fromUtf8(name) : codePage(name);
        if (slash < path.size()) read += u'/';
        start = slash + 1;
    }
    return read;
}

} // namespace

ListText::ListText(QByteArrayView bytes, bool utf8, const QString& folder, bool pls,
                   const std::function<bool()>& stopped)
    : body_(bytes.startsWith(ByteOrderMark) ? bytes.sliced(ByteOrderMark.size()) : bytes),
      pls_(pls), utf8_(utf8 || bytes.startsWith(ByteOrderMark)),
      codePage_(platform::AnsiCodePage(PolishUI)), folder_(folder),
      folderBytes_(platform::PathBytes(folder)) {
    // A guess from the bytes gives way to a path that names its song only in the code page,
    // unless another path names its song under UTF-8.
    if (!utf8_) utf8_ = ReadsAsUtf8(body_, valid_, stopped) && !PathsSayCodePage(stopped);
}

qsizetype ListText::PathStart(QByteArrayView line) const {
    if (pls_) return PlsPathStart(line);
    return IsPathLineBytes(line) ? 0 : -1;
}

// A line of a UTF-8 file that is not UTF-8 reads in the code page, as lists were written on
// Windows.
QString ListText::Line(QByteArrayView line) const {
    const qsizetype path = PathStart(line);
    if (path < 0) return Text(line);
    return Text(line.first(path)) + PathLine(line.sliced(path));
}

QString ListText::Text(QByteArrayView text) const {
    return utf8_ && (valid_ || IsUtf8(text)) ? QString::fromUtf8(text) : codePage_(text);
}

// The other reading of a UTF-8 file's path is the code page; of a code-page file's, UTF-8, or,
// for bytes that are not UTF-8, the file the bytes name. A path that names nothing either way (its
// drive away) keeps its bytes: a reading that names nothing would lose them once it is written
// back. A path of plain ASCII reads the same either way, and one as long as the system's longest
// path names nothing: neither is looked for.
QString ListText::PathLine(QByteArrayView path) const {
    const bool utf8Path = IsUtf8(path);
    if (utf8_ && !utf8Path) return NameBytesLine(path);
    const QString read = utf8_ ? QString::fromUtf8(path) : codePage_(path);
    if (path.size() >= PATH_MAX || IsAscii(path) || NamesEntry(read)) return read;
    if (!utf8Path) return platform::PathOfBytes(path);
    // UTF-8 bytes are their own reading: a code-page file's other one, a UTF-8 file's first.
    if (utf8_ && NamesEntry(codePage_(path))) return codePage_(path);
    return QString::fromUtf8(path);
}

// A song's path in its bytes on disk, in a list written here: those bytes while they name the
// song, or while no other reading does; once they name nothing and each name that is not UTF-8
// read in the code page names the song (renamed in UTF-8, say), that reading, as the bytes of a
// list written on Windows read.
QString ListText::NameBytesLine(QByteArrayView path) const {
    if (BytesNameEntry(path)) return platform::PathOfBytes(path);
    const QString read = ReadByNames(path, codePage_);
    return NamesEntry(read) ? read : platform::PathOfBytes(path);
}

bool ListText::NamesEntry(const QString& path) const {
    const QString resolved = ResolveListPath(path, folder_);
    return !resolved.contains(QStringLiteral("://")) && QFileInfo::exists(resolved);
}

bool ListText::BytesNameEntry(QByteArrayView path) const {
    const QByteArrayView name = path.trimmed();
    if (name.isEmpty() || name.size() >= PATH_MAX) return false;
    QByteArray bytes = name.toByteArray().replace('\\', '/');
    if (!bytes.startsWith('/') && !folderBytes_.isEmpty()) bytes.prepend(folderBytes_ + '/');
    return platform::IsEntryOnDisk(bytes);
}

// Whether the paths say the list is in the code page: one names its song only under the
// code-page reading (its reading as UTF-8 names nothing, and its code-page reading names a file),
// and none names its song only under UTF-8, which says as much for UTF-8. Where they disagree the
// list keeps the encoding its bytes give, and each path the reading that names its song. A path in
// a name's bytes that are not UTF-8 whose song has gone under its code-page name is also one that
// was renamed in UTF-8 since the program wrote the list: it tells only where every text of the
// list reads alike either way.
bool ListText::PathsSayCodePage(const std::function<bool()>& stopped) const {
    std::optional<bool> plainTexts; // asked only of a list with such a path
    const auto textsArePlain = [this, &plainTexts, &stopped] {
        if (plainTexts) return *plainTexts;
        plainTexts = true;
        ForEachLine(body_, [&](QByteArrayView line) {
            if (stopped && stopped()) return false;
            const qsizetype path = PathStart(line);
            *plainTexts = IsAscii(path < 0 ? line : line.first(path));
            return *plainTexts;
        });
        return *plainTexts;
    };
    bool codePage = false;
    bool utf8 = false;
    ForEachLine(body_, [&](QByteArrayView line) {
        if (stopped && stopped()) return false;
        const qsizetype start = PathStart(line);
        if (start < 0) return true;
        const QByteArrayView path = line.sliced(start);
        if (path.size() >= PATH_MAX || IsAscii(path)) return true;
        const bool utf8Path = IsUtf8(path);
        if (!utf8Path && !textsArePlain()) return true;
        const bool named = utf8Path ? NamesEntry(QString::fromUtf8(path)) : BytesNameEntry(path);
        if (named && utf8Path && !utf8)
            utf8 = !NamesEntry(codePage_(path));
        else if (!named && !codePage)
            codePage = NamesEntry(codePage_(path));
        return !(codePage && utf8);
    });
    return codePage && !utf8;
}

} // namespace canterel
