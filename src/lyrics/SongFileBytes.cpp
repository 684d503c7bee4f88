#include "lyrics/SongFileBytes.h"
#include "lyrics/MidiSongData.h"
#include "platform/shell/UserFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace canterel {

namespace {

// The system reads the part of the file from `from` to its end ahead, in large pieces: the
// search reads it backwards, which the system's own read-ahead does not follow.
void AskForTail(int handle, qint64 from, qint64 size) {
    ::posix_fadvise(handle, from, size - from, POSIX_FADV_WILLNEED);
}

qint64 TailStart(qint64 size) {
    return std::max<qint64>(0, size - TailSearchBytes);
}

HeldSongEndSearch* HeldSearch = nullptr;

QString AbsolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Each needle's last occurrence in `bytes`, for those not found yet (`at` below 0): one backward
// sweep for each byte the needles begin with, every needle beginning with it tried at each of
// its places.
void FindLast(QByteArrayView bytes, const std::vector<QByteArrayView>& needles, std::vector<qsizetype>& at) {
    const char* base = bytes.data();
    std::vector<bool> swept(needles.size()); // looked for in this piece, found or not
    for (size_t lead = 0; lead < needles.size(); ++lead) {
        if (swept[lead] || at[lead] >= 0 || needles[lead].isEmpty()) continue;
        const char first = needles[lead].front();
        // The needles of this sweep: those not yet found that begin with `first`, none before
        // `lead` (a needle before it with this first byte had its own sweep already).
        std::vector<size_t> sweep;
        for (size_t i = lead; i < needles.size(); ++i)
            if (at[i] < 0 && !needles[i].isEmpty() && needles[i].front() == first) {
                sweep.push_back(i);
                swept[i] = true;
            }
        size_t left = sweep.size();
        for (qsizetype end = bytes.size(); end > 0 && left > 0;) {
            const void* hit = ::memrchr(base, first, static_cast<size_t>(end));
            if (!hit) break;
            const qsizetype place = static_cast<const char*>(hit) - base;
            for (const size_t i : sweep) {
                const QByteArrayView needle = needles[i];
                if (at[i] < 0 && place + needle.size() <= bytes.size() &&
                    std::memcmp(base + place, needle.data(), static_cast<size_t>(needle.size())) == 0) {
                    at[i] = place;
                    --left;
                }
            }
            end = place;
        }
    }
}

} // namespace

HeldSongEndSearch::HeldSongEndSearch(const QString& songPath,
                                     std::initializer_list<QByteArrayView> needles)
    : path_(AbsolutePath(songPath)), outer_(HeldSearch) {
    for (const QByteArrayView needle : needles) needles_.push_back(needle.toByteArray());
    found_ = SongFileBytes(path_).LastIndexes(needles);
    HeldSearch = this;
}

HeldSongEndSearch::~HeldSongEndSearch() {
    HeldSearch = outer_;
}

std::vector<qint64> HeldSongEndSearch::Answer(const QString& path,
                                              std::initializer_list<QByteArrayView> needles) const {
    if (found_.size() != needles_.size() || AbsolutePath(path) != path_) return {};
    std::vector<qint64> answer;
    for (const QByteArrayView needle : needles) {
        const auto held = std::find(needles_.begin(), needles_.end(), needle);
        if (held == needles_.end()) return {};
        answer.push_back(found_[size_t(held - needles_.begin())]);
    }
    return answer;
}

void ReadSongTailAhead(const QString& path) {
    QFile file;
    if (platform::OpenUserFile(file, path)) AskForTail(file.handle(), TailStart(file.size()), file.size());
}

SongFileBytes::SongFileBytes(const QString& path) : path_(path) {
    if (!platform::OpenUserFile(file_, path)) return;
    const qint64 size = file_.size();
    readable_ = true;
    if (size == 0) return;
    map_ = file_.map(0, size);
    if (map_) {
        bytes_ = QByteArrayView(map_, size);
        return;
    }
    copy_ = file_.read(size);
    readable_ = copy_.size() == size;
    bytes_ = copy_;
}

SongFileBytes::~SongFileBytes() {
    if (map_) file_.unmap(map_);
}

std::vector<qint64> SongFileBytes::LastIndexes(std::initializer_list<QByteArrayView> needles) const {
    if (HeldSearch && readable_) {
        std::vector<qint64> held = HeldSearch->Answer(path_, needles);
        if (!held.empty()) return held;
    }
    // A chunk of 64 KiB keeps the reads few (one per 64 KiB) and comes from memory the process
    // already touched: a fresh megabyte costs hundreds of page faults at every search.
    constexpr qint64 Chunk = 64 * 1024;
    const int handle = readable_ ? file_.handle() : -1;
    const qint64 from = TailStart(bytes_.size());
    // A MIDI song read whole for its open is searched where it lies, not read again.
    const HeldMidiFile* held = readable_ ? HeldMidiFile::For(path_) : nullptr;
    const QByteArray* inMemory = held ? held->BytesRead() : nullptr;
    if (inMemory && inMemory->size() != bytes_.size()) inMemory = nullptr;
    if (handle >= 0 && !inMemory) AskForTail(handle, from, bytes_.size());
    const ReadAt copy = [inMemory, from](qint64 offset, char* into, qint64 length) {
        std::memcpy(into, inMemory->constData() + from + offset, static_cast<size_t>(length));
        return true;
    };
    const ReadAt read = [handle, from](qint64 offset, char* into, qint64 length) {
        offset += from;
        while (length > 0) {
            const ssize_t got = ::pread(handle, into, static_cast<size_t>(length), offset);
            if (got <= 0) return false;
            into += got;
            offset += got;
            length -= got;
        }
        return true;
    };
    std::vector<qint64> found =
        canterel::LastIndexes(handle < 0 ? 0 : bytes_.size() - from, Chunk, inMemory ? copy : read, needles);
    for (qint64& at : found)
        if (at >= 0) at += from;
    return found;
}

qsizetype LastIndexOf(QByteArrayView bytes, QByteArrayView needle) {
    std::vector<qsizetype> at{-1};
    FindLast(bytes, {needle}, at);
    return at[0];
}

qsizetype IndexOf(QByteArrayView bytes, QByteArrayView needle, qsizetype from) {
    if (needle.isEmpty() || from < 0) return -1;
    const char* base = bytes.data();
    const qsizetype last = bytes.size() - needle.size(); // the last place it may begin
    for (qsizetype at = from; at <= last;) {
        const void* hit = std::memchr(base + at, needle.front(), static_cast<size_t>(last - at + 1));
        if (!hit) return -1;
        at = static_cast<const char*>(hit) - base;
        if (std::memcmp(base + at, needle.data(), static_cast<size_t>(needle.size())) == 0) return at;
        ++at;
    }
    return -1;
}

std::vector<qint64> LastIndexes(qint64 size, qint64 chunk, const ReadAt& read,
                                std::initializer_list<QByteArrayView> needles) {
    std::vector<qint64> found(needles.size(), -1);
    qsizetype longest = 0;
    for (QByteArrayView needle : needles)
        longest = std::max(longest, needle.size());
    if (longest == 0 || chunk <= 0) return found;
    const std::vector<QByteArrayView> wanted(needles);
    size_t missing = needles.size();
    QByteArray buffer;
    for (qint64 to = size; to > 0 && missing > 0;) {
        const qint64 from = std::max<qint64>(0, to - chunk);
        const qint64 length = std::min(size, to + longest - 1) - from;
        buffer.resize(length);
        if (!read(from, buffer.data(), length)) break;
        // A needle beginning at or after `to` was in the chunk before: what is found here is
        // the last occurrence.
        std::vector<qsizetype> at(wanted.size(), -1);
        for (size_t i = 0; i < wanted.size(); ++i)
            if (found[i] >= 0) at[i] = 0; // found in a later chunk: not looked for again
        FindLast(buffer, wanted, at);
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (found[i] < 0 && at[i] >= 0) {
                found[i] = from + at[i];
                --missing;
            }
        }
        to = from;
    }
    return found;
}

} // namespace canterel
