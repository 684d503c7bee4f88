// The editor's file work: a lyrics block saved into a 20 MB MP3 on tmpfs (goal under 100 ms) and
// a 100,000-line LRC file imported (goal under 200 ms).
#include "editor/LyricsBlock.h"
#include "editor/LyricsImport.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "platform/tags/Id3v1Tag.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel;

namespace {

// A folder in memory when the machine has one, as the goal is set for.
QString MemoryFolder() {
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/canterel-XXXXXX")
                                                   : QString();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

SyllableArray Song(int count) {
    SyllableArray list;
    for (int i = 1; i <= count; ++i)
        list.Append(Syllable{{}, QStringLiteral("syl%1 ").arg(i), i * 0.25, i % 8 == 0});
    return list;
}

// What Save does once the song is known to be open: the song checked to be audio, the block
// composed and written in place of the last one, before the ID3v1 tag.
void BM_SaveBlockInto20MbMp3(benchmark::State& state) {
    QTemporaryDir dir(MemoryFolder());
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    const QByteArray frame = QByteArrayLiteral("\xFF\xFB\x90\x64") + QByteArray(413, '\0');
    WriteFile(path, frame.repeated(20 * 1024 * 1024 / frame.size()) +
                        platform::tags::RenderId3v1({"Title", "Artist", "Album", "1999", "", 1, 17}));
    const SyllableArray lyrics = Song(2000);
    for (auto _ : state) {
        MP3Class check;
        check.setFilename(path);
        const bool audio = check.ReadFile();
        const MediaWriteResult result =
            WriteTailBlock(path, LyricsBlockStart, LyricsBlockEnd,
                           EncodeLyricsText(ComposeLyricsBlock(lyrics, u'.')));
        if (!audio || !result.ok) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveBlockInto20MbMp3)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportLrc100kLines(benchmark::State& state) {
    QTemporaryDir dir(MemoryFolder());
    const QString path = dir.filePath(QStringLiteral("song.lrc"));
    QByteArray text;
    // Lines out of order, so that the sort has work: the exchange sort of old took minutes.
    for (int i = 0; i < 100000; ++i) {
        const int t = (i * 7919) % 100000;
        text += QStringLiteral("[%1:%2.%3]line %4\r\n")
                    .arg(t / 6000, 2, 10, QChar(u'0'))
                    .arg(t / 100 % 60, 2, 10, QChar(u'0'))
                    .arg(t % 100, 2, 10, QChar(u'0'))
                    .arg(i)
                    .toLatin1();
    }
    WriteFile(path, text);
    for (auto _ : state) {
        if (!GetLRC(path) || EditSyllables.UpperBound() != 100000) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportLrc100kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
