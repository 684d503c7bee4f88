// A list file's text: the encoding it is read in, and its lines read in it.
#include "playlist/ListText.h"

#include <QSet>
#include <climits>
#include <optional>

namespace canterel {

namespace {

bool IsExtInfBytes(QByteArrayView line) {
    return line.trimmed().startsWith("#EXTINF");
}

// A line of an M3U that names a file: neither blank nor a directive ("#EXTINF", a comment).
bool IsPathLineBytes(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    return !trimmed.isEmpty() && trimmed.front() != '#';
}

// A directive or blank line behind a byte order mark: the mark is the start of a list joined
// behind another (cat a.m3u b.m3u), not a name's first letter.
bool IsMarkedDirective(QByteArrayView line) {
    return line.startsWith(ByteOrderMark) && !IsPathLineBytes(line.sliced(ByteOrderMark.size()));
}

// Where the value of a PLS line of the key `key` starts (the key in any case, the entry's number,
// "="), and that number; -1 for another line.
qsizetype PlsValueStart(QByteArrayView line, QByteArrayView key, QByteArrayView* number = nullptr) {
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (line.size() - at < key.size() ||
        QByteArrayView(line.sliced(at, key.size())).compare(key, Qt::CaseInsensitive) != 0)
        return -1;
    at += key.size();
    const qsizetype digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    if (number) *number = line.sliced(digits, at - digits);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at < line.size() && line[at] == '=' ? at + 1 : -1;
}

qsizetype PlsPathStart(QByteArrayView line) {
    return PlsValueStart(line, "file");
}

// Whether the text's first line is `line`, whatever ends it.
bool FirstLineIs(QByteArrayView text, QByteArrayView line) {
    if (!text.startsWith(line)) return false;
    return text.size() == line.size() || text[line.size()] == '\r' || text[line.size()] == '\n';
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
        if (!IsUtf8Bytes(line)) {
            valid = false;
            ours = ours && previous.startsWith("#EXTINF:") && IsOwnPathLine(line);
        }
        previous = line;
        return (valid || ours) && !(stopped && stopped());
    });
    return valid || ours;
}

} // namespace

ListText::ListText(QByteArrayView bytes, bool utf8, const QString& folder, bool pls,
                   const std::function<bool()>& stopped)
    : body_(bytes.startsWith(ByteOrderMark) ? bytes.sliced(ByteOrderMark.size()) : bytes),
      pls_(pls), utf8_(utf8 || bytes.startsWith(ByteOrderMark)), paths_(folder) {
    // A guess from the bytes gives way to a path that names its song only in the code page,
    // unless another path names its song under UTF-8.
    if (!utf8_) utf8_ = ReadsAsUtf8(body_, valid_, stopped) && !PathsSayCodePage(stopped);
}

qsizetype ListText::PathStart(QByteArrayView line) const {
    if (pls_) return PlsPathStart(line);
    return IsPathLineBytes(line) && !IsMarkedDirective(line) ? 0 : -1;
}

// A line of a UTF-8 file that is not UTF-8 reads in the code page, as lists were written on
// Windows. A directive behind a byte order mark reads behind it, in UTF-8 where it is UTF-8.
QString ListText::Line(QByteArrayView line) const {
    const qsizetype path = PathStart(line);
    if (path >= 0) return Text(line.first(path)) + paths_.Read(line.sliced(path), utf8_);
    if (pls_ || !IsMarkedDirective(line)) return Text(line);
    return IsUtf8Bytes(line) ? QString::fromUtf8(line) : Text(line.sliced(ByteOrderMark.size()));
}

QString ListText::Text(QByteArrayView text) const {
    return utf8_ && (valid_ || IsUtf8Bytes(text)) ? QString::fromUtf8(text) : paths_.CodePage(text);
}

// Whether the paths say the list is in the code page: one names its song only under the
// code-page reading (its reading as UTF-8 names nothing, and its code-page reading names a file),
// and none names its song only under UTF-8, nor does a text (TextsSayUtf8): either says as much
// for UTF-8. Where they disagree the list keeps the encoding its bytes give, and each path the
// reading that names its song. A path in a name's bytes that are not UTF-8 whose song has gone
// under its code-page name is also one that was renamed in UTF-8 since the program wrote the
// list: it tells only where every text of the list reads alike either way.
bool ListText::PathsSayCodePage(const std::function<bool()>& stopped) const {
    std::optional<bool> plainTexts; // asked only of a list with such a path
    const auto textsArePlain = [this, &plainTexts, &stopped] {
        if (plainTexts) return *plainTexts;
        plainTexts = true;
        ForEachLine(body_, [&](QByteArrayView line) {
            if (stopped && stopped()) return false;
            const qsizetype path = PathStart(line);
            *plainTexts = IsAsciiBytes(path < 0 ? line : line.first(path));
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
        if (path.size() >= PATH_MAX || IsAsciiBytes(path)) return true;
        const bool utf8Path = IsUtf8Bytes(path);
        if (!utf8Path && !textsArePlain()) return true;
        const bool named = utf8Path ? paths_.NamesUnderUtf8(path) : paths_.BytesNameEntry(path);
        if (named && utf8Path && !utf8)
            utf8 = !paths_.NamesEntry(paths_.CodePage(path));
        else if (!named && !codePage)
            codePage = paths_.NamesEntry(paths_.CodePage(path));
        return !(codePage && utf8);
    });
    return codePage && !utf8 && !TextsSayUtf8(stopped);
}

// Whether a text of the list says it is UTF-8, as the bytes do, whatever a path needed. A row's
// text is as a rule its song's name or tags, written alike with its path: beside a path that names
// its song only in the code page, a text past ASCII may be that code page's letters, and says
// nothing. Any other text past ASCII (a row's beside a path of plain ASCII, or one that names its
// song under UTF-8 or not at all; a comment; a byte order mark, UTF-8's own) reads as UTF-8, as
// all of the file's texts do.
bool ListText::TextsSayUtf8(const std::function<bool()>& stopped) const {
    if (pls_) return PlsTitlesSayUtf8(stopped);
    std::optional<QByteArrayView> text; // the "#EXTINF" line past ASCII of the row under way
    bool says = false;
    ForEachLine(body_, [&](QByteArrayView line) {
        if (stopped && stopped()) return false;
        const qsizetype start = PathStart(line);
        if (start >= 0) {
            says = text && !paths_.NamesOnlyInCodePage(line.sliced(start));
            text.reset();
        } else if (IsExtInfBytes(line)) {
            says = text.has_value(); // a row's text its path never came to
            if (!IsAsciiBytes(line)) text = line;
        } else {
            says = !IsAsciiBytes(line);
        }
        return !says;
    });
    return says || text;
}

// A PLS row's title says nothing beside its "File" line (of the same number) that names its song
// only in the code page; any other line past ASCII says UTF-8.
bool ListText::PlsTitlesSayUtf8(const std::function<bool()>& stopped) const {
    QSet<QByteArrayView> titles; // the numbers of the titles past ASCII
    bool says = false;
    ForEachLine(body_, [&](QByteArrayView line) {
        if (stopped && stopped()) return false;
        QByteArrayView number;
        if (IsAsciiBytes(line) || PathStart(line) >= 0) return true;
        if (PlsValueStart(line, "title", &number) >= 0)
            titles.insert(number);
        else
            says = true;
        return !says;
    });
    if (says || titles.isEmpty()) return says;
    ForEachLine(body_, [&](QByteArrayView line) {
        if (stopped && stopped()) return false;
        QByteArrayView number;
        const qsizetype start = PlsValueStart(line, "file", &number);
        if (start >= 0 && titles.contains(number) && paths_.NamesOnlyInCodePage(line.sliced(start)))
            titles.remove(number);
        return !titles.isEmpty();
    });
    return !titles.isEmpty();
}

} // namespace canterel
