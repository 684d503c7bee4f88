// A list file's text: the encoding it is read in and what its paths name.
#include "playlist/ListText.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "playlist/PlaylistFiles.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

namespace canterel {

namespace {

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(QByteArrayView bytes) {
    return platform::DetectEncoding(bytes, false) == platform::TextEncoding::Utf8;
}

bool IsAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Valid UTF-8 as its letters, a byte order mark at its start too: a name may begin with one, and
// QString::fromUtf8 drops one there.
QString Utf8Letters(QByteArrayView bytes) {
    return bytes.startsWith(ByteOrderMark) ? platform::PathOfBytes(bytes) : QString::fromUtf8(bytes);
}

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
        read += IsUtf8(name) ? Utf8Letters(name) : codePage(name);
        if (slash < path.size()) read += u'/';
        start = slash + 1;
    }
    return read;
}

// The names of a path as the reader takes it: trimmed, up to a NUL, "\\" or "/" between them. An
// absolute path's first name is empty.
QList<QByteArrayView> NamesOf(QByteArrayView path) {
    const qsizetype nul = path.indexOf('\0');
    if (nul >= 0) path = path.first(nul);
    path = path.trimmed();
    QList<QByteArrayView> names;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/' && path[at] != '\\') continue;
        names << path.sliced(start, at - start);
        start = at + 1;
    }
    return names;
}

// Whether two names of the path hold more than ASCII: each reads two ways, and a mix of their
// readings is another path than either whole reading.
bool HoldsTwoForeignNames(QByteArrayView path) {
    int foreign = 0;
    for (const QByteArrayView name : NamesOf(path))
        if (!IsAscii(name) && ++foreign == 2) return true;
    return false;
}

// The most entries a path's reading name by name looks up: a name reads two ways, and only the
// readings that name an entry are followed, so a path is found in a few; this bounds a disk whose
// folders have twins under both readings at every level.
constexpr int MostLooksByName = 64;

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
    return IsPathLineBytes(line) && !IsMarkedDirective(line) ? 0 : -1;
}

// A line of a UTF-8 file that is not UTF-8 reads in the code page, as lists were written on
// Windows. A directive behind a byte order mark reads behind it, in UTF-8 where it is UTF-8.
QString ListText::Line(QByteArrayView line) const {
    const qsizetype path = PathStart(line);
    if (path >= 0) return Text(line.first(path)) + PathLine(line.sliced(path));
    if (pls_ || !IsMarkedDirective(line)) return Text(line);
    return IsUtf8(line) ? QString::fromUtf8(line) : Text(line.sliced(ByteOrderMark.size()));
}

QString ListText::Text(QByteArrayView text) const {
    return utf8_ && (valid_ || IsUtf8(text)) ? QString::fromUtf8(text) : codePage_(text);
}

// A path's readings, the first that names an entry on disk taken: in the file's encoding; the
// other (the code page in a UTF-8 file; in a code-page one UTF-8, or the bytes where they are not
// UTF-8); in a list written here, each name that is not UTF-8 in the code page (the song renamed
// in UTF-8 since); behind a byte order mark at its start, without it (the mark of a list joined
// behind another, as such a path always read); and name by name, each name as the reading that
// names an entry in the folder the names before it lead to (a folder named on one system, its
// songs on another). A path that names nothing under any reading (its drive away) keeps its bytes,
// a mark at its start too: a reading that names nothing would lose them once it is written back.
// A path of plain ASCII reads the same every way, and one as long as the system's longest path
// names nothing: neither is looked for.
QString ListText::PathLine(QByteArrayView path) const {
    if (IsAscii(path)) return QString::fromLatin1(path);
    if (path.size() >= PATH_MAX) return utf8_ ? platform::PathOfBytes(path) : codePage_(path);
    const bool utf8Path = IsUtf8(path);
    if (utf8_ && !utf8Path) {
        if (BytesNameEntry(path)) return platform::PathOfBytes(path);
        const QString byNames = ReadByNames(path, codePage_);
        if (NamesEntry(byNames)) return byNames;
    } else if (utf8_) {
        const QString read = Utf8Letters(path);
        if (NamesEntry(read)) return read;
        if (NamesEntry(codePage_(path))) return codePage_(path);
    } else if (NamesEntry(codePage_(path))) {
        return codePage_(path);
    }
    const bool marked = utf8Path && path.startsWith(ByteOrderMark);
    const bool mixed = HoldsTwoForeignNames(path);
    // A code-page file's last whole reading is the bytes: looked for where another comes behind.
    if (!utf8_ && (marked || mixed) && BytesNameEntry(path)) return platform::PathOfBytes(path);
    if (marked && NamesEntry(QString::fromUtf8(path))) return QString::fromUtf8(path);
    if (mixed) {
        if (std::optional<QString> read = ReadNameByName(path)) return *read;
    }
    return platform::PathOfBytes(path);
}

// Each name of the path as its bytes (UTF-8, or the bytes kept) or its letters in the code page,
// the file's encoding first, the first mix that names an entry on disk; only the readings of a
// name that name an entry in its folder are followed. Nothing when no mix names an entry.
std::optional<QString> ListText::ReadNameByName(QByteArrayView path) const {
    const QList<QByteArrayView> names = NamesOf(path);
    const bool relative = names.front().size() > 0 || names.size() == 1;
    QByteArray onDisk = relative && !folderBytes_.isEmpty() ? folderBytes_ + '/' : QByteArray();
    QString read;
    int looks = MostLooksByName;
    const auto add = [&](qsizetype at, QByteArrayView bytes, const QString& letters) {
        if (at > 0) {
            onDisk += '/';
            read += u'/';
        }
        onDisk += bytes;
        read += letters;
    };
    // Adds the names from `at` on, as far as they lead to an entry; `looked`: the entry the names
    // before `at` lead to is there.
    std::function<bool(qsizetype, bool)> follow = [&](qsizetype at, bool looked) {
        for (; at < names.size() && IsAscii(names[at]); ++at, looked = false)
            add(at, names[at], QString::fromLatin1(names[at]));
        if (at == names.size()) return looked || (--looks >= 0 && platform::IsEntryOnDisk(onDisk));
        const QByteArrayView name = names[at];
        const qsizetype diskSize = onDisk.size();
        const qsizetype readSize = read.size();
        const QString letters = codePage_(name);
        const std::pair<QByteArray, QString> bytes{name.toByteArray(), platform::PathOfBytes(name)};
        const std::pair<QByteArray, QString> codePage{letters.toUtf8(), letters};
        for (const auto& [nameOnDisk, nameRead] : utf8_ ? std::array{bytes, codePage}
                                                        : std::array{codePage, bytes}) {
            add(at, nameOnDisk, nameRead);
            if (--looks < 0) return false;
            if (platform::IsEntryOnDisk(onDisk) && follow(at + 1, true)) return true;
            onDisk.truncate(diskSize);
            read.truncate(readSize);
        }
        return false;
    };
    if (!follow(0, false)) return std::nullopt;
    return read;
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
        const bool named = utf8Path ? NamesUnderUtf8(path) : BytesNameEntry(path);
        if (named && utf8Path && !utf8)
            utf8 = !NamesEntry(codePage_(path));
        else if (!named && !codePage)
            codePage = NamesEntry(codePage_(path));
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
            says = text && !NamesOnlyInCodePage(line.sliced(start));
            text.reset();
        } else if (IsExtInfBytes(line)) {
            says = text.has_value(); // a row's text its path never came to
            if (!IsAscii(line)) text = line;
        } else {
            says = !IsAscii(line);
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
        if (IsAscii(line) || PathStart(line) >= 0) return true;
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
        if (start >= 0 && titles.contains(number) && NamesOnlyInCodePage(line.sliced(start)))
            titles.remove(number);
        return !titles.isEmpty();
    });
    return !titles.isEmpty();
}

// Whether the path's bytes read as UTF-8 name an entry: as they are, or, behind a byte order mark
// at their start, without it.
bool ListText::NamesUnderUtf8(QByteArrayView path) const {
    if (NamesEntry(Utf8Letters(path))) return true;
    return path.startsWith(ByteOrderMark) && NamesEntry(QString::fromUtf8(path));
}

// Whether the path, valid UTF-8 past ASCII, names its song only under the code-page reading.
bool ListText::NamesOnlyInCodePage(QByteArrayView path) const {
    if (path.size() >= PATH_MAX || IsAscii(path) || !IsUtf8(path)) return false;
    return !NamesUnderUtf8(path) && NamesEntry(codePage_(path));
}

} // namespace canterel
