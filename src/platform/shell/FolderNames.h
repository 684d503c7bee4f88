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
// the rows of a list through the same folders ask the disk once, not once a row. A folder is read
// once a second name is asked of it: a folder asked for one name (a row's own folder) is asked
// that name alone. A folder that cannot be listed (no right to read it) or holds more names than
// are kept is asked one name at a time, and its answers are kept, within a bound of their own
// beside the names listed. Kept for one piece of work: a name made after its folder was read is
// not seen.
class FolderNames {
public:
    // A folder, and what is known of its names.
    struct Folder {
        FolderId id;
        QByteArray path; // the first path that led to it
        enum class Names { Unread, Listed, Unlisted } state = Names::Unread;
        QSet<QByteArray> names; // listed
        // Unread: the one name asked and its answer. Unlisted: each name asked and its answer.
        QByteArray asked;
        bool there = false;
        QHash<QByteArray, bool> answers;
    };

    // The folder at the path whose bytes are `folder` (links followed); null when that is no
    // folder. It lives as long as this object.
    Folder* Open(const QByteArray& folder);
    // Whether the folder holds an entry named `name` (a link counts, where it leads or not). An
    // empty name and "." are the folder itself.
    bool Holds(Folder& folder, const QByteArray& name);
    // The lookups on disk so far: each path's folder, each folder's names, each name asked alone.
    qint64 Looks() const { return looks_; }

private:
    struct IdHash {
        size_t operator()(const FolderId& id) const noexcept { return qHash(id); }
    };

    void List(Folder& folder);
    bool AskAlone(const Folder& folder, const QByteArray& name);
    void Keep(Folder& folder, const QByteArray& name, bool there);

    QHash<QByteArray, std::optional<FolderId>> ids_; // by path
    std::unordered_map<FolderId, Folder, IdHash> folders_;
    qint64 held_ = 0; // names listed
    qint64 kept_ = 0; // answers of folders not listed
    qint64 looks_ = 0;
};

} // namespace canterel::platform
