#include "platform/shell/FolderNames.h"

#include <QHashFunctions>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace canterel::platform {

namespace {

// A folder of more names is asked one name at a time: its names would cost more memory than the
// lookups they spare. All the folders' names listed are bounded alike (some tens of MB at most).
// The answers of the folders not listed have a room of their own (a few MB at most), so that no
// number of names asked of them keeps a folder after them from being listed: it holds those of a
// hundred songs named again and again through six levels of twin folders (128 answers a song).
// Past it, a name is asked again each time, and no answer costs more than the lookup it spares
// (a list of names all different asks each of them once either way).
constexpr qint64 MostNamesOfAFolder = 50'000;
constexpr qint64 MostNamesKept = 250'000;
constexpr qint64 MostAnswersKept = 16'384;

bool IsEntry(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

size_t qHash(const FolderId& id, size_t seed) noexcept {
    return qHashMulti(seed, id.device, id.inode);
}

FolderNames::Folder* FolderNames::Open(const QByteArray& folder) {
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
    Folder& opened = at->second;
    if (added) {
        opened.id = **known;
        opened.path = folder;
    }
    return &opened;
}

bool FolderNames::Holds(Folder& folder, const QByteArray& name) {
    if (name.isEmpty() || name == ".") return true;
    using Names = Folder::Names;
    if (folder.state == Names::Unread) {
        if (folder.asked.isNull()) {
            folder.asked = name;
            folder.there = AskAlone(folder, name);
            return folder.there;
        }
        if (name == folder.asked) return folder.there;
        List(folder);
        if (folder.state == Names::Unlisted) Keep(folder, folder.asked, folder.there);
        folder.asked = {};
    }
    if (folder.state == Names::Listed) return folder.names.contains(name);
    const auto known = folder.answers.constFind(name);
    if (known != folder.answers.cend()) return *known;
    const bool there = AskAlone(folder, name);
    Keep(folder, name, there);
    return there;
}

// The folder's names, read once; a folder that cannot be listed, or holds more names than are
// kept, is left to be asked one name at a time.
void FolderNames::List(Folder& folder) {
    folder.state = Folder::Names::Unlisted;
    ++looks_;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.path.constData()),
                                                      ::closedir);
    if (!listing || held_ >= MostNamesKept) return;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (folder.names.size() >= MostNamesOfAFolder || held_ >= MostNamesKept) {
            held_ -= folder.names.size();
            folder.names = {};
            return;
        }
        folder.names.insert(QByteArray(entry->d_name));
        ++held_;
    }
    folder.state = Folder::Names::Listed;
}

bool FolderNames::AskAlone(const Folder& folder, const QByteArray& name) {
    ++looks_;
    return IsEntry(folder.path + '/' + name);
}

// An answer of a folder that is not listed, kept while the answers have room.
void FolderNames::Keep(Folder& folder, const QByteArray& name, bool there) {
    if (kept_ >= MostAnswersKept) return;
    folder.answers.insert(name, there);
    ++kept_;
}

} // namespace canterel::platform
