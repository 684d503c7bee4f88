// Lyrics from MIDI files: the extractor's event walk over the largest test song, the
// lyric-track reading of a karaoke file (with its channel scan), and both over a file just under
// the MIDI size limit that is one lyric text of 60 MB (each should take well under a second and
// a few times the file's size in memory).
#include "engine/MP3Class.h"
#include "engine/MidiPlayer.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/MidiExtractor.h"
#include "midi/MidiLyricsSearch.h"
#include "platform/midi/SmfFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

QString largestMidiFile() {
    QFileInfo largest;
    for (const char* folder : {"/midi", "/kar"})
        for (const QFileInfo& f :
             QDir(QStringLiteral(CANTEREL_TESTDATA) + folder).entryInfoList(QDir::Files))
            if (f.size() > largest.size()) largest = f;
    return largest.filePath();
}

void BM_ExtractLyricsLargestFile(benchmark::State& state) {
    const QString path = largestMidiFile();
    if (path.isEmpty()) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::ExtractLyrics(path));
    state.SetLabel(QFileInfo(path).fileName().toStdString());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ExtractLyricsLargestFile)->Unit(benchmark::kMicrosecond);

void BM_ExtractLyricEvents(benchmark::State& state) {
    const QString path = QStringLiteral(CANTEREL_TESTDATA "/midi/lindaamiga.mid");
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::ExtractLyrics(path));
    state.SetLabel(std::to_string(canterel::MidiSyllables.UpperBound()) + " syllables");
}
BENCHMARK(BM_ExtractLyricEvents)->Unit(benchmark::kMicrosecond);

void BM_ReadKaraokeWordsTrack(benchmark::State& state) {
    const QString path = QStringLiteral(CANTEREL_TESTDATA "/kar/Negra_Sombra.kar");
    canterel::MidiPlayer player;
    for (auto _ : state)
        benchmark::DoNotOptimize(player.ReadFile(path));
    state.SetLabel(std::to_string(canterel::MidiSyllables.UpperBound()) + " syllables");
}
BENCHMARK(BM_ReadKaraokeWordsTrack)->Unit(benchmark::kMicrosecond);

// One text of this many bytes: with the file's head and notes, just under MaxSmfFileBytes.
constexpr qsizetype LongTextBytes = 60'000'000;

QByteArray metaEvent(quint32 delta, int type, const QByteArray& data) {
    namespace smf = canterel::platform::midi;
    return smf::encodeVarLen(delta) + QByteArray(1, '\xFF') + char(type) +
           smf::encodeVarLen(quint32(data.size())) + data;
}

QByteArray trackChunk(const QByteArray& events) {
    const QByteArray data = events + QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray chunk("MTrk");
    for (int i = 3; i >= 0; --i)
        chunk.append(char((data.size() >> (8 * i)) & 0xFF));
    return chunk + data;
}

QByteArray notes() {
    QByteArray out;
    for (int i = 0; i < 200; ++i)
        out += QByteArray("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9);
    return out;
}

QByteArray longText() {
    QByteArray text = QByteArray("la ").repeated(LongTextBytes / 3);
    text.chop(1); // a line that ends in a word
    return text;
}

// Format 1: a conductor track, a "Words" track with a first line and one long text, the notes.
QByteArray longTextKaraoke() {
    const QByteArray words = metaEvent(0, 0x03, "Words") + metaEvent(0, 0x01, "@TLong") +
                             metaEvent(960, 0x01, "\\Hello ") + metaEvent(960, 0x01, longText()) +
                             metaEvent(960, 0x01, "/End");
    return QByteArray("MThd\0\0\0\6\0\1\0\3\1\xE0", 14) + trackChunk(QByteArray()) +
           trackChunk(words) + trackChunk(notes());
}

// Format 0: lyric events, the long one among them.
QByteArray longLyricSong() {
    const QByteArray track = metaEvent(960, 0x05, "Hello ") + metaEvent(960, 0x05, longText()) +
                             metaEvent(960, 0x05, "\r") + metaEvent(0, 0x05, "End") + notes();
    return QByteArray("MThd\0\0\0\6\0\0\0\1\1\xE0", 14) + trackChunk(track);
}

QString saved(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

// The MIDI player's lyrics search over the karaoke file, up to the lyrics model.
void BM_SearchKaraokeOfOneLongText(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = saved(dir, QStringLiteral("long.kar"), longTextKaraoke());
    canterel::MidiPlayer player;
    canterel::CurrentTag = std::make_unique<canterel::MP3Class>();
    canterel::CurrentTag->setFilename(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::SearchMidiLyrics(player.Song(), path, false));
    state.SetLabel(std::to_string(canterel::Syllables.UpperBound()) + " syllables");
    canterel::Syllables.Clear();
    canterel::CurrentTag.reset();
    reportPeakMemory(state);
}
BENCHMARK(BM_SearchKaraokeOfOneLongText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExtractOneLongLyric(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = saved(dir, QStringLiteral("long.mid"), longLyricSong());
    for (auto _ : state)
        benchmark::DoNotOptimize(canterel::ExtractLyrics(path));
    state.SetLabel(std::to_string(canterel::MidiSyllables.UpperBound()) + " syllables");
    canterel::MidiSyllables.Clear();
    canterel::ExtractedLyrics = {canterel::ExtractedLyric{}};
    reportPeakMemory(state);
}
BENCHMARK(BM_ExtractOneLongLyric)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
