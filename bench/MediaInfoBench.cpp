// Reading what the player shows of a song that holds no MPEG frames: a 200 MB WAV and a 200 MB
// file of zeros named .mp3 (sparse files, so the disk is not filled). Goal: each read in well
// under a second, without walking the whole file for a tag; the search for the lyrics and
// display-settings blocks reads the file in chunks rather than loading it. Each benchmark
// reports the process's peak resident memory so far (peak_MB): run one at a time
// (--benchmark_filter) to see its own.
//
// A two-hour MP3 (a real song's frames over and over, made in a temporary folder), with its
// LAME header or without any: what opening it reads (its information, its decoding and tempo
// streams) and what its media information costs. Goal: the open well under 150 ms, whatever
// the song's length.
//
// From the click to playing (BM_Play...) in the running program, its windows made: a short MP3,
// the start-up's songs (an MP3 and an Ogg song with LRC lyrics, a CD+G song's MP3), the two-hour MP3s, a two-hour Ogg Vorbis song (a real song's pages over and over) and a
// two-hour WAV, opened and played as a double click on a playlist row does, on the null device.
// Goal: every one well under 150 ms. The songs are made just before: the system's file cache
// holds them, as it holds a song played or listed lately.
#include "core/LanguageTexts.h"
#include "engine/AudioStartup.h"
#include "engine/MP3Class.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "engine/clsVolume.h"
#include "platform/registry/RegistryStore.h"
#include "player/Player.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LyricsSearch.h"
#include "platform/audio/AudioEngine.h"
#include "platform/tags/MpegFrames.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include <sys/resource.h>

using namespace canterel;

namespace {

constexpr qint64 FileBytes = qint64(200) << 20;

// A 16-bit stereo 44.1 kHz WAV header whose data chunk fills a file of `fileBytes`.
QByteArray WavHeader(qint64 fileBytes = FileBytes) {
    QByteArray header;
    const auto add32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) header.append(char(v >> (8 * i)));
    };
    const auto add16 = [&](quint16 v) { header.append(char(v)).append(char(v >> 8)); };
    header.append("RIFF");
    add32(quint32(fileBytes - 8));
    header.append("WAVEfmt ");
    add32(16);
    add16(1);
    add16(2);
    add32(44100);
    add32(44100 * 4);
    add16(4);
    add16(16);
    header.append("data");
    add32(quint32(fileBytes - 44));
    return header;
}

QString SparseFile(const QTemporaryDir& dir, const QString& name, const QByteArray& head,
                   qint64 fileBytes = FileBytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(head);
    file.resize(fileBytes);
    return file.fileName();
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void ReadLikeThePlayer(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        MP3Class song;
        song.setFilename(path);
        song.ReadFile();
        song.ReadTag();
        benchmark::DoNotOptimize(song.Length());
    }
    ReportPeakMemory(state);
}

// The lyrics search (block, companions, Lyrics3) and the display-settings block of a song open.
void SearchBlocksLikeThePlayer(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindLyrics(path));
        LoadGraphs(path);
    }
    ReportPeakMemory(state);
}

void BM_Sparse200MbWav(benchmark::State& state) {
    QTemporaryDir dir;
    ReadLikeThePlayer(state, SparseFile(dir, QStringLiteral("big.wav"), WavHeader()));
}
BENCHMARK(BM_Sparse200MbWav)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sparse200MbZerosAsMp3(benchmark::State& state) {
    QTemporaryDir dir;
    ReadLikeThePlayer(state, SparseFile(dir, QStringLiteral("zeros.mp3"), QByteArray()));
}
BENCHMARK(BM_Sparse200MbZerosAsMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlockSearchOfSparse200MbWav(benchmark::State& state) {
    QTemporaryDir dir;
    SearchBlocksLikeThePlayer(state, SparseFile(dir, QStringLiteral("big.wav"), WavHeader()));
}
BENCHMARK(BM_BlockSearchOfSparse200MbWav)->Unit(benchmark::kMillisecond)->Iterations(3);

// A song of `seconds` made of the frames of a real MP3 (VBR, with a LAME header) repeated: with
// that header, its counts made to match, or with none.
QString LongMp3(const QTemporaryDir& dir, double seconds, bool withHeader) {
    namespace tags = platform::tags;
    QFile file(QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray song = file.readAll();
    tags::MpegMemoryBytes bytes(song);
    const auto stream = tags::ScanMpegStream(bytes, tags::MpegWalk::Whole, 1);
    if (!stream) return {};
    const qint64 audioStart = stream->frameOffsets.front();
    const qint64 last = stream->frameOffsets.back();
    const qint64 audioEnd = last + tags::ParseMpegFrameHeader(song.sliced(last, 4))->frameBytes();
    const int repeats = int(std::ceil(seconds / stream->seconds));
    // Written a copy at a time, so that making the song does not count in the peak memory.
    const QByteArrayView audio = QByteArrayView(song).sliced(audioStart, audioEnd - audioStart);
    QByteArray info;
    if (withHeader) {
        info = song.sliced(stream->firstFrameOffset, audioStart - stream->firstFrameOffset);
        const qsizetype xing = info.indexOf("Xing");
        const auto put = [&](qsizetype at, quint32 value) {
            for (int i = 0; i < 4; ++i) info[at + i] = char(value >> (24 - 8 * i));
        };
        put(xing + 8, quint32(stream->frames * repeats));
        put(xing + 12, quint32(info.size() + audio.size() * repeats));
    }
    QFile out(dir.filePath(withHeader ? QStringLiteral("long-lame.mp3") : QStringLiteral("long-bare.mp3")));
    if (!out.open(QIODevice::WriteOnly) || out.write(info) != info.size()) return {};
    for (int i = 0; i < repeats; ++i)
        if (out.write(audio.data(), audio.size()) != audio.size()) return {};
    return out.fileName();
}

constexpr double TwoHours = 2 * 3600;

// What opening the song reads and makes before it plays: its information, then its decoding
// stream and the tempo stream over it.
void OpenLikeThePlayer(benchmark::State& state, bool withHeader) {
    namespace audio = platform::audio;
    QTemporaryDir dir;
    const QString path = LongMp3(dir, TwoHours, withHeader);
    if (path.isEmpty()) {
        state.SkipWithError("test song missing");
        return;
    }
    for (auto _ : state) {
        MP3Class song;
        song.setFilename(path);
        song.ReadFile();
        const audio::Handle source =
            audio::CreateFileStream(path, audio::StreamDecode | audio::SampleFloat);
        const audio::Handle stream = audio::CreateTempoStream(
            source, audio::StreamDecode | audio::SampleFloat | audio::TempoFreeSource);
        benchmark::DoNotOptimize(song.Length());
        audio::FreeStream(stream);
    }
    ReportPeakMemory(state);
}

void BM_OpenTwoHourMp3WithLameHeader(benchmark::State& state) {
    OpenLikeThePlayer(state, true);
}
BENCHMARK(BM_OpenTwoHourMp3WithLameHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenTwoHourMp3WithoutHeader(benchmark::State& state) {
    OpenLikeThePlayer(state, false);
}
BENCHMARK(BM_OpenTwoHourMp3WithoutHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 16-bit stereo WAV of `seconds` (a sparse file: silence).
QString LongWav(const QTemporaryDir& dir, double seconds) {
    const qint64 bytes = 44 + qint64(seconds * 44100) * 4;
    return SparseFile(dir, QStringLiteral("long.wav"), WavHeader(bytes), bytes);
}

// The CRC of an Ogg page: polynomial 0x04c11db7, nothing reflected, the CRC field zero.
quint32 OggCrc(QByteArrayView page) {
    quint32 crc = 0;
    for (const char byte : page) {
        crc ^= quint32(quint8(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// An Ogg Vorbis song of `seconds` made of a real one's audio pages over and over, their sample
// counts, numbers and CRCs made anew: one logical stream, as an encoder writes it.
QString LongOgg(const QTemporaryDir& dir, double seconds) {
    QFile file(QStringLiteral(CANTEREL_TESTDATA "/ogg/multipage-setup.ogg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray song = file.readAll();
    struct Page {
        QByteArray bytes;
        qint64 granule;
    };
    std::vector<Page> pages;
    for (qsizetype at = 0; at + 27 <= song.size();) {
        const auto segments = quint8(song[at + 26]);
        qsizetype body = 0;
        for (int i = 0; i < segments; ++i) body += quint8(song[at + 27 + i]);
        const QByteArray page = song.sliced(at, 27 + segments + body);
        qint64 granule = 0;
        for (int i = 7; i >= 0; --i) granule = (granule << 8) | quint8(page[6 + i]);
        pages.push_back({page, granule});
        at += page.size();
    }
    // The headers' pages end where the first page with a sample count begins.
    const auto firstAudio = std::find_if(pages.begin(), pages.end(), [](const Page& p) { return p.granule > 0; });
    if (firstAudio == pages.end()) return {};
    const qint64 span = pages.back().granule;
    const int repeats = int(std::ceil(seconds * 44100 / double(span)));
    QFile out(dir.filePath(QStringLiteral("long.ogg")));
    if (!out.open(QIODevice::WriteOnly)) return {};
    quint32 sequence = 0;
    const auto write = [&](QByteArray page, qint64 granule, bool last) {
        const auto put = [&](int at, quint64 value, int bytes) {
            for (int i = 0; i < bytes; ++i) page[at + i] = char(value >> (8 * i));
        };
        page[5] = char(last ? page[5] | 4 : page[5] & ~4);
        put(6, quint64(granule), 8);
        put(18, sequence++, 4);
        put(22, 0, 4);
        put(22, OggCrc(page), 4);
        return out.write(page) == page.size();
    };
    for (auto page = pages.begin(); page != firstAudio; ++page)
        if (!write(page->bytes, page->granule, false)) return {};
    for (int copy = 0; copy < repeats; ++copy)
        for (auto page = firstAudio; page != pages.end(); ++page)
            if (!write(page->bytes, page->granule + copy * span,
                       copy == repeats - 1 && page + 1 == pages.end()))
                return {};
    return out.fileName();
}

// The program as it stands once it played a song: settings (not written back), language texts,
// the null output, the player window and the karaoke window.
class RunningProgram {
public:
    RunningProgram() {
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Discard, FreshMixerTone());
        LoadLanguage();
        platform::audio::OpenOutput(platform::audio::OutputChoice::Null);
        ProbeFloatSamples();
        form<Player>();
        OpenName(QStringLiteral(CANTEREL_TESTDATA "/mp3/xing.mp3"), true);
    }
    ~RunningProgram() {
        ResetPlayback();
        UnloadAllForms();
        platform::audio::CloseOutput();
        Theme.reset();
    }

private:
    platform::RegistryScratch lookOnly_;
};

// From the click to playing in the running program: what a double click on the song's playlist
// row does (the song before closed, the song's information, its streams, its lyrics searched
// beside it and in it, the karaoke window made ready, play).
void PlayLikeThePlayer(benchmark::State& state, const QString& path) {
    if (path.isEmpty()) {
        state.SkipWithError("test song missing");
        return;
    }
    const RunningProgram program;
    for (auto _ : state) {
        // A CD+G song's open ends with its window ready; its replay starts it playing.
        if (!OpenName(path, true) || (PlayState != StatePlaying && !CdgMode))
            state.SkipWithError("the song does not play");
    }
    ReportPeakMemory(state);
}

void BM_PlayShortMp3(benchmark::State& state) {
    PlayLikeThePlayer(state, QStringLiteral(CANTEREL_TESTDATA "/mp3/xing.mp3"));
}
BENCHMARK(BM_PlayShortMp3)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start-up's songs: a real song with an LRC file beside it (MP3, Ogg), and the same MP3
// with a CD+G file beside it (opened to its window's first frame).
QString SongBeside(const QTemporaryDir& dir, const QString& song, const QString& companion,
                   const QString& extension) {
    const QString copy = dir.filePath(QStringLiteral("song.") + QFileInfo(song).suffix());
    if (!QFile::copy(song, copy)) return {};
    if (!QFile::copy(companion, dir.filePath(QStringLiteral("song.") + extension))) return {};
    return copy;
}

const QString DannyBoy = QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3");
const QString LrcLyrics = QStringLiteral(CANTEREL_TESTDATA "/lrc/meet-me-in-november.lrc");

void BM_PlayMp3WithLrc(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, SongBeside(dir, DannyBoy, LrcLyrics, QStringLiteral("lrc")));
}
BENCHMARK(BM_PlayMp3WithLrc)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayOggWithLrc(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, SongBeside(dir, QStringLiteral(CANTEREL_TESTDATA "/ogg/multipage-setup.ogg"),
                                        LrcLyrics, QStringLiteral("lrc")));
}
BENCHMARK(BM_PlayOggWithLrc)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayCdgSongMp3(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, SongBeside(dir, DannyBoy,
                                        QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.cdg"),
                                        QStringLiteral("cdg")));
}
BENCHMARK(BM_PlayCdgSongMp3)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayTwoHourMp3WithLameHeader(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, LongMp3(dir, TwoHours, true));
}
BENCHMARK(BM_PlayTwoHourMp3WithLameHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayTwoHourMp3WithoutHeader(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, LongMp3(dir, TwoHours, false));
}
BENCHMARK(BM_PlayTwoHourMp3WithoutHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayTwoHourOgg(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, LongOgg(dir, TwoHours));
}
BENCHMARK(BM_PlayTwoHourOgg)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayTwoHourWav(benchmark::State& state) {
    QTemporaryDir dir;
    PlayLikeThePlayer(state, LongWav(dir, TwoHours));
}
BENCHMARK(BM_PlayTwoHourWav)->Unit(benchmark::kMillisecond)->Iterations(5);

// The information window's reading: every tag and the MPEG text, frames counted.
void MediaInformation(benchmark::State& state, bool withHeader) {
    QTemporaryDir dir;
    const QString path = LongMp3(dir, TwoHours, withHeader);
    if (path.isEmpty()) {
        state.SkipWithError("test song missing");
        return;
    }
    ReadLikeThePlayer(state, path);
}

void BM_MediaInformationTwoHourMp3WithLameHeader(benchmark::State& state) {
    MediaInformation(state, true);
}
BENCHMARK(BM_MediaInformationTwoHourMp3WithLameHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MediaInformationTwoHourMp3WithoutHeader(benchmark::State& state) {
    MediaInformation(state, false);
}
BENCHMARK(BM_MediaInformationTwoHourMp3WithoutHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

// The lyrics search and the display-settings block of the two-hour song, which has neither.
void BM_BlockSearchOfTwoHourMp3(benchmark::State& state) {
    QTemporaryDir dir;
    SearchBlocksLikeThePlayer(state, LongMp3(dir, TwoHours, true));
}
BENCHMARK(BM_BlockSearchOfTwoHourMp3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the lyrics search measures its lines with the karaoke font
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
