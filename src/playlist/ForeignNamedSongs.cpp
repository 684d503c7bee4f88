// The songs of a list there under names that are not UTF-8, which the program does not open.
#include "playlist/PlaylistFiles.h"

#include "core/LanguageTexts.h"
#include "platform/shell/ForeignNames.h"
#include "platform/text/CodePage.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace canterel {

namespace {

bool HoldsOnlyAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The file name of `path` in the code page of the user interface: a UTF-8 list may name a song
// there under its code-page name by its letters.
QByteArray CodePageName(const QString& path) {
    return platform::EncodeText(QFileInfo(path).fileName(), platform::AnsiCodePage(PolishUI));
}

// Whether the song at `path` may be there under a name that is not UTF-8: it keeps such bytes, or
// it is not there by its path and its name holds more than ASCII. A path as long as the system's
// longest names no file, by any bytes.
bool MayHaveForeignName(const QString& path) {
    if (path.size() >= PATH_MAX) return false;
    return platform::KeepsForeignBytes(path) ||
           (!HoldsOnlyAscii(QFileInfo(path).fileName()) && !QFileInfo::exists(path));
}

// Why the song at `path` cannot be opened when it is there under a name that is not UTF-8; empty
// otherwise. One look at the disk: a name that holds U+FFFD lost its bytes before the list was
// written, and its folder is not searched for names that read alike.
QString ForeignNameWhy(const QString& path) {
    if (!MayHaveForeignName(path)) return {};
    if (!platform::KeepsForeignBytes(path) && path.contains(QChar::ReplacementCharacter)) return {};
    return platform::ForeignNameRefusal(path, CodePageName(path));
}

} // namespace

QStringList ForeignNamedSongs(const PlaylistEntries& entries,
                              const std::function<bool()>& stopped) {
    QStringList songs;
    for (const PlaylistEntry& entry : entries) {
        if (stopped && stopped()) break;
        const QString why = ForeignNameWhy(entry.path);
        if (!why.isEmpty()) songs << platform::ShownPath(entry.path) + QStringLiteral(": ") + why;
    }
    return songs;
}

} // namespace canterel