/*
 * Decodes a standard MIDI file into events with absolute ticks, converts between ticks and
 * seconds, and writes the events back as a single track. The bytes are loaded under a size limit,
 * the header is checked, and each track chunk is then walked event by event through a bounded
 * cursor. A failure at any of these steps travels up as an error text without a file. The tempo
 * map, the merge and the writer work on the finished tracks and rely on each being in tick order.
 */
#include "platform/midi/SmfFile.h"

#include "platform/shell/EndSignals.h"
#include "platform/shell/UserFile.h"
#include "platform/text/SizeText.h"

#include <QFile>
#include <algorithm>
#include <utility>

namespace canterel::platform::midi {

namespace {

// A read position over a byte range; every read checks the range and reports failure instead
// of running past it.
class Cursor {
public:
    // The range is half-open and has to lie within the bytes, since reads are checked against its
    // end alone. The bytes are not owned and must outlive the cursor.
    Cursor(QByteArrayView bytes, qsizetype begin, qsizetype end)
        : bytes_(bytes), pos_(begin), end_(end) {}

    qsizetype pos() const { return pos_; }
    qsizetype left() const { return end_ - pos_; }
    bool atEnd() const { return pos_ >= end_; }

    bool byte(std::uint8_t& out) {
        if (pos_ >= end_) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool peek(std::uint8_t& out) const {
        if (pos_ >= end_) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_]);
        return true;
    }
    bool bigEndian(int count, std::uint32_t& out) {
        // The whole count is checked first, so a failed read moves nothing and leaves `out` as it
        // was.
        if (left() < count) return false;
        out = 0;
        for (int i = 0; i < count; ++i)
            out = (out << 8) | static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    // At most four bytes, as the file format allows.
    bool varLen(std::uint32_t& out) {
        // Each byte adds seven bits, high ones first, and a clear top bit marks the last: 81 48
        // gives 1 * 128 + 72 = 200.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if (b < 0x80) return true;
        }
        // A fourth byte with its top bit set is a failure, which keeps values at or below
        // 0x0FFFFFFF. The position has moved by then, so the callers give the track up.
        return false;
    }
    bool take(qsizetype count, QByteArray& out) {
        if (count < 0 || left() < count) return false;
        // The bytes are copied, so an event does not depend on the file image staying alive.
        out = bytes_.sliced(pos_, count).toByteArray();
        pos_ += count;
        return true;
    }
    bool skip(qsizetype count) {
        if (count < 0 || left() < count) return false;
        pos_ += count;
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_;
    qsizetype end_;
};

// Data bytes that follow a system common or real-time status. Such bytes do not belong in a
// file, but some files hold them; they are stepped over and not kept.
int systemDataLength(std::uint8_t status) {
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

int channelDataLength(std::uint8_t status) {
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

enum class Step { Event, Skipped, Failed };

// Reads the event after a delta time. Meta and system exclusive events leave the running
// status in place: many real files go on with it after them.
Step readEvent(Cursor& in, std::uint8_t& running, SmfEvent& event) {
    std::uint8_t status = 0;
    if (!in.peek(status)) return Step::Failed;
    // Under running status this byte is already the event's first data byte, so it was peeked at
    // and stays unread. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another 0x90 event
    // with data 3E 40.
    if (status < 0x80) {
        // Zero means that no channel message has come yet in this track, so there is no status to
        // repeat.
        if (running == 0) return Step::Failed;
        status = running;
    } else {
        in.byte(status);
    }
    event.status = status;
    if (status == 0xFF) {
        std::uint32_t length = 0;
        if (!in.byte(event.metaType) || !in.varLen(length) || !in.take(length, event.data))
            return Step::Failed;
        return Step::Event;
    }
    if (status == 0xF0 || status == 0xF7) {
        std::uint32_t length = 0;
        return in.varLen(length) && in.take(length, event.data) ? Step::Event : Step::Failed;
    }
    if (status > 0xF0) return in.skip(systemDataLength(status)) ? Step::Skipped : Step::Failed;
    // Just the channel statuses 0x80 to 0xEF get this far, so nothing else can become the running
    // status.
    running = status;
    if (!in.take(channelDataLength(status), event.data)) return Step::Failed;
    // A data byte with its top bit set means the reading is out of step with the events. The cast
    // matters because char may be signed.
    for (char d : std::as_const(event.data))
        if (static_cast<std::uint8_t>(d) >= 0x80) return Step::Failed;
    return Step::Event;
}

// Done covers both the end of the data and an End of Track event.
enum class Walk { Done, Undecodable, TooMany, Ended };

// How many events a walk takes between two looks for an end signal: a look costs next to
// nothing, and a song of the most events is walked in well under a second all the same.
constexpr std::size_t EndCheckEvents = 4096;

// Walks one track, taking at most `room` events (the events before a stop are kept). An end
// signal stops it: the program is to be gone at once, not after the song.
Walk walkTrack(Cursor in, int track, std::uint32_t startTick, std::size_t room,
               std::vector<SmfEvent>& out) {
    std::uint8_t running = 0;
    // Wider than a stored tick, so that a sum past 32 bits is caught below instead of wrapping
    // round to an early time.
    std::uint64_t tick = startTick;
    while (!in.atEnd()) {
        // Tested while bytes remain, so a track of exactly `room` events passes if nothing follows
        // them. The count is that of `out`, which both callers hand over empty.
        if (out.size() >= room) return Walk::TooMany;
        if (out.size() % EndCheckEvents == 0 && EndSignalCame()) return Walk::Ended;
        std::uint32_t delta = 0;
        if (!in.varLen(delta)) return Walk::Undecodable;
        tick += delta;
        if (tick > 0xFFFFFFFFu) return Walk::Undecodable;
        SmfEvent event;
        const Step step = readEvent(in, running, event);
        if (step == Step::Failed) return Walk::Undecodable;
        // The delta has been added by now, so the time before a skipped message still counts for
        // the events after it.
        if (step == Step::Skipped) continue;
        event.tick = static_cast<std::uint32_t>(tick);
        event.track = track;
        const bool end = event.isMeta(MetaEndOfTrack);
        out.push_back(std::move(event));
        // The End of Track event is kept, as its tick counts towards the song's length; bytes
        // after it in the chunk are not read.
        if (end) break;
    }
    return Walk::Done;
}

SmfReadResult failure(const QString& error) {
    return SmfReadResult{std::nullopt, error};
}

void appendBigEndian(QByteArray& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

TempoMap::TempoMap(std::uint16_t division, std::vector<SmfTempoChange> changes) {
    if (division & 0x8000) {
        // SMPTE: the high byte is minus the frames per second (29 stands for 29.97).
        const int fps = 256 - (division >> 8);
        // For example, 0xE728 has the high byte 231, so 256 - 231 = 25 frames of 40 ticks, or 1000
        // ticks per second.
        const int ticksPerFrame = division & 0xFF;
        const double frames = fps == 29 ? 29.97 : fps;
        ticksPerSecond_ = frames * ticksPerFrame;
        return;
    }
    ticksPerQuarter_ = division;
    // Without a division there are no segments, the map is not valid and both conversions return
    // 0.
    if (ticksPerQuarter_ == 0) return;
    // The sort is stable, so of several changes at one tick the last one given takes effect.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    // Until the first change the tempo is 500000 microseconds per quarter note.
    Segment current{0, 0.0, 500000.0 / 1e6 / ticksPerQuarter_};
    for (const auto& change : changes) {
        // A segment is closed only when time has passed, so segment starts strictly increase and a
        // change at tick 0 just replaces the default. With division 480 and a change to 250000 at
        // tick 960, the first segment lasts 960 / 480 * 0.5 = 1 second, and tick 1440 falls at
        // 1.25 seconds.
        if (change.tick > current.tick) {
            segments_.push_back(current);
            current.seconds += (change.tick - current.tick) * current.secondsPerTick;
            current.tick = change.tick;
        }
        current.secondsPerTick = change.microsPerQuarter / 1e6 / ticksPerQuarter_;
    }
    segments_.push_back(current);
}

double TempoMap::secondsAt(std::uint32_t tick) const {
    if (ticksPerSecond_ > 0) return tick / ticksPerSecond_;
    if (segments_.empty()) return 0.0;
    // This finds the first segment that starts after the tick; the one before it holds the tick.
    // There is always one before, since the first segment starts at tick 0. The last segment has
    // no end, so later ticks go on at its tempo.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](std::uint32_t t, const Segment& s) { return t < s.tick; });
    const Segment& s = *std::prev(it);
    return s.seconds + (tick - s.tick) * s.secondsPerTick;
}

double TempoMap::tickAt(double seconds) const {
    if (ticksPerSecond_ > 0) return seconds * ticksPerSecond_;
    // Times at or before the start give tick 0, which also keeps the search below from landing
    // before the first segment.
    if (segments_.empty() || seconds <= 0) return 0.0;
    auto it = std::upper_bound(segments_.begin(), segments_.end(), seconds,
                               [](double t, const Segment& s) { return t < s.seconds; });
    const Segment& s = *std::prev(it);
    return s.tick + (seconds - s.seconds) / s.secondsPerTick;
}

TempoMap SmfFile::tempoMap() const {
    std::vector<SmfTempoChange> changes;
    // A tempo change acts on the whole file, so all tracks are searched; the map's constructor
    // puts the changes in order.
    for (const auto& track : tracks)
        for (const auto& e : track)
            if (e.isMeta(MetaTempo) && e.data.size() >= 3) {
                const auto* d = reinterpret_cast<const std::uint8_t*>(e.data.constData());
                const std::uint32_t value = (d[0] << 16) | (d[1] << 8) | d[2];
                // The three bytes 07 A1 20 make 500000. A tempo of zero is left out because tickAt
                // divides by the seconds per tick.
                if (value > 0) changes.push_back({e.tick, value});
            }
    return TempoMap(division, std::move(changes));
}

std::uint32_t SmfFile::lastTick() const {
    std::uint32_t last = 0;
    for (const auto& track : tracks)
        if (!track.empty()) last = std::max(last, track.back().tick);
    return last;
}

double SmfFile::lengthSeconds() const {
    return tempoMap().secondsAt(lastTick());
}

// Each track is in time order already: the tracks are merged, neighbours two by two (a track's
// events before a later track's at the same tick), not sorted afresh.
std::vector<SmfEvent> SmfFile::mergedEvents() const {
    std::vector<SmfEvent> all;
    std::size_t count = 0;
    for (const auto& track : tracks)
        count += track.size();
    all.reserve(count);
    std::vector<std::size_t> runs{0}; // where each track's events begin, and the end
    for (const auto& track : tracks) {
        all.insert(all.end(), track.begin(), track.end());
        runs.push_back(all.size());
    }
    const auto earlier = [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; };
    // Each pass halves the number of runs. Three tracks give the bounds {0, a, b, c}; the first
    // pass joins two of them and leaves {0, b, c}, the second leaves {0, c}.
    while (runs.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t i = 2; i < runs.size(); i += 2) {
            std::inplace_merge(all.begin() + std::ptrdiff_t(runs[i - 2]),
                               all.begin() + std::ptrdiff_t(runs[i - 1]),
                               all.begin() + std::ptrdiff_t(runs[i]), earlier);
            merged.push_back(runs[i]);
        }
        if (runs.size() % 2 == 0) merged.push_back(runs.back()); // an odd run left as it is
        runs = std::move(merged);
    }
    return all;
}

std::vector<SmfEvent> readTrackEvents(QByteArrayView trackData, int track) {
    std::vector<SmfEvent> events;
    // The outcome of the walk is dropped, so the list alone does not tell a whole track from one
    // cut short.
    walkTrack(Cursor(trackData, 0, trackData.size()), track, 0, MaxSmfEvents, events);
    return events;
}

SmfReadResult readSmf(const QByteArray& bytes) {
    Cursor in(bytes, 0, bytes.size());
    QByteArray id;
    std::uint32_t headerLength = 0;
    if (!in.take(4, id) || id != "MThd")
        return failure(QStringLiteral("not a MIDI file (no MThd header)"));
    // With at least six bytes known to be there, the three reads below cannot fail. A longer
    // header is accepted and its extra bytes are skipped.
    if (!in.bigEndian(4, headerLength) || headerLength < 6 || headerLength > in.left())
        return failure(QStringLiteral("MIDI header length %1 does not fit").arg(headerLength));
    std::uint32_t format = 0, trackCount = 0, division = 0;
    in.bigEndian(2, format);
    in.bigEndian(2, trackCount);
    in.bigEndian(2, division);
    in.skip(headerLength - 6);
    if (format > 2) return failure(QStringLiteral("unknown MIDI format %1").arg(format));
    if (format == 0 && trackCount != 1)
        return failure(QStringLiteral("format 0 MIDI file declares %1 tracks").arg(trackCount));
    if (division == 0) return failure(QStringLiteral("MIDI division is 0"));

    SmfFile file;
    file.format = static_cast<int>(format);
    file.declaredTracks = static_cast<int>(trackCount);
    file.division = static_cast<std::uint16_t>(division);
    std::uint32_t startTick = 0;
    std::size_t room = MaxSmfEvents;
    // Eight bytes are a chunk's id and length, so both reads in the loop's head succeed. Once the
    // declared tracks are read, whatever follows is not looked at.
    while (file.tracks.size() < trackCount && in.left() >= 8) {
        std::uint32_t length = 0;
        in.take(4, id);
        in.bigEndian(4, length);
        if (length > in.left())
            return failure(QStringLiteral("chunk length %1 runs past the end of the file at "
                                          "byte %2")
                               .arg(length)
                               .arg(in.pos() - 8));
        if (id != "MTrk") {
            in.skip(length);
            continue;
        }
        const int index = static_cast<int>(file.tracks.size());
        std::vector<SmfEvent> events;
        // The walk gets a cursor of its own that ends with the chunk, so a bad event cannot read
        // into the next one. `in` stays at the chunk's start until the skip below, which finds the
        // next chunk even when the track ended early.
        const Walk walk =
            walkTrack(Cursor(bytes, in.pos(), in.pos() + length), index, startTick, room, events);
        if (walk == Walk::Undecodable)
            return failure(QStringLiteral("undecodable event in track %1").arg(index + 1));
        if (walk == Walk::TooMany)
            return failure(QStringLiteral("more than %1 events, far more than any song holds")
                               .arg(MaxSmfEvents));
        if (walk == Walk::Ended) return failure(QStringLiteral("the program is ending"));
        // The limit is for the whole file: each track leaves less room for the next. A walk takes
        // no more than `room`, so this cannot go below zero.
        room -= events.size();
        in.skip(length);
        if (format == 2 && !events.empty()) startTick = events.back().tick;
        file.tracks.push_back(std::move(events));
    }
    if (file.tracks.size() < trackCount)
        return failure(QStringLiteral("MIDI header declares %1 tracks, the file holds %2")
                           .arg(trackCount)
                           .arg(file.tracks.size()));
    return SmfReadResult{std::move(file), QString()};
}

SmfReadResult readSmfFile(const QString& path) {
    QFile f;
    QString error;
    if (!OpenUserFile(f, path, &error)) return failure(QStringLiteral("cannot open %1: %2").arg(path, error));
    return readSmfFile(f, path);
}

SmfReadResult readSmfFile(QFile& f, const QString& path) {
    // Checked before reading, so an oversized file is not loaded into memory.
    if (f.size() > MaxSmfFileBytes) {
        const SizeOverLimit texts = SizeTexts(f.size(), MaxSmfFileBytes);
        return failure(QStringLiteral("the file holds %1, more than any MIDI song (at most %2)")
                           .arg(texts.size, texts.limit));
    }
    QByteArray bytes;
    if (!ReadWhole(f, bytes)) return failure(QStringLiteral("cannot read the whole of %1").arg(path));
    return readSmf(bytes);
}

QByteArray encodeVarLen(std::uint32_t value) {
    // Cutting the value to 28 bits keeps the result within the four bytes that Cursor::varLen
    // accepts.
    value &= 0x0FFFFFFF;
    QByteArray out(1, static_cast<char>(value & 0x7F));
    // The last byte was made first, with its top bit clear; higher groups go in front with it set.
    // 200 gives 48, then 81 before it.
    while (value >>= 7)
        out.prepend(static_cast<char>((value & 0x7F) | 0x80));
    return out;
}

QByteArray writeSmfFormat0(const SmfFile& file, SmfTexts texts) {
    const std::vector<SmfEvent> events = file.mergedEvents();
    // Used for both the size estimate and the writing, so the two agree on which events count.
    const auto written = [texts](const SmfEvent& e) {
        if (e.isMeta(MetaEndOfTrack)) return false;
        return texts == SmfTexts::Kept || e.status != 0xFF || e.metaType < 0x01 ||
               e.metaType > 0x0F;
    };
    // The track is written in place after the head, its length filled in last: a song's texts
    // can be tens of megabytes, copied once.
    qsizetype size = 22 + 8;
    for (const SmfEvent& e : events)
        if (written(e))
            size += 10 + e.data.size(); // time, status, meta type, length and data at most
    QByteArray out;
    out.reserve(size);
    out += "MThd";
    appendBigEndian(out, 6, 4);
    appendBigEndian(out, 0, 2);
    appendBigEndian(out, 1, 2);
    appendBigEndian(out, file.division, 2);
    out += "MTrk";
    const qsizetype lengthAt = out.size();
    appendBigEndian(out, 0, 4);
    std::uint32_t previous = 0;
    for (const SmfEvent& e : events) {
        if (!written(e)) continue;
        // The delta runs from the last event written, so the time of one left out passes to the
        // next: with events at 0, 100 and 240 and the middle one dropped, the last gets 240.
        out += encodeVarLen(e.tick - previous);
        previous = e.tick;
        // The status is written out for each event, without running status.
        out.append(static_cast<char>(e.status));
        if (e.status == 0xFF) out.append(static_cast<char>(e.metaType));
        if (e.status == 0xFF || e.status == 0xF0 || e.status == 0xF7)
            out += encodeVarLen(static_cast<std::uint32_t>(e.data.size()));
        out += e.data;
    }
    // The closing event goes at the last tick of the source, so silence at the end of the song is
    // kept.
    out += encodeVarLen(file.lastTick() - previous);
    out += QByteArray("\xFF\x2F\x00", 3);
    // The length counts what follows its own four-byte field.
    const auto length = static_cast<std::uint32_t>(out.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
    return out;
}

} // namespace canterel::platform::midi
