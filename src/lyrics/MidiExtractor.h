#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace canterel {

// One lyric taken from a standard MIDI file.
struct ExtractedLyric {
    QString Text;
    double Time = 0; // microseconds from the start of the song
};

// The extractor's output; after a successful extraction the lyrics stand from index 1.
extern QList<ExtractedLyric> ExtractedLyrics;

// Walks a standard MIDI file event by event and takes its lyric events (type 5) and the texts
// of a track named "Words" into ExtractedLyrics and MidiSyllables. False, with MidiSyllables
// empty, when none were found or the file is not one to walk; a missing name, a file that is not
// MIDI and a chunk that is not a track are told in a message box.
bool ExtractLyrics(const QString& path);

// ExtractedLyrics from index 1 into MidiSyllables: times in seconds, 0.15 s early; a text ending
// in "/" or "\" (spaces after it aside) ends its line, one starting with either ends the line
// before. The syllables after the last line end form the last line.
void CopyExtractedLyrics();

// Big-endian readers over one file image; MidiReadPos is 1-based. Reads past the end give zero
// bytes and move on, so a walk over a cut file ends instead of reading outside it.
class MidiByteReader {
public:
    explicit MidiByteReader(QByteArray data) : data_(std::move(data)) {}

    qsizetype MidiReadPos = 1;
    qsizetype size() const { return data_.size(); }

    quint8 ReadByte();
    // Empty when the value does not fit a signed 16-bit (32-bit) number.
    std::optional<qint16> ReadWord();
    std::optional<qint32> ReadLong();
    // `count` bytes as upper-case hexadecimal, two digits each.
    QString ReadHexBytes(int count);
    // `count` bytes from MidiReadPos, as far as the data goes (a view of the reader's data);
    // advances by `count`.
    QByteArrayView ReadBytes(qsizetype count);

private:
    QByteArray data_;
};

// What the tracks of one file gave: lyrics with their absolute ticks, tempo changes, and which
// kind of lyric was recorded last (1 lyric event, 2 text of a "Words" track).
struct MidiLyricRecord {
    QList<QByteArray> texts;
    std::vector<quint32> ticks;
    std::vector<std::pair<quint32, quint32>> tempos; // tick, microseconds per quarter note
    int LyricSourceKind = 0;
};

// Reads one track chunk at MidiReadPos (just after its id); true when it recorded a lyric.
bool ReadMidiTrack(MidiByteReader& reader, MidiLyricRecord& record);

} // namespace canterel
