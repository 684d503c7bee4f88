#include "lyrics/MidiExtractor.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "lyrics/HeldLyricsRefusals.h"
#include "lyrics/LineMarks.h"
#include "lyrics/LineTexts.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/MidiSongData.h"
#include "platform/midi/SmfFile.h"

#include <utility>

namespace canterel {

QList<ExtractedLyric> ExtractedLyrics{ExtractedLyric{}};

namespace {

namespace smf = platform::midi;

constexpr double LyricLead = 0.15;

// While a song opens, its open tells the host on the player's display instead: a box would hold
// a playlist walking on until someone clicks.
bool tell(const QString& path, const QString& text) {
    if (!HeldLyricsRefusals::Keep(path, text))
        CurrentDialogs().messageBox(nullptr, AppName, text, MessageIcon::Critical,
                                    MessageButtons::Ok);
    return false;
}

bool fail() {
    MidiSyllables.Clear();
    ExtractedLyrics = {ExtractedLyric{}};
    return false;
}

// Lyric events (kind 1) mark line breaks with texts holding a lone CR or LF; they become "/" at
// the end of the lyric before, or a lyric of their own when they come later.
QList<ExtractedLyric> cleanLyricEvents(const QList<ExtractedLyric>& lyrics) {
    QList<ExtractedLyric> cleaned{ExtractedLyric{}};
    for (qsizetype i = 0; i < lyrics.size(); ++i) {
        ExtractedLyric entry = lyrics[i];
        entry.Text.remove(QChar(0));
        const bool lineBreak = entry.Text == u"\r" || entry.Text == u"\n";
        if (!lineBreak) {
            cleaned.append(entry);
        } else if (i == 0) {
            cleaned = {ExtractedLyric{}, ExtractedLyric{QStringLiteral(" /"), entry.Time}};
        } else if (entry.Time == lyrics[i - 1].Time) {
            cleaned.last().Text += u'/';
        } else if (entry.Time > lyrics[i - 1].Time) {
            cleaned.append(ExtractedLyric{QStringLiteral(" /"), entry.Time});
        } else {
            cleaned.last().Text += QStringLiteral(" /");
            cleaned.last().Time = entry.Time;
        }
    }
    return cleaned;
}

// Texts of a "Words" track stand from index 1; an empty one becomes a space.
QList<ExtractedLyric> cleanWordsTexts(QList<ExtractedLyric> lyrics) {
    for (auto& entry : lyrics)
        if (entry.Text.isEmpty()) entry.Text = QStringLiteral(" ");
    lyrics.prepend(lyrics.first());
    return lyrics;
}

bool isWordsName(const smf::SmfEvent& event) {
    return event.isMeta(smf::MetaTrackName) && event.data == "Words";
}

} // namespace

quint8 MidiByteReader::ReadByte() {
    const qsizetype index = MidiReadPos++ - 1;
    return index >= 0 && index < data_.size() ? static_cast<quint8>(data_[index]) : 0;
}

std::optional<qint16> MidiByteReader::ReadWord() {
    const quint8 high = ReadByte();
    const quint8 low = ReadByte();
    if (high >= 0x80) return std::nullopt;
    return static_cast<qint16>((high << 8) | low);
}

std::optional<qint32> MidiByteReader::ReadLong() {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | ReadByte();
    if (value >= 0x80000000u) return std::nullopt;
    return static_cast<qint32>(value);
}

QString MidiByteReader::ReadHexBytes(int count) {
    QString hex;
    for (int i = 0; i < count; ++i)
        hex += QStringLiteral("%1").arg(ReadByte(), 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

QByteArrayView MidiByteReader::ReadBytes(qsizetype count) {
    const qsizetype begin = std::clamp<qsizetype>(MidiReadPos - 1, 0, data_.size());
    const qsizetype available = std::clamp<qsizetype>(count, 0, data_.size() - begin);
    MidiReadPos += count;
    return QByteArrayView(data_).sliced(begin, available);
}

bool ReadMidiTrack(MidiByteReader& reader, MidiLyricRecord& record) {
    const std::optional<qint32> length = reader.ReadLong();
    if (!length) throw NumberedError(6, "MIDI track length overflows");
    // The walk resolves running status and reads variable-length meta lengths; it stops at an
    // event it cannot decode and keeps what came before.
    const QByteArrayView data = reader.ReadBytes(*length);
    bool found = false;
    bool wordsTrack = false;
    for (const smf::SmfEvent& event : smf::readTrackEvents(data)) {
        if (event.status != 0xFF) continue;
        if (event.isMeta(smf::MetaTempo)) {
            if (event.data.size() >= 3)
                record.tempos.emplace_back(event.tick, BigEndianAt(event.data, 0, 3));
        } else if (event.isMeta(smf::MetaLyric) || wordsTrack) {
            if (event.data.isEmpty() || record.texts.size() >= MaxLyricEvents) continue;
            record.texts.append(event.data);
            record.ticks.push_back(event.tick);
            record.LyricSourceKind = event.isMeta(smf::MetaLyric) ? 1 : 2;
            found = true;
        } else if (isWordsName(event)) {
            wordsTrack = true;
        }
    }
    return found;
}

bool ExtractLyrics(const QString& path) {
    MidiSyllables.Clear();
    ExtractedLyrics = {ExtractedLyric{}};
    if (path.isEmpty())
        return tell(path, QStringLiteral("ModMidi->ExtractLyrics->No filename is given"));
    QByteArray bytes;
    if (!ReadMidiFileBytes(path, bytes)) return false;
    MidiByteReader reader(std::move(bytes));
    if (reader.ReadHexBytes(4) != u"4D546864")
        return tell(path, QStringLiteral("The given file is not a valid MIDI file"));
    reader.MidiReadPos += 6;
    const std::optional<qint16> tracks = reader.ReadWord();
    const std::optional<qint16> division = reader.ReadWord();
    if (!tracks || !division) return fail();

    MidiLyricRecord record;
    try {
        for (int left = *tracks; left >= 1; --left) {
            if (reader.ReadHexBytes(4) != u"4D54726B")
                return tell(path, QStringLiteral("ModMidi->Error in MIDI file. 'MTrk' expected"));
            ReadMidiTrack(reader, record);
        }
    } catch (const NumberedError&) {
        return fail();
    }
    if (record.texts.isEmpty() || *division == 0) return fail();

    // Each lyric's time follows every tempo change before it, over absolute ticks.
    std::vector<smf::SmfTempoChange> changes;
    for (const auto& [tick, tempo] : record.tempos)
        if (tempo > 0) changes.push_back({tick, tempo});
    const smf::TempoMap tempoMap(static_cast<quint16>(*division), std::move(changes));
    // The texts' bytes go once they are decoded.
    const QStringList texts = DecodeLyricsTexts(std::exchange(record.texts, {}));
    QList<ExtractedLyric> lyrics;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lyrics.append({texts[i], tempoMap.secondsAt(record.ticks[static_cast<size_t>(i)]) * 1e6});

    ExtractedLyrics =
        record.LyricSourceKind == 1 ? cleanLyricEvents(lyrics) : cleanWordsTexts(lyrics);
    CopyExtractedLyrics();
    return true;
}

void CopyExtractedLyrics() {
    MidiSyllables.Clear();
    for (qsizetype i = 1; i < ExtractedLyrics.size(); ++i) {
        const ExtractedLyric& lyric = ExtractedLyrics[i];
        Syllable syllable{QString(), lyric.Text, lyric.Time / 1000000.0 - LyricLead, false};
        // A mark ends the line also when spaces follow it; they stay in the text.
        if (const qsizetype mark = EndingLineMark(lyric.Text); mark >= 0) {
            syllable.LineEnd = true;
            syllable.Text.remove(mark, 1);
        }
        // A lyric that starts with a mark starts a new line, as karaoke texts do; a lone mark
        // was taken as the end of its own line above.
        if (StartsWithLineMark(syllable.Text)) {
            syllable.Text = AfterLeadingLineMark(syllable.Text);
            if (MidiSyllables.HasItems()) MidiSyllables.WritableLast().LineEnd = true;
        }
        MidiSyllables.Append(std::move(syllable));
    }
    // The syllables after the last break are the song's last line, shown like any other.
    GiveLineTexts(MidiSyllables, LastLine::Joined);
}

} // namespace canterel
