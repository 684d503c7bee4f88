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

std::optional<FolderId> FolderNames::Id(const QByteArray& folder) {
    const auto known = ids_.constFind(folder);
    if (known != ids_.cend()) return *known;
    ++looks_;
    struct stat info {};
    std::optional<FolderId> id;
    if (::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        id = FolderId{quint64(info.st_dev), quint64(info.st_ino)};
    ids_.insert(folder, id);
    return id;
}

// The names of the folder, read the first time it is asked for; nothing when it is no folder.
FolderNames::Names* FolderNames::Read(const QByteArray& folder) {
    const std::optional<FolderId> id = Id(folder);
    if (!id) return nullptr;
    const auto known = names_.find(*id);
    if (known != names_.end()) return &*known;
    Names& names = names_[*id];
    ++looks_;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), ::closedir);
    if (!listing || held_ >= MostNamesKept) return &names;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (names.names.size() >= MostNamesOfAFolder || held_ >= MostNamesKept) {
            held_ -= names.names.size();
            names.names.clear();
            return &names;
        }
        names.names.insert(QByteArray(entry->d_name));
        ++held_;
    }
    names.listed = true;
    return &names;
}

bool FolderNames::Holds(const QByteArray& folder, QByteArrayView name) {
    const Names* names = Read(folder);
    if (!names) return false;
    if (name.isEmpty() || name == ".") return true;
    if (names->listed) return names->names.contains(name.toByteArray());
    ++looks_;
    QByteArray path = folder;
    path += '/';
    path += name;
    return IsEntry(path);
}

} // namespace canterel::platform
