#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace canterel::platform::midi {

// One event of a standard MIDI file with its absolute tick. Running status is resolved, so
// `status` is always the full status byte: 0x80-0xEF channel messages (data holds their one or
// two data bytes), 0xFF meta events (metaType set, data is the payload), 0xF0 and 0xF7 system
// exclusive (data is the payload after the length).
struct SmfEvent {
    std::uint32_t tick = 0;
    int track = 0;
    std::uint8_t status = 0;
    std::uint8_t metaType = 0;
    QByteArray data;

    bool isMeta(std::uint8_t type) const { return status == 0xFF && metaType == type; }
    bool isChannel() const { return status >= 0x80 && status < 0xF0; }
    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data.size() == 2 && data[1] != 0; }
};

enum : std::uint8_t {
    MetaText = 0x01,
    MetaTrackName = 0x03,
    MetaLyric = 0x05,
    MetaEndOfTrack = 0x2F,
    MetaTempo = 0x51,
};

struct SmfTempoChange {
    std::uint32_t tick = 0;
    std::uint32_t microsPerQuarter = 500000;
};

// Ticks to seconds over the tempo changes of a whole file. The division is the header's raw
// 16-bit value: ticks per quarter note, or (top bit set) SMPTE frames per second and ticks per
// frame, where tempo changes play no part.
class TempoMap {
public:
    TempoMap() = default;
    TempoMap(std::uint16_t division, std::vector<SmfTempoChange> changes);

    double secondsAt(std::uint32_t tick) const;
    // The (fractional) tick heard `seconds` into the song; the inverse of secondsAt.
    double tickAt(double seconds) const;
    bool isValid() const { return ticksPerQuarter_ > 0 || ticksPerSecond_ > 0; }

private:
    struct Segment {
        std::uint32_t tick;
        double seconds;
        double secondsPerTick;
    };
    int ticksPerQuarter_ = 0;
    double ticksPerSecond_ = 0;
    std::vector<Segment> segments_;
};

// A standard MIDI file read in full. Format 2 tracks play one after another, so their ticks
// are laid end to end: every track starts where the previous one ended.
struct SmfFile {
    int format = 0;
    int declaredTracks = 0;
    std::uint16_t division = 0;
    std::vector<std::vector<SmfEvent>> tracks;

    TempoMap tempoMap() const;
    // The last tick of any track (its End of Track included) as seconds.
    double lengthSeconds() const;
    std::uint32_t lastTick() const;
    // Every event of every track in time order; events at the same tick keep track order. Each
    // track is in time order, as read.
    std::vector<SmfEvent> mergedEvents() const;
};

// Far above any real song (a karaoke file holds a few thousand events, a long orchestral one
// some tens of thousands): a file past them is refused, so that it is not walked for seconds.
inline constexpr std::size_t MaxSmfEvents = 500'000;
inline constexpr qint64 MaxSmfFileBytes = 64 * 1024 * 1024;

struct SmfReadResult {
    std::optional<SmfFile> file;
    QString error;
};

// Reads a whole file image. Every read is bounded by the data; a header or chunk length that
// does not fit the data, a track count the file does not hold or an undecodable event gives an
// error and no file, as does a file of more than MaxSmfEvents events. Unknown chunks are
// skipped; bytes too few to form a chunk after the last one are ignored. An end signal
// (EndSignalCame) stops the walk, with an error: the program is to be gone at once.
SmfReadResult readSmf(const QByteArray& bytes);
SmfReadResult readSmfFile(const QString& path);
// The same of `file`, which the caller opened for reading (OpenUserFile) on `path`.
SmfReadResult readSmfFile(QFile& file, const QString& path);

// The data bytes of one track chunk (without its 8-byte head), walked on their own. Stops at
// the first undecodable event, after MaxSmfEvents or at an end signal, and returns what came
// before.
std::vector<SmfEvent> readTrackEvents(QByteArrayView trackData, int track = 0);

// Whether a written copy keeps the text meta events (types 1 to 15: texts, names, lyrics,
// markers). A synthesizer plays none of them, and a song's texts can be most of its bytes.
enum class SmfTexts { Kept, LeftOut };

// A format 0 file holding every event of `file` (except the End of Track events, replaced by
// one at the end, and the texts when they are left out) in time order, with the same division.
QByteArray writeSmfFormat0(const SmfFile& file, SmfTexts texts = SmfTexts::Kept);

// The variable-length quantity encoding of a value below 2^28.
QByteArray encodeVarLen(std::uint32_t value);

} // namespace canterel::platform::midi
