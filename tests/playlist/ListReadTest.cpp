// A list read off the window's thread: the window's loop runs meanwhile, the rows come in one
// step once the list is read whole, and the window's end during the read leaves the rows, and the
// saved list written from them, as they were.
#include "playlist/ListReading.h"

#include "core/LanguageTexts.h"
#include "core/SingleInstance.h"
#include "engine/TransportFixture.h"
#include "player/Player.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/UserList.h"
#include "support/ListReadHold.h"
#include "support/TestData.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <thread>

namespace canterel {
namespace {

using namespace std::chrono_literals;

// The most rows a list holds within the line limit: "#EXTM3U" and two lines a row.
constexpr int Rows = int((MostPlaylistLines - 1) / 2);

ListRead RowsRead(int count) {
    ListRead read;
    for (int row = 0; row < count; ++row)
        read.rows.push_back({QStringLiteral("row %1").arg(row), QStringLiteral("00:30"),
                             QStringLiteral("/gone/row%1.mp3").arg(row)});
    return read;
}

// A stop asked of a reading ends it within moments, a loaded machine's moments too (a sanitizer
// build beside sixteen other test programs on eight cores took 1.1 s): under this, which a wait
// for a whole parse of the big list (25 s and more) would pass.
constexpr qint64 StopMs = 5000;

// The milliseconds `step` takes.
template <typename Step> qint64 MsOf(Step step) {
    QElapsedTimer took;
    took.start();
    step();
    return took.elapsed();
}

class ListReadTest : public test::TransportFixture {
protected:
    // The most rows a list holds, of songs on a drive that is not there: made once for all tests.
    static void SetUpTestSuite() {
        bigDir_ = new QTemporaryDir;
        QByteArray text = "#EXTM3U\r\n";
        const QByteArray drive = QFile::encodeName(bigDir_->filePath(QStringLiteral("unplugged")));
        for (int row = 0; row < Rows; ++row)
            text += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" + drive + "/row" +
                    QByteArray::number(row) + ".mp3\r\n";
        ASSERT_TRUE(test::WriteText(bigList(), text));
    }
    static void TearDownTestSuite() {
        delete bigDir_;
        bigDir_ = nullptr;
    }
    static QString bigList() { return bigDir_->filePath(QStringLiteral("big.m3u")); }

    void SetUp() override {
        TransportFixture::SetUp();
        scope_.emplace(dialogs_);
        QFile::remove(SavedPlaylistPath());
        CurrentIndex = -1;
    }
    void TearDown() override {
        TransportFixture::TearDown();
        scope_.reset();
        QFile::remove(SavedPlaylistPath());
    }

    FlatList& list() { return form<UserList>().MMLISTA(); }

    // A list of `rows` songs on a drive that is not there.
    QString goneList(const QString& name, int rows) {
        QByteArray text = "#EXTM3U\r\n";
        const QByteArray drive = QFile::encodeName(dir_.filePath(QStringLiteral("unplugged")));
        for (int row = 0; row < rows; ++row)
            text += "#EXTINF:30,row " + QByteArray::number(row) + "\r\n" + drive + "/row" +
                    QByteArray::number(row) + ".mp3\r\n";
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(test::WriteText(path, text));
        return path;
    }

    // The saved list a copy of a 1,000-row list whose songs are gone, read aside as the start
    // reads it and held by `hold`; `followed` says whether what was to follow its rows ran.
    void readSavedListHeld(test::ListReadHold& hold, bool& followed) {
        const QString big = goneList(QStringLiteral("big.m3u"), 1000);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
        ASSERT_TRUE(QFile::copy(big, SavedPlaylistPath()));
        form<UserList>().KeepListFile(SavedPlaylistPath()); // as the start does
        form<UserList>().ReadSavedListAside(SavedPlaylistPath(), [&followed] { followed = true; });
        ASSERT_TRUE(
            test::WaitFor([&] { return hold.Holding() || !form<UserList>().ReadingList(); }));
        ASSERT_TRUE(form<UserList>().ReadingList());
    }

    // Three rows of songs that are there, as the saved list writes them.
    QByteArray threeRows() {
        QByteArray text = "#EXTM3U\r\n";
        for (const char* name : {"a", "b", "c"}) {
            const QString path = song(QString::fromLatin1(name) + QStringLiteral(".wav"), 3);
            list().AddItem(QString::fromLatin1(name), QStringLiteral("00:03"), path);
            text += "#EXTINF:3," + QByteArray(name) + "\r\n" + path.toUtf8() + "\r\n";
        }
        return text;
    }

    static QByteArray savedList() {
        QFile file(SavedPlaylistPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    RecordingDialogs dialogs_;
    std::optional<ScopedDialogs> scope_;
    static inline QTemporaryDir* bigDir_ = nullptr;
};

// Reads the list `path` as `kind` in its one parse, and counts each song read in `songs`.
ListReading::Read ParseOf(const QString& path, ListKind kind, std::atomic<qint64>& songs) {
    return [path, kind, &songs](const ListSteps& steps) {
        ListRead read;
        const std::optional<QByteArray> bytes = ReadListBytes(path, &read.why, steps);
        if (!bytes) return read;
        const ListSteps counted{steps.stopped, [&songs, &steps] {
                                    ++songs;
                                    steps.SongRead();
                                }};
        read.whole = ParseList(path, *bytes, kind, counted).whole;
        return read;
    };
}

// The worker reads while the window's loop runs, and the rows are given to the window's thread
// once, whole, from its loop.
TEST_F(ListReadTest, TheRowsComeOnceFromTheWindowsLoop) {
    ListReading reading;
    std::atomic<bool> loopRan{false};
    // A turn that has not come by the test's end dies with it.
    const QObject inTest;
    QTimer::singleShot(0, &inTest, [&loopRan] { loopRan = true; });
    std::vector<ListRead> filled;
    reading.Start(
        QStringLiteral("/lists/party.m3u"),
        [&loopRan](const ListSteps& steps) {
            // The window's loop turns while the list is read.
            for (int turn = 0; turn < 6000 && !loopRan && !steps.Stopped(); ++turn)
                std::this_thread::sleep_for(10ms);
            ListRead read = RowsRead(loopRan ? 1000 : 1);
            return read;
        },
        [&filled](ListRead read) { filled.push_back(std::move(read)); });
    EXPECT_TRUE(reading.Running());
    EXPECT_TRUE(filled.empty()) << "the rows came before the loop ran";
    ASSERT_TRUE(test::WaitFor([&] { return !reading.Running(); }));
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].rows.size(), 1000u) << "the window's loop waited for the worker";
}

// A reading given up (the window's end, another list asked for) stops at its next step, and its
// rows never come; a new reading gives up the one under way.
TEST_F(ListReadTest, AReadingGivenUpStopsAndItsRowsNeverCome) {
    ListReading reading;
    std::vector<size_t> filled;
    const auto fill = [&filled](ListRead read) { filled.push_back(read.rows.size()); };
    const auto endless = [](const ListSteps& steps) {
        while (!steps.Stopped())
            std::this_thread::sleep_for(1ms);
        return RowsRead(5);
    };
    reading.Start(QStringLiteral("endless.m3u"), endless, fill);
    reading.Stop();
    EXPECT_FALSE(reading.Running());
    reading.Start(QStringLiteral("endless.m3u"), endless, fill);
    reading.Start(QStringLiteral("short.m3u"), [](const ListSteps&) { return RowsRead(7); }, fill);
    ASSERT_TRUE(test::WaitFor([&] { return !reading.Running(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(filled, std::vector<size_t>{7});
    {
        ListReading gone;
        gone.Start(QStringLiteral("endless.m3u"), endless, fill);
    } // its end waits for the worker, which stops
    EXPECT_EQ(filled, std::vector<size_t>{7});
}

// A reading that takes more than a moment says how far it is, with the list's name; the words go
// once the rows are in.
TEST_F(ListReadTest, ALongReadingSaysHowFarItIs) {
    ListReading reading;
    QStringList told;
    QObject::connect(&reading, &ListReading::progressed,
                     [&told](const QString& text) { told << text; });
    std::atomic<bool> seen{false};
    reading.Start(
        QStringLiteral("/lists/party.m3u"),
        [&seen](const ListSteps& steps) {
            for (int song = 0; song < 1234; ++song)
                steps.SongRead();
            for (int turn = 0; turn < 12000 && !seen; ++turn)
                std::this_thread::sleep_for(5ms);
            return RowsRead(3);
        },
        [](ListRead) {});
    // A busy machine may tell before the worker has counted its songs: the words are waited for
    // until they give the whole count.
    const auto toldAll = [&told] {
        return std::any_of(told.cbegin(), told.cend(),
                           [](const QString& text) { return text.contains(QStringLiteral("1234")); });
    };
    ASSERT_TRUE(test::WaitFor([&] {
        seen = toldAll();
        return !reading.Running();
    }));
    ASSERT_GE(told.size(), 2);
    EXPECT_TRUE(toldAll()) << told.join(u'|').toStdString();
    for (qsizetype i = 0; i + 1 < told.size(); ++i)
        EXPECT_TRUE(told[i].contains(QStringLiteral("party.m3u"))) << told[i].toStdString();
    EXPECT_EQ(told.last(), QString());
}

// The playlist window's end while a big list the user chose is read, at its first song and among
// its songs: the reading stops, and the rows saved are those that were there, whole.
TEST_F(ListReadTest, TheWindowsEndDuringAReadSavesTheRowsAsTheyWere) {
    const QString big = bigList();
    for (const qint64 at : {qint64(0), qint64(2000)}) {
        SCOPED_TRACE(at);
        const QByteArray rows = threeRows();
        test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), at);
        form<UserList>().ReadChosenListAside(big);
        ASSERT_TRUE(test::WaitFor([&] { return hold.Holding() || !form<UserList>().ReadingList(); }));
        ASSERT_TRUE(form<UserList>().ReadingList()) << "the list was read past the hold";
        unload<UserList>(); // the reading, held, is given up

        EXPECT_EQ(savedList(), rows);
    }
}

// Read whole, the big list's rows replace the rows in one step: the window's loop never sees a
// part of them; the saved list then holds them all.
TEST_F(ListReadTest, ABigListsRowsComeInOneStep) {
    const QString big = bigList();
    threeRows();
    std::set<int> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] { seen.insert(list().ListCount()); });
    look.start(0);
    form<UserList>().ReadChosenListAside(big);
    ASSERT_TRUE(test::WaitFor([&] { return !form<UserList>().ReadingList(); }, 600'000));
    look.stop();
    seen.insert(list().ListCount());
    EXPECT_EQ(seen, (std::set<int>{3, Rows}));
    ASSERT_EQ(list().ListCount(), Rows);
    EXPECT_EQ(list().ListString(Rows - 1), QStringLiteral("row %1").arg(Rows - 1));
    unload<UserList>();
    EXPECT_EQ(savedList().count("#EXTINF:"), Rows);
}

// The saved list at the start, read aside: the end during its read leaves it as it was, what was
// to follow its rows does not run, and a row the host added meanwhile is named as not saved.
TEST_F(ListReadTest, TheEndDuringTheSavedListsReadLeavesItAsItWas) {
    test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 10);
    bool followed = false;
    ASSERT_NO_FATAL_FAILURE(readSavedListHeld(hold, followed));
    const QByteArray before = savedList();
    list().AddItem(QStringLiteral("handed over"), QStringLiteral("00:03"), song(QStringLiteral("h.wav"), 3));
    unload<UserList>();
    EXPECT_EQ(savedList(), before);
    EXPECT_FALSE(followed);
    // The row added meanwhile is not saved: the host is told which.
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_TRUE(dialogs_.calls.back().text.contains(QStringLiteral("handed over")))
        << dialogs_.calls.back().text.toStdString();
}

// The saved list at its limit (its bytes here) comes in at the start; the row the command line
// adds behind it, and those the host adds during its read (a song it holds among them), cannot be
// written beside its rows. The end keeps it as it was and says so, naming every row not saved.
TEST_F(ListReadTest, AtTheSavedListsLimitTheEndKeepsItAndNamesEveryRowNotSaved) {
    const QString fanfare = song(QStringLiteral("fanfare.wav"), 16); // the command line's first
    const QString z6 = song(QStringLiteral("z6.wav"), 3);            // its other
    const QString added = song(QStringLiteral("added.wav"), 3);
    const QByteArray head = "#EXTM3U\r\n#EXTINF:16,Fanfare\r\n" + fanfare.toUtf8() + "\r\n#EXTINF:16,";
    const QByteArray tail = "\r\n" + fanfare.toUtf8() + "\r\n";
    const QByteArray full =
        head + QByteArray(MostPlaylistFileBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), full));
    list().AddItem(QStringLiteral("fanfare"), QStringLiteral("00:16"), fanfare); // it plays
    test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 1);
    form<UserList>().KeepListFile(SavedPlaylistPath()); // as the start does
    form<UserList>().ReadSavedListAside(SavedPlaylistPath(),
                                        [&z6] { form<UserList>().AddFiles({z6}); });
    // The 64 MiB text takes a loaded machine's sanitizer build minutes to read.
    ASSERT_TRUE(test::WaitFor(
        [&] { return hold.Holding() || !form<UserList>().ReadingList(); }, 600'000));
    ASSERT_TRUE(form<UserList>().ReadingList());
    form<UserList>().AddFiles({added, fanfare});
    hold.LetGo();
    ASSERT_TRUE(test::WaitFor([] { return !form<UserList>().ReadingList(); }, 600'000));
    QCoreApplication::processEvents();
    ASSERT_EQ(list().ListCount(), 5);
    dialogs_.calls.clear();
    unload<UserList>();

    EXPECT_TRUE(savedList() == full) << "the saved list is as it was";
    ASSERT_EQ(dialogs_.messageCount(), 1);
    const QString told = dialogs_.calls.back().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The saved playlist is kept as it was.")) &&
                told.contains(QStringLiteral("500,000 lines")))
        << told.toStdString();
    // The rows without a text of their own are named by their files' names.
    QStringList named = told.split(u'\n').filter(QRegularExpression(QStringLiteral("^[a-z0-9]+\\.wav$")));
    named.sort();
    EXPECT_EQ(named, (QStringList{QStringLiteral("added.wav"), QStringLiteral("fanfare.wav"),
                                  QStringLiteral("z6.wav")}))
        << told.toStdString();
}

// What the host does while a list is read aside is kept, as if the read had ended first: the
// rows added by Add and by a drop follow the list's rows, the song open among them keeps its
// row, and the end saves them all. So for a list the user loads and for the saved list at the
// start, whose read ends whole and lets the end write it over.
TEST_F(ListReadTest, RowsTheHostAddsDuringAReadFollowTheListsRows) {
    const QString big = goneList(QStringLiteral("big.m3u"), 1000);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
    const QString added = song(QStringLiteral("added.wav"), 3);
    const QString mp3 = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const QString dropped = dir_.filePath(QStringLiteral("dropped.mp3")); // a drop takes no WAV
    ASSERT_TRUE(QFile::copy(mp3, dropped));
    const struct {
        const char* read;
        std::function<void()> start;
    } reads[] = {
        {"Load Playlist", [&] { form<UserList>().ReadChosenListAside(big); }},
        {"the saved list at the start", [&] {
             QFile::remove(SavedPlaylistPath());
             ASSERT_TRUE(QFile::copy(big, SavedPlaylistPath()));
             form<UserList>().KeepListFile(SavedPlaylistPath()); // as the start does
             form<UserList>().ReadSavedListAside(SavedPlaylistPath());
         }},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.read);
        threeRows();
        test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 10);
        r.start();
        ASSERT_TRUE(test::WaitFor([&] { return hold.Holding() || !form<UserList>().ReadingList(); }));
        ASSERT_TRUE(form<UserList>().ReadingList());
        form<UserList>().AddFiles({added});
        list().DropFiles({dropped});
        ASSERT_TRUE(form<UserList>().fnChangeSong(4)); // the dropped song plays
        hold.LetGo();
        ASSERT_TRUE(test::WaitFor([&] { return !form<UserList>().ReadingList(); }));

        ASSERT_EQ(list().ListCount(), 1002);
        EXPECT_EQ(list().ListString(999), QStringLiteral("row 999"));
        EXPECT_EQ(list().ListPath(1000), added);
        EXPECT_EQ(list().ListPath(1001), dropped);
        EXPECT_EQ(CurrentIndex, 1001) << "the open song's row followed it";
        EXPECT_EQ(list().CurrentPlaying(), 1001);
        unload<UserList>();
        const QByteArray saved = savedList();
        EXPECT_EQ(saved.count("#EXTINF:"), 1002);
        EXPECT_TRUE(saved.contains(added.toUtf8() + "\r\n#EXTINF:") &&
                    saved.endsWith(dropped.toUtf8() + "\r\n"))
            << saved.right(200).constData();
        CloseSong();
        CurrentIndex = -1;
    }
}

// A song handed over by a second start while the saved list is read at the start becomes the
// list's one row, as the hand-over makes it: the read is given up, and the end saves the song.
TEST_F(ListReadTest, ASongHandedOverDuringTheStartsReadIsTheListsOneRowAndIsSaved) {
    const QString handed = song(QStringLiteral("handed.wav"), 3);
    test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 10);
    bool followed = false;
    ASSERT_NO_FATAL_FAILURE(readSavedListHeld(hold, followed));
    ChangeSong(handed);
    hold.LetGo();
    EXPECT_FALSE(form<UserList>().ReadingList()) << "the read was not given up";
    QCoreApplication::processEvents();
    ASSERT_EQ(list().ListCount(), 1);
    EXPECT_EQ(list().ListPath(0), handed);
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_FALSE(followed);
    unload<UserList>();
    EXPECT_EQ(savedList(), "#EXTM3U\r\n#EXTINF:3,handed\r\n" + handed.toUtf8() + "\r\n");
    CloseSong();
}

// A Load Playlist during the start's read of the saved list that replaces nothing changes
// nothing: the file of no bytes, a folder, a file past the size limit, a PLS refused for its lines,
// the dialog cancelled. The start's read goes on, the saved list comes in with the rows the host
// added before and after the Load behind it, and what was to follow it runs: the end saves what
// it saves without the Load. A list read whole replaces the rows and gives the start's read up.
// So too while a list chosen before is still read: that read goes on, and its rows come in as
// without the second Load. A refused Load says so in a box; the others show none.
TEST_F(ListReadTest, ALoadThatReplacesNothingDuringTheStartsReadLeavesTheHostsListToBeSaved) {
    QByteArray saved = "#EXTM3U\r\n";
    for (const char* name : {"s1", "s2", "s3"})
        saved += "#EXTINF:3," + QByteArray(name) + "\r\n" +
                 song(QString::fromLatin1(name) + QStringLiteral(".wav"), 3).toUtf8() + "\r\n";
    const QString a = song(QStringLiteral("a.wav"), 3); // the command line's first song
    const QString b = song(QStringLiteral("b.wav"), 3); // the command line's others
    const QString before = song(QStringLiteral("before.wav"), 3);
    const QString after = song(QStringLiteral("after.wav"), 3);
    const QString chosen = song(QStringLiteral("chosen.wav"), 3);

    const QString empty = dir_.filePath(QStringLiteral("empty.m3u"));
    ASSERT_TRUE(test::WriteText(empty, QByteArray()));
    const QString folder = dir_.filePath(QStringLiteral("folder.m3u"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString huge = dir_.filePath(QStringLiteral("huge.m3u"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(MostPlaylistFileBytes + 1));
    }
    const QString lines = dir_.filePath(QStringLiteral("lines.pls"));
    ASSERT_TRUE(test::WriteText(lines, QByteArray(MostListFileLines + 1, '\n')));
    const QString one = dir_.filePath(QStringLiteral("one.m3u"));
    ASSERT_TRUE(test::WriteText(one, "#EXTM3U\r\n#EXTINF:3,chosen\r\n" + chosen.toUtf8() + "\r\n"));
    const QString twenty = goneList(QStringLiteral("twenty.m3u"), 20);

    struct Ended {
        QByteArray saved;  // what the end saves
        QStringList boxes; // the messages shown before the end
    };
    // The start as the program makes it, with `load` during its read of the saved list, and the
    // list `first` chosen before it still read when it comes (none when empty).
    const auto start = [&](const std::function<void()>& load, const QString& first = QString()) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
        EXPECT_TRUE(test::WriteText(SavedPlaylistPath(), saved));
        list().AddItem(QStringLiteral("a"), QStringLiteral("00:03"), a);
        test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), 1);
        form<UserList>().KeepListFile(SavedPlaylistPath());
        form<UserList>().ReadSavedListAside(SavedPlaylistPath(),
                                            [&b] { form<UserList>().AddFiles({b}); });
        EXPECT_TRUE(
            test::WaitFor([&] { return hold.Holding() || !form<UserList>().ReadingList(); }));
        EXPECT_TRUE(form<UserList>().ReadingList());
        form<UserList>().AddFiles({before});
        std::optional<test::ListReadHold> firstHold;
        if (!first.isEmpty()) {
            firstHold.emplace(dir_.filePath(QStringLiteral("first hold")), 1);
            form<UserList>().ReadChosenListAside(first);
            EXPECT_TRUE(test::WaitFor([&] { return firstHold->Holding(); }));
        }
        load();
        // The list chosen first is held: the Load's own read comes in before or after it.
        if (!firstHold) {
            EXPECT_TRUE(test::WaitFor(
                [] { return !form<UserList>().ReadingList(UserList::ReadAside::ChosenList); }));
        }
        form<UserList>().AddFiles({after});
        // The list chosen first comes in before the saved list, which it gives up.
        firstHold.reset();
        EXPECT_TRUE(test::WaitFor(
            [] { return !form<UserList>().ReadingList(UserList::ReadAside::ChosenList); }));
        hold.LetGo();
        EXPECT_TRUE(test::WaitFor([] { return !form<UserList>().ReadingList(); }));
        QCoreApplication::processEvents();
        Ended ended;
        for (const RecordingDialogs::Call& call : dialogs_.calls)
            if (call.kind == RecordingDialogs::Kind::Message) ended.boxes << call.text;
        dialogs_.calls.clear();
        unload<UserList>();
        ended.saved = savedList();
        return ended;
    };
    const auto loadOf = [this](QStringList answer) {
        return [this, answer] {
            dialogs_.fileAnswers.push_back(answer);
            form<UserList>().fnListLoad();
        };
    };
    const QByteArray withoutLoad = start([] {}).saved;
    EXPECT_EQ(withoutLoad.count("#EXTINF:"), 6) << withoutLoad.constData();
    EXPECT_TRUE(withoutLoad.contains(",s1\r\n") && withoutLoad.contains(before.toUtf8()) &&
                withoutLoad.contains(after.toUtf8()) && withoutLoad.contains(b.toUtf8()) &&
                !withoutLoad.contains(a.toUtf8()))
        << withoutLoad.constData();

    // The twenty rows chosen with no Load after them, then the rows added after them.
    const Ended firstAlone = start([] {}, twenty);
    EXPECT_EQ(firstAlone.saved.count("#EXTINF:"), 21) << firstAlone.saved.constData();
    EXPECT_TRUE(firstAlone.saved.contains(",row 19\r\n") && firstAlone.saved.contains(after.toUtf8()))
        << firstAlone.saved.constData();
    EXPECT_EQ(firstAlone.boxes, QStringList());

    const struct {
        const char* load;
        QStringList answer;
        bool refused; // a box says it was not read
    } nothing[] = {{"a file of no bytes", {empty}, false},
                   {"a folder", {folder}, true},
                   {"a file past the size limit", {huge}, true},
                   {"a PLS of too many lines", {lines}, true},
                   {"the dialog cancelled", {}, false}};
    for (const auto& n : nothing) {
        for (const QString& first : {QString(), twenty}) {
            SCOPED_TRACE(std::string(n.load) + (first.isEmpty() ? "" : ", a list chosen first still read"));
            const Ended ended = start(loadOf(n.answer), first);
            EXPECT_EQ(ended.saved.toStdString(),
                      (first.isEmpty() ? withoutLoad : firstAlone.saved).toStdString());
            if (n.refused) {
                ASSERT_EQ(ended.boxes.size(), 1) << ended.boxes.join(u'|').toStdString();
                EXPECT_TRUE(ended.boxes[0].startsWith(QStringLiteral("The playlist was not read.\n")))
                    << ended.boxes[0].toStdString();
            } else {
                EXPECT_EQ(ended.boxes, QStringList());
            }
        }
    }

    // Read whole, the list replaces the rows there when it was chosen; the saved list is not read
    // in, and the end writes the rows the host sees over it.
    const QByteArray replaced = start(loadOf({one})).saved;
    EXPECT_TRUE(replaced.startsWith("#EXTM3U\r\n#EXTINF:3,chosen\r\n" + chosen.toUtf8() + "\r\n") &&
                replaced.endsWith("\r\n" + after.toUtf8() + "\r\n") &&
                replaced.count("#EXTINF:") == 2)
        << replaced.constData();
}

// The saved list comes in while a list the user chose during the start's read is still read: the
// list chosen, once read whole, replaces the saved list's rows and the rows there when it was
// chosen, and the rows added during its own read stay behind it, those added after the saved
// list came in among them.
TEST_F(ListReadTest, ALoadReadWholeReplacesTheSavedListThatCameInMeanwhile) {
    const QString chosen = goneList(QStringLiteral("chosen.m3u"), 1000);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
    ASSERT_TRUE(QFile::copy(goneList(QStringLiteral("saved.m3u"), 3), SavedPlaylistPath()));
    const QString before = song(QStringLiteral("before.wav"), 3);
    const QString during = song(QStringLiteral("during.wav"), 3);
    const QString then = song(QStringLiteral("then.wav"), 3);
    test::ListReadHold savedHold(dir_.filePath(QStringLiteral("saved hold")), 1);
    form<UserList>().KeepListFile(SavedPlaylistPath());
    form<UserList>().ReadSavedListAside(SavedPlaylistPath(),
                                        [&then] { form<UserList>().AddFiles({then}); });
    ASSERT_TRUE(
        test::WaitFor([&] { return savedHold.Holding() || !form<UserList>().ReadingList(); }));
    form<UserList>().AddFiles({before});
    test::ListReadHold chosenHold(dir_.filePath(QStringLiteral("chosen hold")), 10);
    form<UserList>().ReadChosenListAside(chosen);
    ASSERT_TRUE(test::WaitFor([&] {
        return chosenHold.Holding() ||
               !form<UserList>().ReadingList(UserList::ReadAside::ChosenList);
    }));
    form<UserList>().AddFiles({during});
    savedHold.LetGo();
    ASSERT_TRUE(test::WaitFor(
        [] { return !form<UserList>().ReadingList(UserList::ReadAside::SavedList); }));
    ASSERT_EQ(list().ListCount(), 6) << "the saved list did not come in";
    ASSERT_TRUE(form<UserList>().ReadingList(UserList::ReadAside::ChosenList));
    chosenHold.LetGo();
    ASSERT_TRUE(test::WaitFor([] { return !form<UserList>().ReadingList(); }));

    ASSERT_EQ(list().ListCount(), 1002);
    EXPECT_EQ(list().ListString(999), QStringLiteral("row 999"));
    EXPECT_EQ(list().ListPath(1000), during);
    EXPECT_EQ(list().ListPath(1001), then);
}

// A big list's reading stops within moments at every step: at its start (its bytes read, its
// lines counted, its encoding looked for), at its first song and among its songs; as the saved
// list, and as a list the user chose whose songs are looked for on disk. Its rows never come.
TEST_F(ListReadTest, AReadingStopsAtOnceAtEveryStep) {
    const struct {
        const char* kind;
        ListKind read;
    } kinds[] = {{"the saved list", ListKind::SavedM3u}, {"a list chosen", ListKind::M3uList}};
    const struct {
        const char* moment;
        qint64 songs; // read before the stop
    } moments[] = {{"at its start", 0}, {"at its first song", 1}, {"among its songs", 2000}};
    for (const auto& k : kinds) {
        for (const auto& m : moments) {
            SCOPED_TRACE(std::string(k.kind) + ", " + m.moment);
            ListReading reading;
            std::atomic<qint64> songs{0};
            bool filled = false;
            reading.Start(bigList(), ParseOf(bigList(), k.read, songs), [&filled](ListRead) { filled = true; });
            ASSERT_TRUE(test::WaitFor([&] { return songs >= m.songs || !reading.Running(); }));
            ASSERT_TRUE(reading.Running()) << "read whole before the stop";
            const qint64 ms = MsOf([&] { reading.Stop(); });
            std::printf("%s, %s: stopped in %lld ms\n", k.kind, m.moment, ms);
            EXPECT_LT(ms, StopMs);
            EXPECT_LT(songs, Rows);
            QCoreApplication::processEvents();
            EXPECT_FALSE(filled);
        }
    }
}

// A second Load Playlist while a big list is read answers at once, and the window's end during a
// read takes no longer than one without: neither waits for the first list's parse.
TEST_F(ListReadTest, ASecondLoadAndTheEndDuringAReadAnswerAtOnce) {
    const QString small = goneList(QStringLiteral("small.m3u"), 2);
    form<UserList>().ReadChosenListAside(bigList());
    EXPECT_LT(MsOf([&] { form<UserList>().ReadChosenListAside(small); }), StopMs);
    ASSERT_TRUE(test::WaitFor([&] { return !form<UserList>().ReadingList(); }));
    EXPECT_EQ(list().ListCount(), 2);

    form<UserList>().ReadSavedListAside(bigList(), {});
    EXPECT_LT(MsOf([&] { unload<UserList>(); }), StopMs);
}

// The reading line tells the songs read from the first of them, never more than the list holds:
// held once the list's last song is read, it tells all of them and no more.
TEST_F(ListReadTest, TheReadingLineTellsTheSongsReadAndNoMore) {
    constexpr int Few = 20;
    const QString few = goneList(QStringLiteral("few.m3u"), Few);
    for (const qint64 at : {qint64(0), qint64(Few - 1), qint64(Few)}) {
        SCOPED_TRACE(at);
        test::ListReadHold hold(dir_.filePath(QStringLiteral("hold")), at);
        form<UserList>().ReadChosenListAside(few);
        // The line may be too narrow for the whole text: it shows its start.
        const auto told = [&line = form<Player>().ArtistLine()] {
            QString shown = line.text();
            while (shown.endsWith(u'.') || shown.endsWith(QChar(0x2026)))
                shown.chop(1);
            return shown;
        };
        ASSERT_TRUE(test::WaitFor([&] {
            return !form<UserList>().ReadingList() || (hold.Holding() && told().contains(QStringLiteral(" read ")));
        })) << told().toStdString();
        if (at == Few) {
            EXPECT_FALSE(form<UserList>().ReadingList()) << "held past the list's last song";
            continue;
        }
        ASSERT_TRUE(form<UserList>().ReadingList());
        const QString expected = GetText(QStringLiteral("ReadingPlaylist")).arg(QStringLiteral("few.m3u")).arg(at + 1);
        EXPECT_TRUE(expected.startsWith(told())) << told().toStdString() << " for " << expected.toStdString();
        unload<UserList>();
    }
}

} // namespace
} // namespace canterel
