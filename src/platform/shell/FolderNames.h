#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <optional>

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
    // Whether the folder whose path is the bytes `folder` holds an entry named `name` (a link
    // counts, where it leads or not). An empty name and "." are the folder itself.
    bool Holds(const QByteArray& folder, QByteArrayView name);
    // The folder at `folder` (links followed); nothing when that is no folder.
    std::optional<FolderId> Id(const QByteArray& folder);
    // The lookups on disk so far: each path's folder, each folder's names, each name asked alone.
    qint64 Looks() const { return looks_; }

private:
    struct Names {
        bool listed = false; // else each name is asked alone
        QSet<QByteArray> names;
    };
    Names* Read(const QByteArray& folder);

    QHash<QByteArray, std::optional<FolderId>> ids_; // by path
    QHash<FolderId, Names> names_;
    qint64 held_ = 0;
    qint64 looks_ = 0;
};

} // namespace canterel::platform
