#include "platform/midi/LibraryLoad.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace canterel::platform::midi {

namespace {

// Parts of a file read where they are: a library's header, program headers and dynamic section
// are a few pages of it (mapping it instead costs more to unmap here than reading them).
class PartReader {
public:
    explicit PartReader(const QString& file)
        : fd_(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) size_ = quint64(info.st_size);
    }
    ~PartReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    // `count` items at `offset`; false when they are not all in the file.
    template <typename T> bool read(quint64 offset, quint64 count, std::vector<T>& items) const {
        // Far above any library's tables; more is no library of ours.
        constexpr quint64 Limit = 16 * 1024 * 1024;
        if (offset > size_ || count > (size_ - offset) / sizeof(T) || count * sizeof(T) > Limit)
            return false;
        items.resize(count);
        const auto bytes = static_cast<ssize_t>(count * sizeof(T));
        return pread(fd_, items.data(), size_t(bytes), off_t(offset)) == bytes;
    }
    // The zero-ended text at `offset` (at most 4 KiB of it).
    QByteArray text(quint64 offset) const {
        char buffer[4096];
        if (offset >= size_) return {};
        const ssize_t got = pread(fd_, buffer, sizeof buffer, off_t(offset));
        if (got <= 0) return {};
        return QByteArray(buffer, qsizetype(strnlen(buffer, size_t(got))));
    }

private:
    int fd_;
    quint64 size_ = 0;
};

// The file offset of a virtual address, through the segment that loads it.
bool fileOffset(const ElfW(Phdr) * headers, int count, quint64 address, quint64& offset) {
    for (int i = 0; i < count; ++i) {
        const ElfW(Phdr)& h = headers[i];
        if (h.p_type == PT_LOAD && address >= h.p_vaddr && address - h.p_vaddr < h.p_filesz) {
            offset = address - h.p_vaddr + h.p_offset;
            return true;
        }
    }
    return false;
}

// The directories the system's own libraries are in (the C library's, and under /usr).
QStringList libraryDirectories() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&std::strlen), &info) || !info.dli_fname) return {};
    const QString directory = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return {directory, QStringLiteral("/usr") + directory};
}

QString fileOf(const QByteArray& library, const QStringList& directories) {
    if (library.contains('/')) return QString::fromLocal8Bit(library);
    for (const QString& directory : directories) {
        const QString path = directory + QLatin1Char('/') + QString::fromLocal8Bit(library);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

// By its file: naming a library by its soname would have the loader read its cache (mapped and
// unmapped again at every call, which costs more than the library's load here).
bool isLoaded(const QString& file) {
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Handles are kept: what is loaded stays for the library that needs it.
void loadAfterItsNeeds(const QByteArray& library, const QStringList& directories,
                       QSet<QByteArray>& seen) {
    if (seen.contains(library)) return;
    seen.insert(library);
    const QString file = fileOf(library, directories);
    if (file.isEmpty() || isLoaded(file)) return;
    for (const QByteArray& needed : NeededLibraries(file))
        loadAfterItsNeeds(needed, directories, seen);
    dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

QList<QByteArray> NeededLibraries(const QString& file) {
    const PartReader elf(file);
    std::vector<ElfW(Ehdr)> header;
    if (!elf.read(0, 1, header) || std::memcmp(header[0].e_ident, ELFMAG, SELFMAG) != 0 ||
        header[0].e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header[0].e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    std::vector<ElfW(Phdr)> segments;
    if (!elf.read(header[0].e_phoff, header[0].e_phnum, segments)) return {};
    std::vector<ElfW(Dyn)> dynamic;
    for (const ElfW(Phdr)& segment : segments)
        if (segment.p_type == PT_DYNAMIC &&
            !elf.read(segment.p_offset, segment.p_filesz / sizeof(ElfW(Dyn)), dynamic))
            return {};
    quint64 strings = 0;
    QList<quint64> names;
    for (const ElfW(Dyn)& entry : dynamic) {
        if (entry.d_tag == DT_NULL) break;
        if (entry.d_tag == DT_STRTAB &&
            !fileOffset(segments.data(), int(segments.size()), entry.d_un.d_ptr, strings))
            return {};
        if (entry.d_tag == DT_NEEDED) names << entry.d_un.d_val;
    }
    QList<QByteArray> needed;
    for (quint64 name : names) {
        QByteArray text = elf.text(strings + name);
        if (text.isEmpty()) return {};
        needed << text;
    }
    return needed;
}

void LoadNeededOneByOne(const QByteArray& library) {
    const QStringList directories = libraryDirectories();
    QSet<QByteArray> seen;
    const QString file = fileOf(library, directories);
    if (file.isEmpty()) return;
    for (const QByteArray& needed : NeededLibraries(file))
        loadAfterItsNeeds(needed, directories, seen);
}

} // namespace canterel::platform::midi
