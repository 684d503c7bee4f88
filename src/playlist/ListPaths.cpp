// What a list's paths name on disk: the readings of a path's names.
#include "playlist/ListPaths.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "playlist/ListFormat.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace canterel {

namespace {

// Valid UTF-8 as its letters, a byte order mark at its start too: a name may begin with one, and
// QString::fromUtf8 drops one there.
QString Utf8Letters(QByteArrayView bytes) {
    return bytes.startsWith(ByteOrderMark) ? platform::PathOfBytes(bytes)
                                           : QString::fromUtf8(bytes);
}

// A path read folder by folder: each name that is UTF-8 as UTF-8, any other in the code page.
QString ReadByNames(QByteArrayView path, const platform::TextDecoder& codePage) {
    QString read;
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype slash = path.indexOf('/', start);
        if (slash < 0) slash = path.size();
        const QByteArrayView name = path.sliced(start, slash - start);
        read += IsUtf8Bytes(name) ? Utf8Letters(name) : codePage(name);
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

// The names of a path as it is opened, "." and empty names dropped. A relative path's ".." takes
// off the name before it by the letters, as it resolves (ResolveListPath), not where a link leads
// on disk; the ".." that go up out of the list's folder stay first. An absolute path is opened as
// it is written: its ".." stay, to go up on disk from where the names before them lead (a link's
// target), and its first name is empty.
QList<QByteArrayView> ResolvedNamesOf(QByteArrayView path) {
    const QList<QByteArrayView> names = NamesOf(path);
    const qsizetype root = names.size() > 1 && names.front().isEmpty() ? 1 : 0;
    QList<QByteArrayView> resolved = names.first(root);
    for (const QByteArrayView name : names.sliced(root)) {
        if (name.isEmpty() || name == ".") continue;
        if (name == ".." && root == 0 && !resolved.isEmpty() && resolved.back() != "..")
            resolved.removeLast();
        else
            resolved << name;
    }
    return resolved;
}

// Whether two names of the path hold more than ASCII: each reads two ways, and a mix of their
// readings is another path than either whole reading.
bool HoldsTwoForeignNames(QByteArrayView path) {
    int foreign = 0;
    for (const QByteArrayView name : NamesOf(path))
        if (!IsAsciiBytes(name) && ++foreign == 2) return true;
    return false;
}

// The path behind a byte order mark at its start when it is absolute there ("/", or "\" as
// Windows writes it): the mark begins no name, but the list, joined behind another's end.
std::optional<QByteArrayView> AbsoluteBehindMark(QByteArrayView path) {
    const QByteArrayView trimmed = path.trimmed();
    if (!trimmed.startsWith(ByteOrderMark)) return std::nullopt;
    const QByteArrayView rest = trimmed.sliced(ByteOrderMark.size());
    if (!rest.startsWith('/') && !rest.startsWith('\\')) return std::nullopt;
    return rest;
}

QByteArray InFolder(const QByteArray& folder, QByteArrayView name) {
    QByteArray path = folder;
    if (!path.endsWith('/')) path += '/';
    path += name;
    return path;
}

} // namespace

bool IsAsciiBytes(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

bool IsUtf8Bytes(QByteArrayView bytes) {
    return platform::DetectEncoding(bytes, false) == platform::TextEncoding::Utf8;
}

std::optional<QByteArray> OwnPathLine(const QString& path, const QString& relativeTo) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const bool bare = !relativeTo.isEmpty() && slash >= 0 && path.left(slash + 1) == relativeTo;
    const QString line = bare ? path.mid(slash + 1) : path;
    if (line.contains(u'\r') || line.contains(u'\n') || !IsPathLine(line) ||
        ResolveListPath(line, bare ? relativeTo : QString()) != path)
        return std::nullopt;
    const QByteArray bytes = platform::PathBytes(line);
    if (AbsoluteBehindMark(bytes)) return std::nullopt;
    return bytes;
}

bool IsOwnPathLine(QByteArrayView line) {
    const qsizetype slash = line.lastIndexOf('/');
    return !line.contains('\\') && (slash < 0 || line.startsWith('/'));
}

ListPaths::ListPaths(const QString& folder)
    : codePage_(platform::AnsiCodePage(PolishUI)), folder_(folder) {}

// A path's readings, the first that names an entry on disk taken: in the list's encoding; the
// other (the code page in a UTF-8 list; in a code-page one UTF-8, or the bytes where they are not
// UTF-8); in a list written here, each name that is not UTF-8 in the code page (the song renamed
// in UTF-8 since); behind a byte order mark at its start, without it (the mark of a list joined
// behind another, as such a path always read, and an absolute path behind one always is); and
// name by name, each name as the reading that names an entry in the folder the names before it
// lead to (a folder named on one system, its songs on another). A path that names nothing under
// any reading (its drive away) keeps its bytes, a mark at its start too: a reading that names
// nothing would lose them once it is written back. A path of plain ASCII reads the same every way,
// and one as long as the system's longest path names nothing: neither is looked for.
QString ListPaths::Read(QByteArrayView path, bool utf8) const {
    if (IsAsciiBytes(path)) return QString::fromLatin1(path);
    if (path.size() >= PATH_MAX) return utf8 ? platform::PathOfBytes(path) : codePage_(path);
    if (const std::optional<QByteArrayView> absolute = AbsoluteBehindMark(path))
        return Read(*absolute, utf8);
    const bool utf8Path = IsUtf8Bytes(path);
    if (utf8 && !utf8Path) {
        if (BytesNameEntry(path)) return platform::PathOfBytes(path);
        const QString byNames = ReadByNames(path, codePage_);
        if (NamesEntry(byNames)) return byNames;
    } else if (utf8) {
        const QString read = Utf8Letters(path);
        if (NamesEntry(read)) return read;
        if (NamesEntry(codePage_(path))) return codePage_(path);
    } else if (NamesEntry(codePage_(path))) {
        return codePage_(path);
    }
    const bool marked = utf8Path && path.startsWith(ByteOrderMark);
    const bool mixed = HoldsTwoForeignNames(path);
    // A code-page list's last whole reading is the bytes: looked for where another comes behind.
    if (!utf8 && (marked || mixed) && BytesNameEntry(path)) return platform::PathOfBytes(path);
    if (marked && NamesEntry(QString::fromUtf8(path))) return QString::fromUtf8(path);
    if (mixed) {
        if (std::optional<QString> read = ReadNameByName(path, utf8)) return *read;
    }
    return platform::PathOfBytes(path);
}

// The readings of a name, the list's encoding first: its bytes (UTF-8, or the bytes kept) and
// its letters in the code page, each as the name on disk and as read. A name of plain ASCII reads
// one way.
std::vector<std::pair<QByteArray, QString>> ListPaths::Readings(QByteArrayView name,
                                                                bool utf8) const {
    if (IsAsciiBytes(name)) return {{name.toByteArray(), QString::fromLatin1(name)}};
    const QString letters = codePage_(name);
    std::pair<QByteArray, QString> bytes{name.toByteArray(), platform::PathOfBytes(name)};
    std::pair<QByteArray, QString> codePage{letters.toUtf8(), letters};
    if (utf8) return {std::move(bytes), std::move(codePage)};
    return {std::move(codePage), std::move(bytes)};
}

// Each name of the path in the reading that names an entry in the folder the names before it
// lead to, the first such mix in the order of the names' readings. The folders a path's folder
// names lead to are found once for the list and shared by its rows: each row then asks only for
// its own name in them.
std::optional<QString> ListPaths::ReadNameByName(QByteArrayView path, bool utf8) const {
    const QList<QByteArrayView> names = ResolvedNamesOf(path);
    if (names.isEmpty() || names.last().isEmpty() || names.last() == "..") return std::nullopt;
    const std::vector<FolderReading>& folders = FoldersOf(names.first(names.size() - 1), utf8);
    const std::vector<std::pair<QByteArray, QString>> readings = Readings(names.last(), utf8);
    for (const FolderReading& folder : folders)
        for (const auto& [nameOnDisk, nameRead] : readings)
            if (folders_.Holds(*folder.folder, nameOnDisk)) return folder.read + u'/' + nameRead;
    return std::nullopt;
}

// The folders the names (ResolvedNamesOf) lead to, each name as a reading that names an entry in
// the folder before it, in the order of the names' readings; each folder once, where it is first
// reached (twins under both readings, or a link, lead to it again: what the first way does not
// find there, no other does). An absolute path's first name is empty, and its ".." go up on disk
// from the folder they are in; the ".." a relative one begins with lead up from the list's folder
// by its letters.
const std::vector<ListPaths::FolderReading>&
ListPaths::FoldersOf(const QList<QByteArrayView>& names, bool utf8) const {
    QByteArray key(1, utf8 ? '8' : 'c');
    for (const QByteArrayView name : names)
        key += '/' + name.toByteArray();
    const auto known = foldersOf_.constFind(key);
    if (known != foldersOf_.cend()) return *known;
    std::vector<FolderReading>& found = foldersOf_[key];
    const bool relative = names.isEmpty() || !names.front().isEmpty();
    const qsizetype ups = relative ? std::count(names.begin(), names.end(), "..") : 0;
    const QString up = QStringList(ups, QStringLiteral("..")).join(u'/');
    const QByteArray start =
        relative
            ? platform::PathBytes(ResolveListPath(up.isEmpty() ? QStringLiteral(".") : up, folder_))
            : QByteArrayLiteral("/");
    QSet<std::pair<platform::FolderId, qsizetype>> reached; // a folder and the names before it
    const auto join = [](qsizetype at, const QString& read, const QString& name) {
        return at > 0 ? read + u'/' + name : name;
    };
    // Each name of plain ASCII reads one way: only the others branch.
    std::function<void(qsizetype, QByteArray, QString)> walk = [&](qsizetype at, QByteArray path,
                                                                   QString read) {
        platform::FolderNames::Folder* folder = folders_.Open(path);
        for (; folder && at < names.size() && IsAsciiBytes(names[at]); ++at) {
            if (!folders_.Holds(*folder, names[at].toByteArray())) return;
            read = join(at, read, QString::fromLatin1(names[at]));
            path = InFolder(path, names[at]);
            folder = folders_.Open(path);
        }
        if (!folder || reached.contains({folder->id, at})) return;
        reached.insert({folder->id, at});
        if (at == names.size()) {
            found.push_back({folder, read});
            return;
        }
        for (const auto& [nameOnDisk, nameRead] : Readings(names[at], utf8))
            if (folders_.Holds(*folder, nameOnDisk))
                walk(at + 1, InFolder(path, nameOnDisk), join(at, read, nameRead));
    };
    walk(relative ? ups : 1, start, up);
    return found;
}

bool ListPaths::NamesEntry(const QString& path) const {
    const QString resolved = ResolveListPath(path, folder_);
    if (resolved.contains(QStringLiteral("://"))) return false;
    ++looks_;
    return QFileInfo::exists(resolved);
}

// The bytes as the path resolves, as the row's path does: a relative path's ".." goes up by the
// letters, an absolute path is opened as it is written.
bool ListPaths::BytesNameEntry(QByteArrayView path) const {
    const QByteArrayView name = path.trimmed();
    if (name.isEmpty() || name.size() >= PATH_MAX) return false;
    const QString resolved = ResolveListPath(platform::PathOfBytes(name), folder_);
    if (resolved.contains(QStringLiteral("://"))) return false;
    ++looks_;
    return platform::IsEntryOnDisk(platform::PathBytes(resolved));
}

bool ListPaths::NamesUnderUtf8(QByteArrayView path) const {
    if (NamesEntry(Utf8Letters(path))) return true;
    return path.startsWith(ByteOrderMark) && NamesEntry(QString::fromUtf8(path));
}

bool ListPaths::NamesOnlyInCodePage(QByteArrayView path) const {
    if (path.size() >= PATH_MAX || IsAsciiBytes(path) || !IsUtf8Bytes(path)) return false;
    return !NamesUnderUtf8(path) && NamesEntry(codePage_(path));
}

} // namespace canterel
