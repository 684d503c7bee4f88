/*
 * Keeps a MIDI file's bytes and parsed song in memory while a holder lives, so that repeated
 * requests on the same thread need not read or parse it again. Holders form a stack through a
 * thread-local pointer, and the free functions ask only the innermost one. When that one holds
 * another file, they go to the disk or the parser themselves. Bytes and song are filled on first
 * use, unless the holder was made from an open file.
 */
#include "lyrics/MidiSongData.h"

#include "platform/shell/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace canterel {

namespace smf = platform::midi;

namespace {

thread_local HeldMidiFile* innermostMidiFile = nullptr;

// Makes paths comparable as plain strings. Links are not resolved, so a file reached through one
// counts as a different file.
QString absolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

bool readFromDisk(const QString& path, QByteArray& out) {
    QFile file;
    if (!platform::OpenUserFile(file, path) || file.size() > MaxMidiFileBytes) return false;
    return platform::ReadWhole(file, out);
}

} // namespace

struct HeldMidiFile::Content {
    QString path;
    std::optional<bool> readable; // unknown until the bytes are first wanted
    QByteArray bytes;
    std::optional<smf::SmfReadResult> song;
};

HeldMidiFile::HeldMidiFile(const QString& path) : outer_(innermostMidiFile) {
    const QString absolute = absolutePath(path);
    // Only the directly enclosing holder is compared: for nested holders of A, B and A again, the
    // third starts with empty content.
    if (outer_ && outer_->content_->path == absolute)
        content_ = outer_->content_;
    else
        content_ = std::make_shared<Content>(Content{absolute, std::nullopt, {}, std::nullopt});
    innermostMidiFile = this;
}

HeldMidiFile::HeldMidiFile(const QString& path, QFile& open, QByteArrayView start)
    : HeldMidiFile(path) {
    Content& content = *content_;
    // The shared content was already settled by an enclosing holder, so the open file is left
    // untouched.
    if (content.readable) return;
    const qint64 size = open.size();
    // When `start` already covers the whole file, it serves as the bytes and the read below is
    // skipped.
    if (start.size() == size && size <= MaxMidiFileBytes) content.bytes = start.toByteArray();
    content.readable = size <= MaxMidiFileBytes &&
                       (start.size() == size || platform::ReadWhole(open, content.bytes));
    // A file that cannot be read, or too large, says why as the reader does.
    if (!*content.readable) content.song = smf::readSmfFile(open, content.path);
}

HeldMidiFile::~HeldMidiFile() {
    // Holders must end in reverse order of their making, on the thread that made them.
    innermostMidiFile = outer_;
}

const HeldMidiFile* HeldMidiFile::For(const QString& path) {
    if (!innermostMidiFile || innermostMidiFile->content_->path != absolutePath(path)) return nullptr;
    return innermostMidiFile;
}

const HeldMidiFile* HeldMidiFile::Holding(const QByteArray& data) {
    if (!innermostMidiFile || !innermostMidiFile->content_->readable.value_or(false)) return nullptr;
    const QByteArray& held = innermostMidiFile->content_->bytes;
    // Compares address and length, not content: an unmodified copy of the held array shares its
    // data and matches, while equal bytes stored elsewhere are parsed anew.
    const bool same = data.constData() == held.constData() && data.size() == held.size();
    return same ? innermostMidiFile : nullptr;
}

bool HeldMidiFile::Bytes(QByteArray& out) const {
    Content& content = *content_;
    // A failure is remembered as well, so later calls do not try the disk again.
    if (!content.readable) content.readable = readFromDisk(content.path, content.bytes);
    if (*content.readable) out = content.bytes;
    return *content.readable;
}

const QByteArray* HeldMidiFile::BytesRead() const {
    return content_->readable.value_or(false) ? &content_->bytes : nullptr;
}

const smf::SmfReadResult& HeldMidiFile::Song() const {
    Content& content = *content_;
    if (!content.song) {
        QByteArray bytes;
        // A file that cannot be read, or too large, says why as the reader does.
        content.song = Bytes(bytes) ? smf::readSmf(bytes) : smf::readSmfFile(content.path);
    }
    return *content.song;
}

bool ReadMidiFileBytes(const QString& path, QByteArray& out) {
    if (const HeldMidiFile* held = HeldMidiFile::For(path)) return held->Bytes(out);
    return readFromDisk(path, out);
}

smf::SmfReadResult ReadMidiSong(const QString& path) {
    if (const HeldMidiFile* held = HeldMidiFile::For(path)) return held->Song();
    return smf::readSmfFile(path);
}

smf::SmfReadResult ParseMidiData(const QByteArray& data) {
    if (const HeldMidiFile* held = HeldMidiFile::Holding(data)) return held->Song();
    return smf::readSmf(data);
}

// Gives 0 when the range does not lie wholly inside the data. The bytes 07 A1 20 with a count of 3
// give 0x07A120, which is 500000.
quint32 BigEndianAt(const QByteArray& data, qsizetype pos, int count) {
    if (pos < 0 || pos + count > data.size()) return 0;
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<quint8>(data[pos + i]);
    return value;
}

} // namespace canterel
