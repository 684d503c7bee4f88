// The playlist with 10,000 songs: adding them with their tags read, sorting them and drawing a
// page. Goals: adding under 2 s, sort and draw under 20 ms. List files at the limits (64 MB,
// MostPlaylistLines lines, one line of 64 MB): read, and their rows added, under 5 s; written as
// the saved list under 3 s. A row whose title is millions of characters drawn under 20 ms. A list
// of 16,000 songs whose names are not UTF-8 read, told and written under a second. A list through
// folders named under both readings read within a few times the same list through a plain folder,
// whether its folders can be listed or not; one of songs each in a folder of its own near it; one
// through twins behind the rows of a folder that is not listed within 1.5 times its parts apart.
// A list of 20,000 distinct songs read with their lengths and tags, beside a plain read of the
// first 4 KiB of each.
#include "platform/tags/Id3v1Tag.h"
#include "platform/tags/Id3v2Tag.h"
#include "platform/tags/MpegFrames.h"
#include "playlist/FlatList.h"
#include "playlist/PlaylistFiles.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace canterel;

namespace {

const QString songPath = QStringLiteral(CANTEREL_TESTDATA "/mp3/id3v1v2-combined.mp3");
constexpr int SongCount = 10000;

// A list laid out at the playlist window's size, holding `count` rows of distinct texts.
void FillWithoutTags(FlatList& list, int count) {
    list.resize(336, 360);
    list.show();
    for (int i = 0; i < count; ++i)
        list.AddItem(QStringLiteral("Artist %1 - Title").arg((i * 7919) % count), QStringLiteral("03:05"),
                     songPath);
}

void BM_AddSongsReadingTags(benchmark::State& state) {
    if (!QFileInfo::exists(songPath)) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state) {
        FlatList list;
        list.resize(336, 360);
        list.show();
        for (int i = 0; i < SongCount; ++i)
            list.AddItem(QString(), QString(), songPath);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_AddSongsReadingTags)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list's own share of adding: rows given their texts, no file read.
void BM_AddSongsGivenTexts(benchmark::State& state) {
    for (auto _ : state) {
        FlatList list;
        FillWithoutTags(list, SongCount);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_AddSongsGivenTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortAndDrawPage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    list.SetCurrentPlaying(SongCount / 2);
    int order = 1;
    for (auto _ : state) {
        list.SortFlatList(order);
        order = 1 - order;
    }
}
BENCHMARK(BM_SortAndDrawPage)->Unit(benchmark::kMillisecond);

void BM_RandomOrderAndDrawPage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    for (auto _ : state)
        list.SortRandom();
}
BENCHMARK(BM_RandomOrderAndDrawPage)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
    FlatList list;
    FillWithoutTags(list, SongCount);
    int top = 0;
    for (auto _ : state) {
        top = (top + list.VisibleRows()) % list.max();
        list.SetValue(top);
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

// A title of ten million characters (an ID3 title, or a saved list's "#EXTINF"): each draw of the
// page measures and draws its row.
void BM_DrawARowOfTenMillionCharacters(benchmark::State& state) {
    FlatList list;
    list.resize(336, 360);
    list.show();
    list.AddItem(QString(10'000'000, u'W'), QStringLiteral("03:05"), songPath);
    for (auto _ : state)
        list.Refresh();
}
BENCHMARK(BM_DrawARowOfTenMillionCharacters)->Unit(benchmark::kMillisecond);

// A list file of `entries` "#EXTINF" entries (two lines each) whose paths `pathOf` gives.
class ListFile {
public:
    ListFile(int entries, const std::function<QByteArray(int)>& pathOf) {
        QByteArray bytes = "#EXTM3U\r\n";
        for (int i = 0; i < entries; ++i)
            bytes += "#EXTINF:185,Artist " + QByteArray::number(i) + " - Title\r\n" + pathOf(i) + "\r\n";
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QString path() const { return dir_.filePath(QStringLiteral("list.m3u")); }

private:
    QTemporaryDir dir_;
};

// The user nobody reading, in its scope, where `asked` and the process is root's: root lists
// every folder whatever its mode.
class AsNobody {
public:
    explicit AsNobody(bool asked) : changed_(asked && ::geteuid() == 0) {
        if (changed_ && (::setegid(Nobody) != 0 || ::seteuid(Nobody) != 0)) std::abort();
    }
    ~AsNobody() {
        if (changed_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    bool changed_;
};

// The process's peak resident memory so far (peak_MB): run the case alone.
void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

// Reads the list and adds its rows, as Load Playlist does.
void ReadAndAdd(benchmark::State& state, const ListFile& file) {
    for (auto _ : state) {
        const PlaylistEntries entries = ReadPlaylistFile(file.path());
        FlatList list;
        list.resize(336, 360);
        list.show();
        std::vector<FlatListItem> rows;
        for (const PlaylistEntry& entry : entries)
            rows.push_back({entry.text, entry.time, entry.path});
        list.AddItems(std::move(rows));
        state.counters["rows"] = list.ListCount();
    }
}

constexpr int MostEntries = int(MostPlaylistLines / 2) - 1;

// The rows of a list at the limits going into the list control, as the window's thread takes them
// once the list is read (all at once), and one by one to compare. Goal: at once under 100 ms, the
// window held no longer.
void FillTheMostRows(benchmark::State& state, bool atOnce) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FlatListItem> rows;
        rows.reserve(MostEntries);
        for (int i = 0; i < MostEntries; ++i)
            rows.push_back({QStringLiteral("row %1").arg(i), QStringLiteral("00:30"),
                            QStringLiteral("/media/unplugged/row%1.mp3").arg(i)});
        auto list = std::make_unique<FlatList>();
        list->resize(336, 360);
        list->show();
        state.ResumeTiming();
        if (atOnce) {
            list->AddItems(std::move(rows));
        } else {
            for (const FlatListItem& row : rows)
                list->AddItem(row.ItemText, row.ItemTime, row.ItemPath);
        }
        list->Refresh();
        state.counters["rows"] = list->ListCount();
        state.PauseTiming(); // the list's end is not the fill's
        list.reset();
        state.ResumeTiming();
    }
}
void BM_FillTheMostRowsAtOnce(benchmark::State& state) {
    FillTheMostRows(state, true);
}
BENCHMARK(BM_FillTheMostRowsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_FillTheMostRowsOneByOne(benchmark::State& state) {
    FillTheMostRows(state, false);
}
BENCHMARK(BM_FillTheMostRowsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListOfTheMostLinesOfMissingSongs(benchmark::State& state) {
    const ListFile file(MostEntries, [](int i) {
        return "/home/user/Music/Artist " + QByteArray::number(i) + "/Album/Title " + QByteArray::number(i) + ".mp3";
    });
    ReadAndAdd(state, file);
}
BENCHMARK(BM_ListOfTheMostLinesOfMissingSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListOfTheMostLinesOfOneSong(benchmark::State& state) {
    if (!QFileInfo::exists(songPath)) {
        state.SkipWithError("test media missing");
        return;
    }
    const ListFile file(MostEntries, [](int) { return songPath.toUtf8(); });
    ReadAndAdd(state, file);
}
BENCHMARK(BM_ListOfTheMostLinesOfOneSong)->Unit(benchmark::kMillisecond)->Iterations(1);

// Songs of five seconds, each a file of its own (its ID3v1 title tells it from the others):
// Danny Boy's ID3v2 tag, then 192 of its first audio frame, which stands alone (32 kbit/s,
// about 20 KB a song), then the ID3v1 tag. Made once, for the cases that read them.
class FiveSecondSongs {
public:
    static constexpr int Count = 20000;

    static const FiveSecondSongs& Made() {
        static const FiveSecondSongs songs;
        return songs;
    }
    bool ok() const { return !paths_.isEmpty(); }
    const QStringList& paths() const { return paths_; }
    QString listPath() const { return dir_.filePath(QStringLiteral("list.m3u")); }

private:
    FiveSecondSongs() {
        QFile source(QStringLiteral(CANTEREL_TESTDATA "/cdg/Weatherly - Danny Boy.mp3"));
        if (!source.open(QIODevice::ReadOnly)) return;
        const QByteArray whole = source.readAll();
        platform::tags::MpegMemoryBytes bytes(whole);
        const auto stream =
            platform::tags::ScanMpegStream(bytes, platform::tags::MpegWalk::Whole, 1);
        if (!stream || stream->frameOffsets.size() < 2) return;
        const qint64 audio = stream->frameOffsets[0];
        const QByteArray tag = whole.first(platform::tags::LeadingId3v2Size(whole));
        const QByteArray song =
            tag + whole.sliced(audio, stream->frameOffsets[1] - audio).repeated(192);
        QByteArray list = "#EXTM3U\r\n";
        for (int i = 0; i < Count; ++i) {
            platform::tags::Id3v1Fields fields;
            fields.title = "Song " + QByteArray::number(i);
            fields.artist = "Bench";
            const QString path = dir_.filePath(QStringLiteral("song%1.mp3").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(song + platform::tags::RenderId3v1(fields)) != song.size() + 128)
                return;
            paths_ << path;
            list +=
                "#EXTINF:5,Bench - Song " + QByteArray::number(i) + "\r\n" + path.toUtf8() + "\r\n";
        }
        QFile file(listPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size()) paths_.clear();
    }

    QTemporaryDir dir_;
    QStringList paths_;
};

// A list of 20,000 distinct songs of five seconds whose "#EXTINF" lines give their length and
// title, read as Load Playlist reads it: each song's own length and tags. Goal: each song opened
// once and read once, within a few times the plain read of the same files' first 4 KiB below.
void BM_ListOf20000DistinctSongs(benchmark::State& state) {
    const FiveSecondSongs& songs = FiveSecondSongs::Made();
    if (!songs.ok()) {
        state.SkipWithError("test media missing");
        return;
    }
    for (auto _ : state) {
        const PlaylistEntries entries = ReadPlaylistFile(songs.listPath());
        state.counters["rows"] = double(entries.size());
        state.counters["read"] =
            double(std::count_if(entries.begin(), entries.end(), [](const PlaylistEntry& entry) {
                return entry.text == QStringLiteral("Frederick Weatherly - Danny Boy");
            }));
    }
}
BENCHMARK(BM_ListOf20000DistinctSongs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the case above: each of the same files opened and its first 4 KiB read.
void BM_ListOf20000DistinctSongsPlainRead4KiB(benchmark::State& state) {
    const FiveSecondSongs& songs = FiveSecondSongs::Made();
    if (!songs.ok()) {
        state.SkipWithError("test media missing");
        return;
    }
    std::vector<QByteArray> names;
    for (const QString& path : songs.paths())
        names.push_back(QFile::encodeName(path));
    char head[4096];
    for (auto _ : state) {
        qint64 read = 0;
        for (const QByteArray& name : names) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            read += ::read(fd, head, sizeof head);
            ::close(fd);
        }
        state.counters["KiB"] = double(read) / 1024;
    }
}
BENCHMARK(BM_ListOf20000DistinctSongsPlainRead4KiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list file of one line, as long as the limit lets it be (counted as the list is written: its
// last line end, an "#EXTM3U" line first, UTF-8, where a code page's letter takes two bytes), read
// and its row added and drawn.
void ReadOneLine(benchmark::State& state, const QByteArray& start, char filler,
                 const QByteArray& end) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const qint64 added = 2 + (start.startsWith("#EXTM3U\r\n") ? 0 : 9);
    const qint64 fillerWidth = static_cast<unsigned char>(filler) < 0x80 ? 1 : 2;
    const qint64 room = MostPlaylistFileBytes - added - start.size() - end.size();
    file.write(start + QByteArray(room / fillerWidth, filler) + end);
    file.close();
    for (auto _ : state) {
        const PlaylistEntries entries = ReadPlaylistFile(path);
        FlatList list;
        list.resize(336, 360);
        list.show();
        for (const PlaylistEntry& entry : entries)
            list.AddItem(entry.text, entry.time, entry.path);
        list.Refresh();
        state.counters["rows"] = list.ListCount();
    }
}

// The path is a row's, under its "#EXTINF" line: a bare path line gains one when written.
void BM_ListOfOneLongPath(benchmark::State& state) {
    ReadOneLine(state, "#EXTM3U\r\n#EXTINF:1,a\r\n/music/", 'a', ".mp3");
}
BENCHMARK(BM_ListOfOneLongPath)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same in the code page: the bytes are not UTF-8.
void BM_ListOfOneLongLatin1Path(benchmark::State& state) {
    ReadOneLine(state, "#EXTM3U\r\n#EXTINF:1,a\r\n/music/", '\xE9', ".mp3");
}
BENCHMARK(BM_ListOfOneLongLatin1Path)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListOfOneLongTitle(benchmark::State& state) {
    // A song that is not there keeps the list's title.
    ReadOneLine(state, "#EXTM3U\r\n#EXTINF:185,", 'a', "\r\n/music/missing.mp3");
}
BENCHMARK(BM_ListOfOneLongTitle)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 64 MB list of one-letter paths: refused for its lines before it is decoded.
void BM_ListOf64MbOfShortLines(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("a\n").repeated(MostPlaylistFileBytes / 2));
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPlaylistFile(path).size());
}
BENCHMARK(BM_ListOf64MbOfShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list of songs there under names that are not UTF-8, all in one folder (a collection copied
// from another system), as the playlist writes it: read, its songs told as names that are not
// UTF-8, and written back, as `canterel-tool playlist --write` does. Each row is looked up by the
// bytes it keeps, not among the names of its folder. Goal: 16,000 rows under a second.
void BM_ListOfSongsNamedNotInUtf8(benchmark::State& state) {
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/M\xC3\xBAsica";
    ::mkdir(folder.constData(), 0755);
    QByteArray list = "#EXTM3U\r\n";
    QList<QByteArray> songs;
    for (int i = 0; i < rows; ++i) {
        songs << folder + "/Caf\xE9 " + QByteArray::number(i) + ".mp3";
        ::close(::open(songs.last().constData(), O_CREAT | O_WRONLY, 0644));
        list += "#EXTINF:185,Artist " + QByteArray::number(i) + " - Title\r\n" + songs.last() + "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(list);
    file.close();
    for (auto _ : state) {
        const PlaylistEntries entries = ReadPlaylistFile(path);
        state.counters["rows"] = double(entries.size());
        state.counters["told"] = double(ForeignNamedSongs(entries).size());
        const M3uText text = M3uBytes(entries);
        state.counters["written whole"] = text.bytes == list ? 1 : 0;
    }
    for (const QByteArray& song : songs)
        ::unlink(song.constData());
    ::rmdir(folder.constData());
}
BENCHMARK(BM_ListOfSongsNamedNotInUtf8)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Makes under `d` the folder "twin" and six levels under it of twins "é" and "Ã©"; gives them all.
QList<QByteArray> MakeTwinFolders(const QByteArray& d) {
    QList<QByteArray> level{d + "/twin"};
    QList<QByteArray> folders = level;
    ::mkdir(level[0].constData(), 0755);
    for (int depth = 0; depth < 6; ++depth) {
        QList<QByteArray> next;
        for (const QByteArray& folder : level)
            for (const QByteArray& name : {QByteArray("\xC3\xA9"), QByteArray("\xC3\x83\xC2\xA9")}) {
                next << folder + '/' + name;
                ::mkdir(next.last().constData(), 0755);
            }
        folders << next;
        level = next;
    }
    return folders;
}

// 20,000 rows of a windows-1252 list, each song there in UTF-8 under a folder named in UTF-8 and
// its name in the code page (a collection renamed in part): through six folder levels that each
// exist as "é" and as "Ã©" (its code-page reading), each a folder of its own, and through one
// plain folder, side by side; both again with folders that can be entered but not listed (mode
// 0711, the list read as another user: root lists them all, so root reads as the user nobody).
// Read as Load Playlist reads them, but for the songs' tags. Goal: the twins within a few times
// the plain folder, listed or not; the unlisted twins' time and peak memory (run it alone:
// "--benchmark_filter=UnlistedTwin"; peak_MB) no more than before their answers were kept.
void ReadRowsThrough(benchmark::State& state, const QByteArray& chain, bool unlisted) {
    constexpr int Rows = 20'000;
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const mode_t folderMode = unlisted ? 0711 : 0755;
    QList<QByteArray> folders{d, d + "/plain"};
    folders << MakeTwinFolders(d);
    ::mkdir((d + "/plain").constData(), 0755);
    QByteArray list = "#EXTM3U\r\n";
    for (int i = 0; i < Rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        ::close(::open((d + '/' + chain + "/Caf\xC3\xA9 " + n + ".mp3").constData(), O_CREAT | O_WRONLY, 0644));
        list += "#EXTINF:185,Caf\xE9 " + n + "\r\n" + chain + "/Caf\xE9 " + n + ".mp3\r\n";
    }
    for (const QByteArray& folder : folders)
        ::chmod(folder.constData(), folderMode);
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    for (auto _ : state) {
        ListParse parse;
        {
            const AsNobody reader(unlisted);
            parse = ParseList(path, list, ListKind::M3uList, {}, false);
        }
        state.PauseTiming(); // the rows' songs looked for again: not the read's
        qsizetype found = 0;
        for (const PlaylistEntry& entry : parse.entries)
            found += QFileInfo::exists(entry.path) ? 1 : 0;
        state.counters["rows"] = double(parse.entries.size());
        state.counters["found"] = double(found);
        state.ResumeTiming();
    }
    for (const QByteArray& folder : folders)
        ::chmod(folder.constData(), 0755);
    ReportPeakMemory(state);
}
const QByteArray TwinChain = "twin/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9/\xC3\xA9";
void BM_ListThroughTwinFolders(benchmark::State& state) {
    ReadRowsThrough(state, TwinChain, false);
}
BENCHMARK(BM_ListThroughTwinFolders)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ListThroughAPlainFolder(benchmark::State& state) {
    ReadRowsThrough(state, "plain", false);
}
BENCHMARK(BM_ListThroughAPlainFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ListThroughUnlistedTwinFolders(benchmark::State& state) {
    ReadRowsThrough(state, TwinChain, true);
}
BENCHMARK(BM_ListThroughUnlistedTwinFolders)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ListThroughAnUnlistedPlainFolder(benchmark::State& state) {
    ReadRowsThrough(state, "plain", true);
}
BENCHMARK(BM_ListThroughAnUnlistedPlainFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

// A windows-1252 list of `bigRows` rows into one folder of 50,001 names (more than are listed:
// each row's names are asked of it alone), then `twinRows` rows through the six levels of twins
// above, all listed, their songs not there (each row's song asked of the 64 twins under both its
// readings), all names different. The answers of the big folder, however many, leave the twins
// listed. Goal: the whole list (249,999 rows) within 1.5 times its two parts read apart; its time
// and peak memory (run each alone: "--benchmark_filter=BigFolder"; peak_MB) no more than before
// answers were kept.
void ReadRowsIntoABigFolderThenTwins(benchmark::State& state, int bigRows, int twinRows) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray big = "big\xC3\xA9";
    ::mkdir((d + '/' + big).constData(), 0755);
    for (int i = 0; i < 50'001; ++i)
        ::close(::open((d + '/' + big + "/n" + QByteArray::number(i)).constData(),
                       O_CREAT | O_WRONLY, 0644));
    MakeTwinFolders(d);
    QByteArray list = "#EXTM3U\r\n";
    for (int i = 0; i < bigRows + twinRows; ++i) {
        const QByteArray n = QByteArray::number(i);
        list += "#EXTINF:185,Caf\xE9 " + n + "\r\n" + (i < bigRows ? big : TwinChain) +
                "/Caf\xE9 " + n + ".mp3\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    for (auto _ : state) {
        const ListParse parse = ParseList(path, list, ListKind::M3uList, {}, false);
        state.counters["rows"] = double(parse.entries.size());
    }
    ReportPeakMemory(state);
}
constexpr int BigFolderRows = 125'000;
void BM_ListIntoABigFolderThenThroughTwins(benchmark::State& state) {
    ReadRowsIntoABigFolderThenTwins(state, BigFolderRows, MostEntries - BigFolderRows);
}
BENCHMARK(BM_ListIntoABigFolderThenThroughTwins)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ListIntoABigFolderAlone(benchmark::State& state) {
    ReadRowsIntoABigFolderThenTwins(state, BigFolderRows, 0);
}
BENCHMARK(BM_ListIntoABigFolderAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ListThroughTwinsWithoutTheBigFolderRows(benchmark::State& state) {
    ReadRowsIntoABigFolderThenTwins(state, 0, MostEntries - BigFolderRows);
}
BENCHMARK(BM_ListThroughTwinsWithoutTheBigFolderRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// 20,000 rows of a windows-1252 list, each song in a folder of its own, both named in UTF-8 and
// the song's name in the code page in the list: each row's folder is asked for its one song.
// Goal: its time and peak memory (run it alone: "--benchmark_filter=FolderOfItsOwn"; peak_MB)
// near those of the rows through one folder.
void BM_ListOfSongsEachInAFolderOfItsOwn(benchmark::State& state) {
    constexpr int Rows = 20'000;
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    QByteArray list = "#EXTM3U\r\n";
    for (int i = 0; i < Rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        ::mkdir((d + "/M\xC3\xBAsica " + n).constData(), 0755);
        ::close(::open((d + "/M\xC3\xBAsica " + n + "/Caf\xC3\xA9 " + n + ".mp3").constData(),
                       O_CREAT | O_WRONLY, 0644));
        list += "#EXTINF:185,Caf\xE9 " + n + "\r\nM\xC3\xBAsica " + n + "/Caf\xE9 " + n + ".mp3\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    for (auto _ : state) {
        const ListParse parse = ParseList(path, list, ListKind::M3uList, {}, false);
        state.PauseTiming();
        qsizetype found = 0;
        for (const PlaylistEntry& entry : parse.entries)
            found += QFileInfo::exists(entry.path) ? 1 : 0;
        state.counters["rows"] = double(parse.entries.size());
        state.counters["found"] = double(found);
        state.ResumeTiming();
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_ListOfSongsEachInAFolderOfItsOwn)->Unit(benchmark::kMillisecond)->Iterations(1);

// The saved list at the program's end: the most rows a list file holds, of songs that are not
// there under names that are not ASCII (each looked for under its name in the code page), and one
// row whose title is as long as the file may be. Goal: each written under 3 s.
void BM_WriteTheMostRowsOfMissingSongs(benchmark::State& state) {
    PlaylistEntries entries;
    entries.reserve(MostEntries);
    for (int i = 0; i < MostEntries; ++i)
        entries.push_back({QStringLiteral("Wykonawca %1 - Żółw").arg(i), QStringLiteral("03:05"),
                           QStringLiteral("/home/user/Muzyka/Wykonawca %1/Żółw %1.mp3").arg(i)});
    for (auto _ : state) {
        const M3uText text = M3uBytes(entries);
        state.counters["rows left out"] = double(text.leftOut.size());
        benchmark::DoNotOptimize(text.bytes.size());
    }
}
BENCHMARK(BM_WriteTheMostRowsOfMissingSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteARowOfTheLongestTitle(benchmark::State& state) {
    const PlaylistEntries entries{
        {QString(MostPlaylistFileBytes - 4096, u'a'), QStringLiteral("03:05"), songPath}};
    for (auto _ : state) {
        const M3uText text = M3uBytes(entries);
        state.counters["rows left out"] = double(text.leftOut.size());
        benchmark::DoNotOptimize(text.bytes.size());
    }
}
BENCHMARK(BM_WriteARowOfTheLongestTitle)->Unit(benchmark::kMillisecond)->Iterations(1);

// The saved list's entries as the start reads them: one parse.
PlaylistEntries ReadSavedListEntries(const QString& path) {
    const std::optional<QByteArray> bytes = ReadListBytes(path);
    return bytes ? ParseList(path, *bytes, ListKind::SavedM3u).entries : PlaylistEntries();
}

// The start's read of the saved list at the limits: 249,999 rows of songs on a drive that is not
// there (24 MB), as the program reads it: its bytes, its count as written and its entries. Goal:
// its time and peak memory (run it alone: "--benchmark_filter=SavedList"; peak_MB) little more
// than the rows it makes.
void BM_ReadTheSavedListOfTheMostRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Canterel.ini"));
    QByteArray text = "#EXTM3U\r\n";
    for (int i = 0; i < MostEntries; ++i)
        text += "#EXTINF:185,Artist " + QByteArray::number(i) + " - Title\r\n/media/unplugged/Artist " +
                QByteArray::number(i) + "/Title " + QByteArray::number(i) + ".mp3\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    text.clear();
    for (auto _ : state) {
        const PlaylistEntries entries = ReadSavedListEntries(path);
        state.counters["rows"] = double(entries.size());
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_ReadTheSavedListOfTheMostRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// A list of one line of 64 MiB, a bare path: as written (under "#EXTM3U" and an "#EXTINF" line)
// it passes the limit, and is refused. Goal: its time and peak memory (run it alone:
// "--benchmark_filter=OneLineOf64MiB"; peak_MB) little more than the file's own size. The file is
// written in parts: its making holds one copy of the line, not two.
void BM_RefuseAListOfOneLineOf64MiB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("/music/");
    file.write(QByteArray(MostPlaylistFileBytes - 7 - 4, 'a'));
    file.write(".mp3");
    file.close();
    for (auto _ : state) {
        QString why;
        state.counters["rows"] = double(ReadPlaylistFile(path, &why).size());
        state.counters["refused"] = why.isEmpty() ? 0 : 1;
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_RefuseAListOfOneLineOf64MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
