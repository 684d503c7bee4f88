/*
 * Turns a sung take into part of a WAV file that runs on song time. TakeWriter streams captured
 * samples into the take file; WriteNew or WriteOld then parses that file, brings its sound to song
 * time through TakeSound and builds the result in a temporary file that replaces the voice file
 * only once it is complete. Paths, start time, song length and tempo come from the globals below,
 * so these must describe the take, and the take must be finished, before either is called. Errors
 * travel in one string: once it is set, the later write steps do nothing.
 */
#include "engine/VoiceFile.h"

#include "settings/ThemeClass.h"
#include "engine/MP3Class.h"
#include "platform/audio/TimeStretch.h"
#include "platform/shell/UserFile.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace canterel {

QString RecordVoiceFile;
QString TakeFile;
qint16 RecordChannels = 2;
qint32 RecordRate = 22050;
double RecordStartTime = 0;
double RecordSongLength = 0;
double RecordTempo = 1;

void ResetVoiceFileValues() {
    RecordVoiceFile.clear();
    TakeFile.clear();
    RecordChannels = 2;
    RecordRate = 22050;
    RecordStartTime = RecordSongLength = 0;
    RecordTempo = 1;
}

namespace {

constexpr int HeaderBytes = 44;
// A take sung at another tempo is brought to song time when the tempo differs by more than this.
constexpr double TempoTolerance = 0.005;

// Builds the 44-byte header that stands before the samples, each number little-endian whatever the
// host. Stereo at 22050 Hz gives 4 bytes per frame and 2 * 2 * 22050 = 88200 bytes per second.
// TakeWriter::writeSizes later patches offsets 4 and 40, so those two must stay where they are.
QByteArray WavHeader(int channels, int rate, qint64 dataBytes) {
    QByteArray header(HeaderBytes, '\0');
    char* p = header.data();
    // The RIFF size is 36 more than the data size, so the cap keeps that sum within 32 bits.
    const auto size = static_cast<quint32>(std::min<qint64>(dataBytes, 0xFFFFFFFFLL - 36));
    std::memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(size + 36, p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), p + 22);
    qToLittleEndian<quint32>(static_cast<quint32>(rate), p + 24);
    qToLittleEndian<quint32>(static_cast<quint32>(2 * channels * rate), p + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(2 * channels), p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(size, p + 40);
    return header;
}

QString Reason(const QString& path, const QString& why) {
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
}

// A file written beside its destination and moved over it once complete and on the disk.
class ReplacingWriter {
public:
    // The temporary file lies in the destination's folder, so the final rename stays within one
    // file system, and the process id keeps two running programs from writing to the same one.
    explicit ReplacingWriter(const QString& destination)
        : destination_(destination),
          file_(destination + QStringLiteral(".part%1").arg(::getpid())) {}
    // Any return before a successful commit ends here and removes the partial file, leaving the
    // old destination untouched.
    ~ReplacingWriter() {
        if (!done_) file_.remove();
    }

    bool open(QString& error) {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
        error = Reason(file_.fileName(), file_.errorString());
        return false;
    }

    // An error set earlier turns this into a no-op, which lets callers chain writes without
    // testing each one and learn the outcome from commit. The string must therefore be empty when
    // a chain begins.
    bool write(const char* data, qint64 bytes, QString& error) {
        if (!error.isEmpty()) return false;
        if (file_.write(data, bytes) == bytes) return true;
        error = Reason(file_.fileName(), file_.errorString());
        return false;
    }

    // Silence in 16-bit PCM is zero bytes, written in blocks of 64 KB; a count of zero or less
    // writes nothing.
    bool zeros(qint64 bytes, QString& error) {
        static const std::vector<char> none(1 << 16, 0);
        for (qint64 left = bytes; left > 0 && error.isEmpty();) {
            const qint64 n = std::min<qint64>(left, static_cast<qint64>(none.size()));
            write(none.data(), n, error);
            left -= n;
        }
        return error.isEmpty();
    }

    // Copies `bytes` from `source` at `offset`.
    bool copy(QFile& source, qint64 offset, qint64 bytes, QString& error) {
        if (!error.isEmpty() || !source.seek(offset)) {
            if (error.isEmpty()) error = Reason(source.fileName(), source.errorString());
            return false;
        }
        std::vector<char> block(1 << 16);
        for (qint64 left = bytes; left > 0;) {
            const qint64 n = std::min<qint64>(left, static_cast<qint64>(block.size()));
            // A short read counts as a failure, because going on would shift all the sound that
            // follows against the song.
            if (source.read(block.data(), n) != n) {
                error = Reason(source.fileName(), QStringLiteral("cannot be read"));
                return false;
            }
            if (!write(block.data(), n, error)) return false;
            left -= n;
        }
        return true;
    }

    // Flushed to the disk and renamed over the destination.
    bool commit(QString& error) {
        if (!error.isEmpty()) return false;
        // The flush hands Qt's buffer to the system and fsync forces it to the disk. Both must
        // come before the rename, or a power cut could leave the destination's name on a file with
        // missing data.
        if (!file_.flush() || ::fsync(file_.handle()) != 0) {
            error = Reason(file_.fileName(), file_.errorString());
            return false;
        }
        file_.close();
        // QFile::rename refuses to overwrite an existing file, while the POSIX rename replaces it
        // in one step, so a reader finds either the old file or the new one.
        if (std::rename(QFile::encodeName(file_.fileName()).constData(),
                        QFile::encodeName(destination_).constData()) != 0) {
            error = Reason(destination_, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        done_ = true;
        return true;
    }

private:
    QString destination_;
    QFile file_;
    bool done_ = false;
};

// A take sung at another tempo than the song's own is stretched to song time.
bool TakeNeedsStretch() {
    // A tempo of 1.004 lies within the tolerance and leaves the samples alone, while 1.01
    // stretches them. Zero or a negative tempo never stretches, which also protects the division 1
    // / RecordTempo in ReadTake.
    return std::abs(RecordTempo - 1) > TempoTolerance && RecordTempo > 0;
}

// The take's frames, brought to song time.
bool ReadTake(const VoiceFormat& format, std::vector<qint16>& samples, QString& error) {
    QFile take(TakeFile);
    samples.resize(static_cast<size_t>(format.dataBytes / 2));
    if (!take.open(QIODevice::ReadOnly) || !take.seek(format.dataOffset) ||
        take.read(reinterpret_cast<char*>(samples.data()), format.dataBytes) != format.dataBytes) {
        error = Reason(TakeFile, QStringLiteral("cannot be read"));
        return false;
    }
    // The stretch computes with sample values, so they must be in host order here; the loop at the
    // end turns them back to file order.
    for (qint16& s : samples)
        s = qFromLittleEndian(s);
    // At a tempo of 1.25, 8 seconds of singing cover 10 seconds of song, so the factor passed is 1
    // / 1.25 = 0.8.
    if (TakeNeedsStretch())
        samples = platform::audio::StretchTime(samples, format.channels, format.rate,
                                               1 / RecordTempo);
    // What was sung before the song began has no place in it.
    if (RecordStartTime < 0) {
        // The start time is in song seconds, so this cut has to follow the stretch. A start of
        // -0.5 s at 22050 Hz stereo drops 11025 frames, or 22050 samples. Rounding to frames
        // before multiplying keeps left and right in place, and the limit below leaves an empty
        // take when all of it was sung too early.
        const auto before = static_cast<size_t>(std::llround(-RecordStartTime * format.rate)) *
                            static_cast<size_t>(format.channels);
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(
                                                             std::min(before, samples.size())));
    }
    for (qint16& s : samples)
        s = qToLittleEndian(s);
    return true;
}

std::optional<VoiceFormat> TakeFormat(QString& error) {
    QString reason;
    std::optional<VoiceFormat> format = ReadVoiceFormat(TakeFile, reason);
    if (!format) error = Reason(TakeFile, reason);
    return format;
}

// The take's sound as it goes into the voice file: copied straight from the take file when it
// needs no change (no 40 MB buffer for a 4-minute take), else read and brought to song time.
class TakeSound {
public:
    bool load(const VoiceFormat& format, QString& error) {
        format_ = format;
        // These are the two cases in which ReadTake changes the samples. bytes() gives the length
        // after that change, so load must have succeeded before sizes are computed from it.
        inMemory_ = TakeNeedsStretch() || RecordStartTime < 0;
        return !inMemory_ || ReadTake(format_, samples_, error);
    }
    qint64 bytes() const {
        return inMemory_ ? static_cast<qint64>(samples_.size()) * 2 : format_.dataBytes;
    }
    bool writeTo(ReplacingWriter& out, QString& error) const {
        if (inMemory_) return out.write(reinterpret_cast<const char*>(samples_.data()), bytes(), error);
        QFile take(TakeFile);
        // With an error already set the file isn't opened, and copy below returns at once without
        // touching it.
        if (error.isEmpty() && !take.open(QIODevice::ReadOnly)) {
            error = Reason(TakeFile, take.errorString());
            return false;
        }
        return out.copy(take, format_.dataOffset, format_.dataBytes, error);
    }

private:
    VoiceFormat format_;
    std::vector<qint16> samples_;
    bool inMemory_ = false;
};

// A negative start becomes frame 0, which matches ReadTake having cut off the part before the
// song. Callers multiply the result by the frame size to get a byte position.
qint64 StartFrame(int rate) {
    return std::max<qint64>(0, std::llround(RecordStartTime * rate));
}

} // namespace

// Mono at 11025 Hz gives 2 * 11025 * 0.1 = 2205 bytes, and taking off the remainder of 1 leaves
// 2204, so no sample is split between two blocks. Stereo at 22050 Hz gives 17640, already a
// multiple of 4.
qint32 VoiceBlockSize(int channels, int rate) {
    const int align = channels == 1 ? 2 : 4;
    const double x = static_cast<double>(align) * rate * channels * 0.1;
    const double block = x - static_cast<double>(std::llround(x) % align);
    return static_cast<qint32>(std::nearbyint(block));
}

QString AddSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Only the last extension is dropped, so "a.b.mp3" becomes "a.b.wav". An empty display name falls
// back to the song's own file name.
QString VoiceFileFor(const QString& songPath, const QString& displayName) {
    const QFileInfo song(songPath);
    const QString folder = Theme && Theme->RecordFolder() ? song.absolutePath()
                           : Theme                        ? Theme->VoiceDirectory()
                                                          : QString();
    // The voice file is named after the song without its extension, as voice playback looks
    // for it.
    const QString name = QFileInfo(displayName.isEmpty() ? songPath : displayName).completeBaseName();
    return AddSlash(folder) + name + QStringLiteral(".wav");
}

// `reason` must be empty on entry, since the end of the function takes any text in it as a
// refusal.
std::optional<VoiceFormat> ReadVoiceFormat(const QString& path, QString& reason) {
    QFile file;
    if (!platform::OpenUserFile(file, path, &reason)) return std::nullopt;
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        reason = QStringLiteral("not a WAV file");
        return std::nullopt;
    }
    VoiceFormat format;
    int bits = 0;
    int tag = 0;
    bool fmtSeen = false;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte length. The
    // condition guarantees that those 8 bytes exist, and a length reaching past the end of the
    // file ends the walk. A data chunk found before the format is skipped, because its frame size
    // isn't known yet.
    for (qint64 at = 12; at + 8 <= size;) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        if (id == "fmt " && length >= 16) {
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16) break;
            tag = qFromLittleEndian<quint16>(fmt.constData());
            format.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            format.rate = static_cast<int>(qFromLittleEndian<quint32>(fmt.constData() + 4));
            bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            fmtSeen = true;
        } else if (id == "data" && fmtSeen) {
            format.dataOffset = at + 8;
            // A header claiming 0 channels would make this a division by zero; the channel check
            // after the loop refuses such a file.
            const qint64 frameBytes = std::max(1, 2 * format.channels);
            // The stated length may exceed what was written, so the file's real size limits it.
            // Rounding down then drops a broken last frame: 1003 bytes of stereo become 1000.
            const qint64 bytes = std::min(length, size - format.dataOffset);
            format.dataBytes = bytes / frameBytes * frameBytes;
            break;
        }
        // Chunks are padded to an even length, and the pad byte isn't counted in the length field.
        // An 18-byte format chunk at 12 puts the next one at 12 + 8 + 18 = 38.
        at += 8 + length + (length & 1);
    }
    if (!fmtSeen || format.dataOffset == 0)
        reason = QStringLiteral("no format or no sound in the WAV file");
    else if (tag != 1 || bits != 16)
        reason = QStringLiteral("not 16-bit PCM sound");
    else if (format.channels != 1 && format.channels != 2)
        reason = QStringLiteral("%1 channels; voice files are mono or stereo").arg(format.channels);
    else if (format.rate < 1000 || format.rate > 192000)
        reason = QStringLiteral("a sample rate of %1 Hz").arg(format.rate);
    if (!reason.isEmpty()) return std::nullopt;
    return format;
}

bool GetVoiceFileName(QString& error) {
    const QString song = CurrentTag ? CurrentTag->Filename() : QString();
    RecordVoiceFile = VoiceFileFor(song, CurrentTag ? CurrentTag->BaseName() : QString());
    const QFileInfo voice(RecordVoiceFile);
    // A WAV song with the record folder set to its own folder can yield its own path. Absolute
    // paths are compared so that differently written forms of one path still match.
    if (voice.absoluteFilePath() == QFileInfo(song).absoluteFilePath()) {
        error = Reason(RecordVoiceFile, QStringLiteral("the voice file would replace the song"));
        return false;
    }
    QString reason;
    // Taking over the existing file's format lets the next take match it, which WriteOld insists
    // on. Without a readable voice file the current channels and rate stay, and that isn't an
    // error.
    if (const auto format = ReadVoiceFormat(RecordVoiceFile, reason)) {
        RecordChannels = static_cast<qint16>(format->channels);
        RecordRate = format->rate;
    }
    return true;
}

// Succeeds without writing when there is no take file. An existing voice file is not read but
// replaced as a whole.
bool WriteNew(QString& error) {
    if (!QFileInfo::exists(TakeFile)) return true;
    const std::optional<VoiceFormat> format = TakeFormat(error);
    TakeSound sound;
    if (!format || !sound.load(*format, error)) return false;
    const VoiceFormat& take = *format;
    const qint64 align = 2 * take.channels;
    const qint64 start = StartFrame(take.rate) * align;
    const qint64 takeBytes = sound.bytes();
    const qint64 song = std::max<qint64>(0, std::llround(RecordSongLength * take.rate)) * align;
    // With a 200 s song and a 60 s take starting at 30 s, the file holds 30 s of silence, the take
    // and 110 s of silence. A take that runs past the song's end sets the length itself, and the
    // closing silence is then 0 bytes.
    const qint64 total = std::max(song, start + takeBytes);
    ReplacingWriter out(RecordVoiceFile);
    if (!out.open(error)) return false;
    const QByteArray header = WavHeader(take.channels, take.rate, total);
    out.write(header.constData(), header.size(), error);
    out.zeros(start, error);
    sound.writeTo(out, error);
    out.zeros(total - start - takeBytes, error);
    return out.commit(error);
}

bool WriteOld(QString& error) {
    if (!QFileInfo::exists(TakeFile) || !QFileInfo::exists(RecordVoiceFile)) return true;
    QString reason;
    const std::optional<VoiceFormat> old = ReadVoiceFormat(RecordVoiceFile, reason);
    if (!old) {
        error = Reason(RecordVoiceFile, reason);
        return false;
    }
    const std::optional<VoiceFormat> format = TakeFormat(error);
    if (!format) return false;
    // Frames are copied as raw bytes with no conversion, so both files must agree in channels and
    // rate.
    if (format->channels != old->channels || format->rate != old->rate) {
        error = Reason(RecordVoiceFile, QStringLiteral("the take was recorded in another format"));
        return false;
    }
    TakeSound sound;
    if (!sound.load(*format, error)) return false;
    const VoiceFormat& take = *format;
    QFile voice(RecordVoiceFile);
    if (!voice.open(QIODevice::ReadOnly)) {
        error = Reason(RecordVoiceFile, voice.errorString());
        return false;
    }
    const qint64 align = 2 * take.channels;
    const qint64 start = StartFrame(take.rate) * align;
    const qint64 takeBytes = sound.bytes();
    const qint64 end = start + takeBytes;
    // The take replaces the old sound between its start and `end`, with no mixing. The old length
    // is kept unless the take reaches further.
    const qint64 total = std::max(old->dataBytes, end);
    ReplacingWriter out(RecordVoiceFile);
    if (!out.open(error)) return false;
    const QByteArray header = WavHeader(take.channels, take.rate, total);
    out.write(header.constData(), header.size(), error);
    // When the take starts after the old sound ends, the old sound is copied whole and the gap
    // filled with silence: 10 s of old sound and a start at 12 s give 2 s of zeros. Otherwise the
    // copy stops at the start and no zeros follow. Reading the old file meanwhile is possible
    // because the output goes to the temporary file.
    out.copy(voice, old->dataOffset, std::min(start, old->dataBytes), error);
    out.zeros(start - std::min(start, old->dataBytes), error);
    sound.writeTo(out, error);
    if (end < old->dataBytes) out.copy(voice, old->dataOffset + end, old->dataBytes - end, error);
    return out.commit(error);
}

bool TakeWriter::open(const QString& path, int channels, int rate, QString& error) {
    file_.setFileName(path);
    dataBytes_ = sizesAt_ = 0;
    bytesPerSecond_ = 2LL * channels * rate;
    // The sizes start at 0 and are first brought up to date once a second of sound has been
    // appended.
    const QByteArray header = WavHeader(channels, rate, 0);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file_.write(header) != header.size()) {
        error = Reason(path, file_.errorString());
        file_.close();
        return false;
    }
    return true;
}

// `count` is in samples, not frames, so one stereo frame counts as 2. The byte order is changed in
// a copy, which leaves the caller's buffer as it was.
bool TakeWriter::append(const qint16* samples, qint64 count, QString& error) {
    std::vector<qint16> little(samples, samples + count);
    for (qint16& s : little)
        s = qToLittleEndian(s);
    const qint64 bytes = 2 * count;
    if (file_.write(reinterpret_cast<const char*>(little.data()), bytes) != bytes) {
        error = Reason(file_.fileName(), file_.errorString());
        return false;
    }
    dataBytes_ += bytes;
    // At 22050 Hz stereo the sizes are rewritten after every 88200 bytes or more. A failure there
    // fails the append too, although its samples were already written.
    return dataBytes_ - sizesAt_ < bytesPerSecond_ || writeSizes(error);
}

bool TakeWriter::writeSizes(QString& error) {
    char size[4];
    qToLittleEndian<quint32>(static_cast<quint32>(dataBytes_ + 36), size);
    bool ok = file_.seek(4) && file_.write(size, 4) == 4;
    qToLittleEndian<quint32>(static_cast<quint32>(dataBytes_), size);
    ok = ok && file_.seek(40) && file_.write(size, 4) == 4;
    // The position must return to the end of the sound, or the next append would overwrite the
    // samples right after the header.
    ok = ok && file_.seek(HeaderBytes + dataBytes_) && file_.flush();
    if (!ok) error = Reason(file_.fileName(), file_.errorString());
    // Set even after a failure, so the next attempt comes after another second of sound rather
    // than on the next append.
    sizesAt_ = dataBytes_;
    return ok;
}

// Calling it again, or with no take open, succeeds and does nothing. The file is closed even when
// the sizes couldn't be written.
bool TakeWriter::finish(QString& error) {
    if (!file_.isOpen()) return true;
    const bool ok = writeSizes(error);
    file_.close();
    return ok;
}

} // namespace canterel
