#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace canterel {

// The bytes of a song or lyrics file, mapped rather than copied, so that a large media file is
// searched for its blocks in place. Only regular files are read, and never past their size.
class SongFileBytes {
public:
    explicit SongFileBytes(const QString& path);
    ~SongFileBytes();
    SongFileBytes(const SongFileBytes&) = delete;
    SongFileBytes& operator=(const SongFileBytes&) = delete;

    // False when the file is missing, not a regular file, or cannot be read.
    bool IsReadable() const { return readable_; }
    QByteArrayView Bytes() const { return bytes_; }

private:
    QFile file_;
    uchar* map_ = nullptr;
    QByteArray copy_; // used when the file cannot be mapped
    QByteArrayView bytes_;
    bool readable_ = false;
};

// Where the last occurrence of `needle` in `bytes` begins; -1 when there is none.
qsizetype LastIndexOf(QByteArrayView bytes, QByteArrayView needle);

} // namespace canterel
