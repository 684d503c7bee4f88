#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace canterel {

// The bytes of a song or lyrics file, mapped rather than copied, so that only the pages a reader
// touches are loaded. Only regular files are read, and never past their size.
class SongFileBytes {
public:
    explicit SongFileBytes(const QString& path);
    ~SongFileBytes();
    SongFileBytes(const SongFileBytes&) = delete;
    SongFileBytes& operator=(const SongFileBytes&) = delete;

    // False when the file is missing, not a regular file, or cannot be read.
    bool IsReadable() const { return readable_; }
    QByteArrayView Bytes() const { return bytes_; }

    // Where the last occurrence of each needle begins, -1 for those absent, found in one pass
    // that reads the file backwards a chunk at a time, over its last TailSearchBytes only: the
    // blocks searched for (the program's own, Lyrics3) stand after the audio, at the file's end,
    // and a song of hundreds of megabytes is neither loaded nor read through at every open.
    std::vector<qint64> LastIndexes(std::initializer_list<QByteArrayView> needles) const;

private:
    QString path_;
    QFile file_;
    uchar* map_ = nullptr;
    QByteArray copy_; // used when the file cannot be mapped
    QByteArrayView bytes_;
    bool readable_ = false;
};

// How far from its end a file is searched for the blocks that follow its audio: far more than
// any lyrics, display settings and the tags other programs append after them.
inline constexpr qint64 TailSearchBytes = qint64(16) << 20;

// One search of a song's end for the needles of several readers: while one is held for a song,
// each reader's search of that song's end for needles among them answers from it, so an open
// that reads the display settings, the lyrics and the Lyrics3 block reads the song's end once.
// Held on the stack, one thread; the innermost holds.
class HeldSongEndSearch {
public:
    HeldSongEndSearch(const QString& songPath, std::initializer_list<QByteArrayView> needles);
    ~HeldSongEndSearch();
    HeldSongEndSearch(const HeldSongEndSearch&) = delete;
    HeldSongEndSearch& operator=(const HeldSongEndSearch&) = delete;

    // Where each needle's last occurrence begins in the song at `path`; empty when this search
    // is for another file or did not look for every one of them.
    std::vector<qint64> Answer(const QString& path, std::initializer_list<QByteArrayView> needles) const;

private:
    QString path_;
    std::vector<QByteArray> needles_;
    std::vector<qint64> found_;
    HeldSongEndSearch* outer_;
};

// Asks the system to read, in the background, the end of the song at `path` that the search for
// its blocks reads (the last TailSearchBytes): a song not in the file cache is read from the disk
// while it opens, not when its blocks are searched.
void ReadSongTailAhead(const QString& path);

// Where the last occurrence of `needle` in `bytes` begins; -1 when there is none.
qsizetype LastIndexOf(QByteArrayView bytes, QByteArrayView needle);

// Where the first occurrence of `needle` at or after `from` in `bytes` begins; -1 when there is
// none. A sweep for its first byte (rare in a song's bytes: a status byte, a marker's first
// letter), each place it stands compared whole: tens of megabytes of text take milliseconds.
qsizetype IndexOf(QByteArrayView bytes, QByteArrayView needle, qsizetype from = 0);

// Reads `length` bytes at `offset` into `into`; false when they cannot all be read.
using ReadAt = std::function<bool(qint64 offset, char* into, qint64 length)>;

// Where the last occurrence of each needle begins in `size` bytes read through `read`, -1 for
// those absent. The needles that begin with the same byte are looked for in one sweep. The bytes
// are read backwards `chunk` at a time, each read reaching into the
// one after it by the longest needle less one byte so that a needle split between two chunks
// is found; the search ends once every needle is found. A failed read ends it as well,
// leaving the needles not yet found at -1.
std::vector<qint64> LastIndexes(qint64 size, qint64 chunk, const ReadAt& read,
                                std::initializer_list<QByteArrayView> needles);

} // namespace canterel
