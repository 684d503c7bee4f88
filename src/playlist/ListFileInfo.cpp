// The songs' own time and name, which replace a list's.
#include "playlist/ListFileInfo.h"

#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "platform/shell/ForeignNames.h"

#include <climits>

namespace canterel {

bool IsFileAt(const QString& path) {
    return path.size() < PATH_MAX && platform::IsRegularFileOnDisk(platform::PathBytes(path));
}

void ListFileInfo::Apply(PlaylistEntry& entry) {
    // A song met again is neither looked for nor read again. One whose name is not UTF-8 is
    // not opened by the program (its open says why).
    auto known = read_.constFind(entry.path);
    if (known == read_.cend())
        known = read_.insert(entry.path,
                             !platform::KeepsForeignBytes(entry.path) && IsFileAt(entry.path)
                                 ? Read(entry.path)
                                 : Tags{});
    if (!known->readable) return;
    entry.time = known->time;
    if (!known->name.isEmpty()) entry.text = known->name;
}

ListFileInfo::Tags ListFileInfo::Read(const QString& path) {
    MP3Class tag;
    tag.setFilename(path);
    if (!tag.ReadFile()) return {};
    const QString artist = tag.Artist();
    const QString title = tag.TagTitle();
    QString name = artist.isEmpty() ? title : artist;
    if (!artist.isEmpty() && !title.isEmpty()) name = artist + QStringLiteral(" - ") + title;
    return {true, FormatTime(tag.Length()), name};
}

} // namespace canterel
