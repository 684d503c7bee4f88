// The MIDI song's readers: the song's tempo and lyric track, the syllables of a track's text
// events, and the single-track copy's lyrics when the song's own tracks give none.
#include "core/ErrorReport.h"
#include "lyrics/LineMarks.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/MidiExtractor.h"
#include "lyrics/MidiSingleTrack.h"
#include "lyrics/MidiSongData.h"
#include "lyrics/SongFileBytes.h"
#include "midi/MidiSettingsBlock.h"
#include "midi/MidiSong.h"
#include "platform/shell/EndSignals.h"
#include "platform/text/LeadingNumber.h"

#include <QFileInfo>
#include <utility>

namespace canterel {

namespace {

namespace smf = platform::midi;

constexpr qint64 MinimumSongBytes = 1000;
constexpr quint32 DefaultTempo = 500000; // microseconds per quarter note
constexpr double LyricLead = 0.15;       // syllables show this much before their event
constexpr double LastLyricTime = 600.0;  // texts from here on are not lyrics

QStringView trimSpaces(QStringView text) {
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// The text of a meta event as a lyric: only text events (type 1) not starting with "@" count.
QByteArray lyricBytes(const smf::SmfEvent& event) {
    if (!event.isMeta(smf::MetaText) || event.data.startsWith('@')) return QByteArray();
    return event.data;
}

// Texts joined; a single one is shared, not copied (a text can be tens of megabytes).
QString joined(const QStringList& texts) {
    return texts.size() == 1 ? texts.first() : texts.join(QString());
}

// Walks the text events of one track into MidiSyllables, line by line. Texts are shared by the
// syllables and their lines, and a line's text is joined once, when it ends.
class WordScanner {
public:
    void add(const QString& text, double time) {
        const QStringView bare = trimSpaces(text);
        if (bare == u"/" || bare == u"\\")
            bareLineMark();
        else if (StartsWithLineMark(text))
            markedText(AfterLeadingLineMark(text), time);
        else
            plainText(text, time);
    }

    // The syllables after the last mark are the song's last line, of the texts sung (not of
    // those past the last lyric time); false when there are no syllables.
    bool finish() {
        if (!MidiSyllables.HasItems()) return false;
        const int last = MidiSyllables.UpperBound();
        QStringList line;
        for (int i = lineStart_; i <= last; ++i)
            line.append(MidiSyllables[i].Text);
        MidiSyllables.WritableLast().LineEnd = true;
        closeLine(last, joined(line));
        return true;
    }

private:
    static bool isLyricTime(double time) { return time > 0 && time < LastLyricTime; }

    void bareLineMark() {
        const QStringList ended = std::exchange(line_, QStringList());
        if (!MidiSyllables.HasItems()) return;
        MidiSyllables.WritableLast().LineEnd = true;
        closeLine(MidiSyllables.UpperBound(), joined(ended));
        lineStart_ = MidiSyllables.UpperBound() + 1;
    }

    void markedText(const QString& text, double time) {
        const QStringList ended = std::exchange(line_, QStringList{text});
        if (!isLyricTime(time) || text.isEmpty()) return;
        if (started_) {
            const int previousLast = MidiSyllables.UpperBound();
            MidiSyllables.WritableLast().LineEnd = true;
            MidiSyllables.Append(Syllable{QString(), text, time - LyricLead, false});
            closeLine(previousLast, joined(ended));
            lineStart_ = MidiSyllables.UpperBound();
            return;
        }
        // The first line: whatever came before it is dropped, and a lead-in entry gives the
        // singer time to read it.
        started_ = true;
        MidiSyllables.Clear();
        MidiSyllables.Append(Syllable{QString(), QString(), std::max(0.0, time - 2.0), true});
        MidiSyllables.Append(Syllable{QString(), text, time, false});
    }

    void plainText(const QString& text, double time) {
        line_.append(text);
        if (isLyricTime(time) && !text.isEmpty())
            MidiSyllables.Append(Syllable{QString(), text, time - LyricLead, false});
    }

    // A line is complete: its syllables with text, up to `last`, get its text.
    void closeLine(int last, const QString& text) {
        for (int i = last; i >= lineStart_ && i >= 1; --i)
            if (!MidiSyllables[i].Text.isEmpty()) MidiSyllables.Writable(i).LineText = text;
    }

    QStringList line_; // the texts of the current line
    int lineStart_ = 1;
    bool started_ = false;
};

// False when the header or the tempo gives no tick length; the tick values then stay.
bool takeTempo(const QByteArray& data, const std::optional<smf::SmfFile>& parsed, float& bpm,
               double& msPerTick, smf::TempoMap& tempoMap) {
    const quint32 division = BigEndianAt(data, 12, 2);
    const qsizetype tempoAt = IndexOf(data, QByteArrayView("\xFF\x51", 2));
    quint32 tempo = DefaultTempo;
    if (tempoAt >= 0 && tempoAt + 6 <= data.size()) tempo = BigEndianAt(data, tempoAt + 3, 3);
    if (tempo == 0) return false;
    bpm = static_cast<float>(platform::RoundHalfEven(60000000.0 / tempo, 2));
    if (division == 0) return false;
    msPerTick = static_cast<double>(tempo) / division / 1000.0;
    // Lyric times follow every tempo change of the file when it can be walked; otherwise the
    // first tempo holds throughout.
    tempoMap = parsed ? parsed->tempoMap()
                      : smf::TempoMap(static_cast<quint16>(division), {{0, tempo}});
    return true;
}

// The file's bytes are needed only while it is read: the parse keeps what the song needs, and
// the bytes can be tens of megabytes.
class ReleasedAtTheEnd {
public:
    explicit ReleasedAtTheEnd(QByteArray& bytes) : bytes_(bytes) {}
    ReleasedAtTheEnd(const ReleasedAtTheEnd&) = delete;
    ReleasedAtTheEnd& operator=(const ReleasedAtTheEnd&) = delete;
    ~ReleasedAtTheEnd() { bytes_ = QByteArray(); }

private:
    QByteArray& bytes_;
};

} // namespace

void MidiSong::ResetMain() {
    Syllables.Clear();
    MidiSyllables.Clear();
    SongTitle.clear();
}

void MidiSong::ResetLyrics() {
    MidiSyllables.Clear();
    SongTitle.clear();
}

void MidiSong::GetWords(QByteArrayView trackData) {
    takeWords(smf::readTrackEvents(trackData));
}

void MidiSong::takeWords(const std::vector<smf::SmfEvent>& events) {
    ResetMain();
    // The meta events up to the last lyric text taken, each with its time and its text or an
    // empty one. Only the texts' bytes outlive the walk, and only until they are decoded.
    std::vector<double> times;
    QList<QByteArray> raw;
    qsizetype lyricTexts = 0;
    for (const auto& event : events) {
        if (event.status != 0xFF) continue;
        const QByteArray bytes = lyricBytes(event);
        if (!bytes.isEmpty() && ++lyricTexts > MaxLyricEvents) break;
        times.push_back(platform::RoundHalfEven(lyricTempo_.secondsAt(event.tick), 3));
        raw.append(bytes);
    }
    const QStringList texts = DecodeLyricsTexts(std::exchange(raw, {}));

    WordScanner scanner;
    for (qsizetype i = 0; i < texts.size(); ++i)
        scanner.add(texts[i], times[static_cast<size_t>(i)]);
    if (!scanner.finish()) ResetMain();
}

void MidiSong::readWords(const LyricTrack& track) {
    if (track.events)
        takeWords(*track.events);
    else
        GetWords(track.data);
}

MidiSong::LyricTrack MidiSong::chooseLyricTrack() const {
    static const QByteArray wordsName("\xFF\x03\x05Words", 8);
    static const QByteArray textEvent("\xFF\x01", 2);
    const QByteArrayView data(MidiFileData);
    LyricTrack chosen;
    qsizetype pos = 14;
    int walked = 0; // the track chunks before this one, our parse's index of it
    // Our parse walked the same chunks, from the same place, each from tick 0 (a format 2 track
    // starts where the one before ended): its events stand for a walk of the chosen data.
    const bool sameWalk = parsed_ && parsed_->format != 2 && BigEndianAt(MidiFileData, 4, 4) == 6;
    for (int track = 0; track < fileTracks_ && pos + 8 <= data.size(); ++track) {
        const quint32 length = BigEndianAt(MidiFileData, pos + 4, 4);
        chosen.data = data.sliced(pos + 8, std::min<qsizetype>(length, data.size() - pos - 8));
        const bool trackChunk = data.sliced(pos, 4) == "MTrk";
        const bool parsed = sameWalk && trackChunk && size_t(walked) < parsed_->tracks.size();
        chosen.events = parsed ? &parsed_->tracks[size_t(walked)] : nullptr;
        walked += trackChunk ? 1 : 0;
        if (chosen.data.contains(wordsName) || chosen.data.count(textEvent) >= 50) return chosen;
        pos += 8 + static_cast<qsizetype>(length);
    }
    return chosen;
}

MidiSong::SongRead MidiSong::readSong(const QString& path) {
    ++fileReads_;
    parsed_.reset();
    if (!ReadMidiFileBytes(path, MidiFileData) || MidiFileData.size() < 14)
        return SongRead::Unreadable;
    // A settings block appended to the song is no MIDI data.
    MidiFileData = MidiDataBeforeSettings(MidiFileData);
    parsed_ = ParseMidiData(MidiFileData).file;
    fileFormat_ = static_cast<int>(BigEndianAt(MidiFileData, 8, 2));
    fileTracks_ = static_cast<int>(BigEndianAt(MidiFileData, 10, 2));
    return takeTempo(MidiFileData, parsed_, TempoBpm, MsPerTick, lyricTempo_)
               ? SongRead::Read
               : SongRead::NoTickLength;
}

bool MidiSong::ReadFile(const QString& path, const QString& songPath) {
    const QFileInfo info(path);
    // A missing or too short file (the player's copy when the song could not be copied) stands
    // for the song itself.
    const QString file = info.exists() && info.size() >= MinimumSongBytes ? path : songPath;
    const ReleasedAtTheEnd release(MidiFileData);
    const SongRead read = readSong(file);
    SongFile = parsed_;
    if (read != SongRead::Read) return false;
    if (fileFormat_ == 1 && !LyricsFound) readWords(chooseLyricTrack());
    ReadChannelDefaults();
    return true;
}

void MidiSong::GetMidi0(const QString& songPath) {
    MidiSyllables.Clear();
    Syllables.Clear();
    // A converter that did nothing leaves its marker, which Read0 throws away; the extractor
    // then reads the file itself.
    const QString copy = MakeSingleTrackCopy(songPath);
    // An end signal stopped the converter: the program is to be gone, not to read on.
    if (platform::EndSignalCame()) return;
    Read0(copy);
    if (MidiSyllables.HasItems()) return;
    MidiSyllables.Clear();
    Syllables.Clear();
    ExtractLyrics(songPath);
}

void MidiSong::Read0(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && info.size() < MinimumSongBytes) {
        QFile::remove(path); // the converter made nothing usable
        return;
    }
    const ReleasedAtTheEnd release(MidiFileData);
    ErrorReport report(QStringLiteral("MidiEq->Read0"));
    SongRead result = SongRead::Unreadable;
    report.step(10, [&] {
        result = readSong(path);
        if (result != SongRead::Read)
            throw NumberedError(1, "MIDI file unreadable or without a tick length");
    });
    // Without a tick length the texts are still read, at the tick length read before.
    if (result != SongRead::Unreadable && !LyricsFound) readWords(chooseLyricTrack());
}

} // namespace canterel
