#include "platform/shell/FolderNames.h"

#include <QHashFunctions>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace canterel::platform {

namespace {

// A folder of more names is asked one name at a time: its names would cost more memory than the
// lookups they spare. All the folders' names kept are bounded alike (some tens of MB at most).
constexpr qint64 MostNamesOfAFolder = 50'000;
constexpr qint64 MostNamesKept = 250'000;

bool IsEntry(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

size_t qHash(const FolderId& id, size_t seed) noexcept {
    return qHashMulti(seed, id.device, id.inode);
}

const FolderNames::Folder* FolderNames::Open(const QByteArray& folder) {
    auto known = ids_.constFind(folder);
    if (known == ids_.cend()) {
        ++looks_;
        struct stat info {};
        std::optional<FolderId> id;
        if (::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            id = FolderId{quint64(info.st_dev), quint64(info.st_ino)};
        known = ids_.insert(folder, id);
    }
    if (!*known) return nullptr;
    const auto [at, added] = folders_.try_emplace(**known);
    Folder& read = at->second;
    if (!added) return &read;
    read.id = **known;
    read.path = folder;
    ++looks_;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing || held_ >= MostNamesKept) return &read;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (read.names.size() >= MostNamesOfAFolder || held_ >= MostNamesKept) {
            held_ -= read.names.size();
            read.names.clear();
            return &read;
        }
        read.names.insert(QByteArray(entry->d_name));
        ++held_;
    }
    read.listed = true;
    return &read;
}

bool FolderNames::Holds(const Folder& folder, const QByteArray& name) {
    if (name.isEmpty() || name == ".") return true;
    if (folder.listed) return folder.names.contains(name);
    ++looks_;
    return IsEntry(folder.path + '/' + name);
}

} // namespace canterel::platform
