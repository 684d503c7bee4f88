#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <optional>
#include <unordered_map>

namespace canterel::platform {

// A folder as the disk knows it, whatever path leads to it (a link, a name and its twin).
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FolderId&) const = default;
};
size_t qHash(const FolderId& id, size_t seed = 0) noexcept;

// The names in folders on disk, each folder read once and its names shared by every lookup in it:
// the rows of a list through the same folders ask the disk once, not once a row. A folder that
// cannot be listed (no right to read it) or holds more names than are kept is asked one name at a
// time. Kept for one piece of work: a name made after its folder was read is not seen.
class FolderNames {
public:
    // A folder's names, as read the first time it was asked for.
    struct Folder {
        FolderId id;
        QByteArray path;     // the first path that led to it
        bool listed = false; // else each name is asked alone
        QSet<QByteArray> names;
    };

    // The folder at the path whose bytes are `folder` (links followed), its names read the first
    // time it is asked for; null when that is no folder. It lives as long as this object.
    const Folder* Open(const QByteArray& folder);
    // Whether the folder holds an entry named `name` (a link counts, where it leads or not). An
    // empty name and "." are the folder itself.
    bool Holds(const Folder& folder, const QByteArray& name);
    // The lookups on disk so far: each path's folder, each folder's names, each name asked alone.
    qint64 Looks() const { return looks_; }

private:
    struct IdHash {
        size_t operator()(const FolderId& id) const noexcept { return qHash(id); }
    };

    QHash<QByteArray, std::optional<FolderId>> ids_; // by path
    std::unordered_map<FolderId, Folder, IdHash> folders_;
    qint64 held_ = 0;
    qint64 looks_ = 0;
};

} // namespace canterel::platform
