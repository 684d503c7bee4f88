#include "playlist/UserList.h"

#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/SystemHelpers.h"
#include "editor/Details.h"
#include "engine/SongChoice.h"
#include "engine/TransportFixture.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/navButton.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/plPrefs.h"
#include "support/ForeignName.h"
#include "support/SpecialFiles.h"
#include "support/TestData.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace canterel {
namespace {

class UserListTest : public test::TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        ScopedDialogsHolder = std::make_unique<ScopedDialogs>(dialogs);
        QFile::remove(SavedPlaylistPath());
        CurrentIndex = -1;
    }
    void TearDown() override {
        TransportFixture::TearDown();
        ScopedDialogsHolder.reset();
        QFile::remove(SavedPlaylistPath());
    }

    UserList& window() { return form<UserList>(); }
    FlatList& list() { return form<UserList>().MMLISTA(); }

    void pressStrip(const QPoint& stripPoint, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = stripPoint + QPoint(0, window().height() - 54);
        QMouseEvent press(QEvent::MouseButtonPress, at, window().mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&window(), &press);
    }

    // Load Playlist of `path` as the user asks for it (an empty path cancels the dialog): the
    // list is read aside, and its rows are in once it is read.
    void loadPlaylist(const QString& path) {
        dialogs.fileAnswers.push_back({path});
        window().fnListLoad();
        serveUntilRead();
    }
    void serveUntilRead() {
        const QDeadlineTimer deadline(std::chrono::minutes(2));
        while (window().ReadingList() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(window().ReadingList()) << "the list was never read";
    }

    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(&list(), &press);
    }

    RecordingDialogs dialogs;
    std::unique_ptr<ScopedDialogs> ScopedDialogsHolder;
};

TEST_F(UserListTest, FrameLaysOutTheListAndKeepsItsSmallestSize) {
    window().show();
    EXPECT_EQ(window().size(), QSize(378, 229));
    EXPECT_EQ(list().geometry(), QRect(24, 38, 378 - 42, 229 - 95));
    window().resize(200, 100);
    QApplication::processEvents();
    EXPECT_EQ(window().size(), QSize(353, 150));
    EXPECT_EQ(list().geometry(), QRect(24, 38, 353 - 42, 150 - 95));
    EXPECT_EQ(list().BackColor(), 0x7B4E41);
    EXPECT_EQ(list().LargeChange(), 1);
    EXPECT_EQ(list().ForeColor(), Theme->PlaylistForeColor());
}

// The close button is the caption button the player and the controls window have: lighter under
// the pointer, and a release after a press on it (of any button) hides the window.
TEST_F(UserListTest, TheCloseButtonLightsUnderThePointerAndHidesTheWindow) {
    window().show();
    ListShown = true;
    navButton& close = window().btnClose();
    EXPECT_EQ(close.geometry(), QRect(window().width() - 18, 6, 11, 10));
    const QImage normal = close.Look().toImage();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), close.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&close, &move);
    EXPECT_TRUE(close.Hot());
    EXPECT_NE(close.Look().toImage(), normal);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), close.mapToGlobal(QPointF(5, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&close, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), close.mapToGlobal(QPointF(5, 5)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&close, &release);
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(ListShown);
}

TEST_F(UserListTest, StripButtonsRunTheirCommandsAndGapsDoNot) {
    window().show();
    for (int i = 0; i < 4; ++i)
        list().AddItem(QStringLiteral("Song %1").arg(i), QStringLiteral("00:10"), QStringLiteral("/s/%1.mp3").arg(i));
    list().SetListIndex(2);
    pressStrip(QPoint(67, 30)); // between Add and Remove
    EXPECT_EQ(list().ListCount(), 4);
    EXPECT_TRUE(dialogs.calls.empty());
    pressStrip(UserList::StripButtonRect(6).center()); // move up
    EXPECT_EQ(list().ListString(1), QStringLiteral("Song 2"));
    pressStrip(UserList::StripButtonRect(2).center()); // remove
    EXPECT_EQ(list().ListCount(), 3);
    EXPECT_EQ(window().LitButton(), 2);
    EXPECT_FALSE(window().ButtonLit());
}

TEST_F(UserListTest, AddFilesAppendsRowsAndFillsThemFromTheFiles) {
    list().AddItem(QStringLiteral("Old"), QStringLiteral("00:01"), QStringLiteral("/old.mp3"));
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString b = song(QStringLiteral("b.wav"), 65);
    dialogs.fileAnswers.push_back({a, b});
    window().fnAddSong();
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_TRUE(dialogs.calls.back().text.endsWith(
        QStringLiteral(" (*.mp3 *.ogg *.cdg *.mid *.midi *.kar *.lrs *.lrc *.kok)")))
        << dialogs.calls.back().text.toStdString();
    ASSERT_EQ(list().ListCount(), 3);
    EXPECT_EQ(list().ListPath(1), a);
    EXPECT_EQ(list().ListString(1), QStringLiteral("a.wav")) << "no tags: the file's name";
    EXPECT_EQ(list().ListTime(1), QStringLiteral("00:03"));
    EXPECT_EQ(list().ListTime(2), QStringLiteral("01:05"));
    EXPECT_EQ(Theme->MusicPath(), dir_.path());
    EXPECT_EQ(list().ListString(0), QStringLiteral("Old")) << "earlier rows are not read again";

    dialogs.fileAnswers.push_back({});
    window().fnAddSong();
    EXPECT_EQ(list().ListCount(), 3) << "a cancel adds nothing";
}

// What the host does to the rows while an add looks its songs up (a drop, a second Add, a sort,
// a removal) leaves none of the add's rows without its tags and length: the lookups follow the
// rows, not their count from the list's end.
TEST_F(UserListTest, AnAddLooksUpEachOfItsRowsWhateverTheHostDoesMeanwhile) {
    const QString mp3 = test::testData(QStringLiteral("mp3/xing.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const QString dropped = dir_.filePath(QStringLiteral("dropped.mp3")); // a drop takes no WAV
    ASSERT_TRUE(QFile::copy(mp3, dropped));
    constexpr int Files = 8;
    QStringList first, second;
    for (int i = 0; i < Files; ++i) {
        first << song(QStringLiteral("first%1.wav").arg(i), 3);
        second << song(QStringLiteral("second%1.wav").arg(i), 3);
    }
    const struct {
        const char* meanwhile;
        std::function<void()> run;
        int rows; // at the end
    } cases[] = {
        {"a drop", [&] { list().DropFiles({dropped}); }, Files + 1},
        {"a second Add", [&] { window().AddFiles(second); }, 2 * Files},
        {"a sort", [&] { list().SortFlatList(0); }, Files},
        {"the first row removed",
         [&] {
             list().SetListIndex(0);
             list().RemoveItem();
         },
         Files - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        list().Clear();
        // Once the add's rows are in and its first is looked up.
        QTimer meanwhile;
        QObject::connect(&meanwhile, &QTimer::timeout, [&] {
            if (list().ListCount() < Files || list().ListTime(0).isEmpty()) return;
            meanwhile.stop();
            c.run();
        });
        meanwhile.start(0);
        window().AddFiles(first);
        EXPECT_FALSE(meanwhile.isActive()) << "the add let nothing run after its first lookup";
        ASSERT_EQ(list().ListCount(), c.rows);
        for (int row = 0; row < c.rows; ++row) {
            EXPECT_FALSE(list().ListTime(row).isEmpty()) << row << " " << list().ListPath(row).toStdString();
            EXPECT_FALSE(list().ToLookUp(row)) << row;
        }
    }
}

TEST_F(UserListTest, ChangeSongPlaysARowAndAFailedOpenPutsTheMarkBack) {
    const QString good = song(QStringLiteral("good.wav"), 3);
    list().AddItem(QStringLiteral("good"), QStringLiteral("00:03"), good);
    list().AddItem(QStringLiteral("gone"), QStringLiteral("00:03"), dir_.filePath(QStringLiteral("gone.wav")));
    EXPECT_TRUE(window().fnChangeSong(0));
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(list().CurrentPlaying(), 0);
    EXPECT_EQ(PlayState, StatePlaying);

    EXPECT_FALSE(window().fnChangeSong(1));
    EXPECT_EQ(list().CurrentPlaying(), CurrentFile.isEmpty() ? -1 : 0);
    EXPECT_NE(list().CurrentPlaying(), 1);
}

TEST_F(UserListTest, DoubleClickWhileRecordingOpensNothingAndKeepsTheMark) {
    const QString first = song(QStringLiteral("first.wav"), 3);
    const QString second = song(QStringLiteral("second.wav"), 3);
    list().AddItem(QStringLiteral("first"), QStringLiteral("00:03"), first);
    list().AddItem(QStringLiteral("second"), QStringLiteral("00:03"), second);
    ASSERT_TRUE(window().fnChangeSong(0));
    list().SetListIndex(1);
    IsRecording = true;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list(), &enter);
    EXPECT_EQ(CurrentFile, first);
    EXPECT_EQ(list().CurrentPlaying(), 0);
    IsRecording = false;
    QApplication::sendEvent(&list(), &enter);
    EXPECT_EQ(CurrentFile, second);
    EXPECT_EQ(CurrentIndex, 1);
}

TEST_F(UserListTest, TheOpenSongsRowFollowsItThroughSortsMovesAndRemovals) {
    const QString b = song(QStringLiteral("b.wav"), 3);
    list().AddItem(QStringLiteral("B"), QStringLiteral("00:03"), b);
    list().AddItem(QStringLiteral("A"), QStringLiteral("00:03"), QStringLiteral("/a.wav"));
    list().AddItem(QStringLiteral("C"), QStringLiteral("00:03"), QStringLiteral("/c.wav"));
    ASSERT_TRUE(window().fnChangeSong(0));
    list().SortFlatList(1);
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(list().CurrentPlaying(), 1);
    list().SetListIndex(0);
    list().RemoveItem();
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(list().ListPath(CurrentIndex), b);
    list().SetListIndex(0);
    list().RemoveItem();
    EXPECT_EQ(CurrentIndex, -1);
}

TEST_F(UserListTest, SaveAsWritesBareNamesBesideTheListAndAsksBeforeReplacing) {
    const QString music = dir_.filePath(QStringLiteral("music"));
    QDir().mkpath(music + QStringLiteral("/rock"));
    list().AddItem(QStringLiteral("A"), QStringLiteral("03:05"), music + QStringLiteral("/a.mp3"));
    list().AddItem(QStringLiteral("B"), QStringLiteral("00:07"), music + QStringLiteral("/rock/b.mp3"));
    dialogs.fileAnswers.push_back({music + QStringLiteral("/party")});
    window().fnListSave();
    QFile saved(music + QStringLiteral("/party.m3u"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), ("#EXTM3U\r\n#EXTINF:185,A\r\na.mp3\r\n#EXTINF:7,B\r\n" + music +
                                "/rock/b.mp3\r\n").toUtf8());
    saved.close();

    list().Clear();
    list().AddItem(QStringLiteral("Only"), QStringLiteral("00:01"), music + QStringLiteral("/o.mp3"));
    dialogs.fileAnswers.push_back({music + QStringLiteral("/party")});
    dialogs.messageAnswers.push_back(MessageAnswer::No);
    window().fnListSave();
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("party.m3u")));
    EXPECT_EQ(ReadPlaylistFile(music + QStringLiteral("/party.m3u")).size(), 2u) << "declined: unchanged";
}

TEST_F(UserListTest, LoadPlaylistReadsARealListAndACancelChangesNothing) {
    const QString lists = test::testData(QStringLiteral("playlists"));
    CANTEREL_REQUIRE_TESTDATA(lists);
    list().AddItem(QStringLiteral("Kept"), QStringLiteral("00:01"), QStringLiteral("/k.mp3"));
    loadPlaylist({});
    EXPECT_EQ(list().ListCount(), 1);
    loadPlaylist(QDir(lists).filePath(QStringLiteral("BassDrive.pls")));
    EXPECT_EQ(list().ListCount(), 12);
    EXPECT_EQ(list().ListString(11), QStringLiteral("(#12) Bassdrive - Worldwide Drum and Bass Radio"));
}

TEST_F(UserListTest, ListsThatAreNotRegularFilesAreReadAsUnreadableAtOnce) {
    const struct {
        const char* way;
        std::function<void(UserList&, const QString&)> load;
    } ways[] = {
        {"Load Playlist", [this](UserList&, const QString& path) { loadPlaylist(path); }},
        {"the saved list", [](UserList&, const QString& path) { LoadM3u(path); }},
        {"a list by its name", [](UserList&, const QString& path) { LoadM3uList(path); }},
    };
    UserList& shown = window();
    for (const auto& way : ways) {
        for (const QString& name : {QStringLiteral("list.m3u"), QStringLiteral("list.pls")}) {
            for (const QString& path : test::MakeSpecialFiles(dir_.path(), name)) {
                SCOPED_TRACE(std::string(way.way) + ": " + path.toStdString());
                list().Clear();
                list().AddItem(QStringLiteral("Kept"), QStringLiteral("00:01"), QStringLiteral("/k.mp3"));
                test::WithinTimeLimit("loading a special file as a playlist", [&] {
                    way.load(shown, path);
                    EXPECT_TRUE(ReadPlaylistFile(path).empty());
                }, std::chrono::seconds(1));
                EXPECT_EQ(list().ListCount(), 1);
                EXPECT_EQ(list().ListPath(0), QStringLiteral("/k.mp3"));
            }
        }
    }
}

// A list far larger than any playlist (a sparse file: its size costs no disk) is refused as
// unreadable before it is read: the rows stay, and the user is told why.
TEST_F(UserListTest, AListFarLargerThanAnyPlaylistIsRefusedUnread) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const struct {
        const char* way;
        std::function<void(const QString&)> load;
    } ways[] = {
        {"Load Playlist", [this](const QString& path) { loadPlaylist(path); }},
        {"the saved list", [](const QString& path) { LoadM3u(path); }},
        {"a list by its name", [](const QString& path) { LoadM3uList(path); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const QString path = dir_.filePath(QStringLiteral("huge.m3u"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#EXTM3U\r\n#EXTINF:3,A song\r\n" + a + "\r\n").toUtf8());
        ASSERT_TRUE(file.resize(MostPlaylistFileBytes + 1));
        file.close();
        list().Clear();
        list().AddItem(QStringLiteral("Kept"), QStringLiteral("00:01"), QStringLiteral("/k.mp3"));
        dialogs.calls.clear();
        way.load(path);
        EXPECT_EQ(list().ListCount(), 1);
        EXPECT_EQ(list().ListPath(0), QStringLiteral("/k.mp3"));
        ASSERT_EQ(dialogs.messageCount(), 1);
        EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral(", more than any playlist")))
            << dialogs.calls.back().text.toStdString();
        file.resize(0); // at its real size the same list is read
        file.open(QIODevice::WriteOnly);
        file.write(("#EXTM3U\r\n#EXTINF:3,A song\r\n" + a + "\r\n").toUtf8());
        file.close();
        way.load(path);
        ASSERT_EQ(list().ListCount(), 1);
        EXPECT_EQ(list().ListPath(0), a);
    }
}

// A song whose name on disk is not UTF-8 (an old collection's Latin-1 "caf\xE9.mp3") cannot be
// opened by the name that reaches the program, and the user is told so each way it comes: from a
// list in Latin-1 (its row kept, as a missing song's is), played from the list, and named on the
// command line or handed over.
TEST_F(UserListTest, SongsNamedInLatin1AreToldWhyTheyDoNotOpen) {
    const QString mp3 = test::testData(QStringLiteral("mp3/id3v1v2-combined.mp3"));
    CANTEREL_REQUIRE_TESTDATA(mp3);
    const test::CopyUnderName copy(mp3, dir_.path(), "caf\xE9.mp3");
    const QString named = copy.path();
    ASSERT_FALSE(named.isEmpty());
    const QString listPath = dir_.filePath(QStringLiteral("old.m3u"));
    QFile listFile(listPath);
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write("#EXTM3U\r\n#EXTINF:10,Caf\xE9\r\ncaf\xE9.mp3\r\n");
    listFile.close();
    const auto toldOfTheName = [this](const char* way) {
        ASSERT_EQ(dialogs.messageCount(), 1) << way;
        const QString text = dialogs.calls.back().text;
        EXPECT_TRUE(text.contains(QStringLiteral("\"caf\\xE9.mp3\", is not UTF-8")))
            << way << text.toStdString();
        dialogs.calls.clear();
    };
    LoadM3uList(listPath);
    ASSERT_EQ(list().ListCount(), 1);
    toldOfTheName("a list in Latin-1");
    EXPECT_FALSE(window().fnChangeSong(0));
    toldOfTheName("its row played");
    ChangeSong(named);
    toldOfTheName("the command line");
}

// A saved list the start cannot read (a named pipe), far larger than any playlist, or holding no
// list at all is told, and the rows of the session are not saved over it at the end; once it is
// gone, they are.
TEST_F(UserListTest, ASavedListThatWasNotReadIsToldAndNeverWrittenOver) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString saved = SavedPlaylistPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).absolutePath()));
    const struct {
        const char* kind;
        std::function<void()> make;
        const char* why;
    } refused[] = {
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(saved).constData(), 0600); }, "named pipe"},
        {"far larger than any playlist", [&] {
             QFile file(saved);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(("#EXTM3U\r\n#EXTINF:3,A song\r\n" + a + "\r\n").toUtf8());
             ASSERT_TRUE(file.resize(MostPlaylistFileBytes + 1));
         }, ", more than any playlist"},
        {"no list at all", [&] {
             ASSERT_TRUE(test::WriteText(saved, "[Options]\r\nvolume=3\r\n" + a.toUtf8() + "\r\n"));
         }, "holds no playlist"},
    };
    for (const auto& file : refused) {
        SCOPED_TRACE(file.kind);
        QFile::remove(saved);
        file.make();
        const QByteArray before = test::FileFingerprint(saved);
        dialogs.calls.clear();
        LoadM3u(saved);
        ASSERT_EQ(dialogs.messageCount(), 1);
        const QString told = dialogs.calls.back().text;
        EXPECT_TRUE(told.contains(QStringLiteral("saved playlist was not read")) && told.contains(file.why) &&
                    told.contains(QStringLiteral("not saved over it")))
            << told.toStdString();
        EXPECT_EQ(list().ListCount(), 0);
        list().AddItem(QStringLiteral("A song"), QStringLiteral("00:03"), a);
        unload<UserList>();
        EXPECT_EQ(test::FileFingerprint(saved), before);
    }
    LoadM3u(saved);
    QFile::remove(saved);
    list().AddItem(QStringLiteral("A song"), QStringLiteral("00:03"), a);
    unload<UserList>();
    LoadM3u(saved);
    ASSERT_EQ(list().ListCount(), 1) << "the refused file gone, the rows are saved";
    EXPECT_EQ(list().ListPath(0), a);
}

TEST_F(UserListTest, TheSavedListIsWrittenAtUnloadAndReadBackAtTheNextStart) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    list().AddItem(QStringLiteral("A song"), QStringLiteral("00:03"), a);
    list().AddItem(QStringLiteral("Gone"), QStringLiteral("00:03"), dir_.filePath(QStringLiteral("gone.wav")));
    window().move(100, 200);
    unload<UserList>();
    EXPECT_EQ(GetRegString(ProgramKey, UserListPositionValue), QStringLiteral("1500,3000,5670,3435"));
    ASSERT_TRUE(QFileInfo::exists(SavedPlaylistPath()));

    LoadM3u(SavedPlaylistPath());
    ASSERT_EQ(list().ListCount(), 2) << "an entry whose file is gone is kept";
    EXPECT_EQ(list().ListString(0), QStringLiteral("A song"));
    EXPECT_EQ(list().ListTime(0), QStringLiteral("00:03"));
    EXPECT_EQ(list().ListString(1), QStringLiteral("Gone"));

    list().Clear();
    unload<UserList>();
    LoadM3u(SavedPlaylistPath());
    EXPECT_EQ(list().ListCount(), 2) << "an empty list leaves the saved one as it was";
}

// A row the list file cannot hold (no time: its song's length could not be read) is left out of
// the file, and the user is told which, by List > Save and by the saved list at the end.
TEST_F(UserListTest, RowsThatCannotBeSavedAreNamed) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    list().AddItem(QStringLiteral("A song"), QStringLiteral("00:03"), a);
    list().AddItem(QStringLiteral("Damaged"), QStringLiteral("00:00"), dir_.filePath("d.mp3"));
    list().SetListTime(1, QString());
    for (const bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd);
        dialogs.calls.clear();
        const QString file = atTheEnd ? SavedPlaylistPath() : dir_.filePath(QStringLiteral("party.m3u"));
        if (atTheEnd) {
            window().SaveState();
        } else {
            dialogs.fileAnswers.push_back({file});
            window().fnListSave();
        }
        ASSERT_EQ(dialogs.messageCount(), 1);
        EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("were not saved")));
        EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("Damaged")));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().count("#EXTINF"), 1) << "the row that has all is written";
    }
    list().Clear();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The saved list keeps a row whose song is there under a name that is not UTF-8: each start names
// the song, as Load Playlist does, and each end writes the list back as it was.
TEST_F(UserListTest, TheSavedListKeepsASongNamedInLatin1AndWritesItBackAsItWas) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const test::CopyUnderName latin1(a, dir_.path(), "caf\xE9.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir_.path());
    const QByteArray saved = "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.wav\r\n"
                             "#EXTINF:3,A song\r\n" + folder + "/a.wav\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), saved));
    for (const char* start : {"the first start", "the next start"}) {
        SCOPED_TRACE(start);
        dialogs.calls.clear();
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), 2);
        EXPECT_EQ(list().ListString(0), QStringLiteral("Café"));
        EXPECT_EQ(list().ListPath(1), a);
        ASSERT_EQ(dialogs.messageCount(), 1);
        EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("\"caf\\xE9.wav\", is not UTF-8")))
            << dialogs.calls.back().text.toStdString();
        dialogs.calls.clear();
        unload<UserList>();
        EXPECT_EQ(dialogs.messageCount(), 0) << "no row is left out";
        EXPECT_EQ(FileBytes(SavedPlaylistPath()), saved);
    }
}

// The saved list keeps each row as the bytes of its path, from the start to the end and the next
// start: a song in a folder whose name is not UTF-8 (a collection copied from another system) and
// two songs whose names differ in a byte that is not UTF-8 are each shown, told why they do not
// open, and written back as they were.
TEST_F(UserListTest, TheSavedListKeepsEachRowAsTheBytesOfItsPath) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QByteArray d = QFile::encodeName(dir_.path());
    const QByteArray folder = d + "/f\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file(QFile::encodeName(a).toStdString(), (folder + "/x.wav").toStdString(), error));
    const test::CopyUnderName e8(a, dir_.path(), "caf\xE8.wav");
    const test::CopyUnderName e9(a, dir_.path(), "caf\xE9.wav");
    ASSERT_FALSE(e8.path().isEmpty() || e9.path().isEmpty());
    const QByteArray saved = "#EXTM3U\r\n#EXTINF:3,X\r\n" + folder + "/x.wav\r\n#EXTINF:3,Caf\xC3\xA8\r\n" + d +
                             "/caf\xE8.wav\r\n#EXTINF:3,Caf\xC3\xA9\r\n" + d + "/caf\xE9.wav\r\n#EXTINF:3,A song\r\n" +
                             a.toUtf8() + "\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), saved));
    for (const char* start : {"the first start", "the next start"}) {
        SCOPED_TRACE(start);
        dialogs.calls.clear();
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), 4);
        EXPECT_EQ(list().ListString(1), QStringLiteral("Cafè"));
        EXPECT_NE(list().ListPath(1), list().ListPath(2));
        ASSERT_EQ(dialogs.messageCount(), 1);
        const QString told = dialogs.calls.back().text;
        EXPECT_TRUE(told.contains(QStringLiteral("\"f\\xE9\", is not UTF-8")) &&
                    told.contains(QStringLiteral("\"caf\\xE8.wav\", is not UTF-8")) &&
                    told.contains(QStringLiteral("\"caf\\xE9.wav\", is not UTF-8")))
            << told.toStdString();
        dialogs.calls.clear();
        unload<UserList>();
        EXPECT_EQ(dialogs.messageCount(), 0) << "no row is left out";
        EXPECT_TRUE(FileBytes(SavedPlaylistPath()) == saved) << FileBytes(SavedPlaylistPath()).toStdString();
    }
    ::unlink((folder + "/x.wav").constData());
    ::rmdir(folder.constData());
}

// A song whose path holds a line break, handed over by a second start, plays; no line of a list
// can hold its row as it is, so the end leaves it out and names it, and the next start reads the
// other rows and no row that is not a song.
TEST_F(UserListTest, ASongWhosePathHoldsALineBreakIsLeftOutOfTheSavedListAndNamed) {
    const QString broken = song(QStringLiteral("new\nline.wav"), 16);
    const QString a = song(QStringLiteral("a.wav"), 3);
    ChangeSong(broken);
    ASSERT_EQ(list().ListCount(), 1);
    EXPECT_EQ(list().ListPath(0), broken);
    EXPECT_EQ(CurrentFile, broken);
    window().AddFiles({a});
    dialogs.calls.clear();
    unload<UserList>();
    ASSERT_EQ(dialogs.messageCount(), 1);
    const QString told = dialogs.calls.back().text;
    EXPECT_TRUE(told.contains(QStringLiteral("cannot hold their text or path as it is")) &&
                told.contains(QStringLiteral("new\\nline")))
        << told.toStdString();
    dialogs.calls.clear();
    LoadM3u(SavedPlaylistPath());
    EXPECT_EQ(dialogs.messageCount(), 0);
    ASSERT_EQ(list().ListCount(), 1);
    EXPECT_EQ(list().ListPath(0), a);
}

// What the start reads, the end writes back whole. A saved list as large as a list may be,
// counted as the end writes it (CR LF after every line), is read and written back as it was; one
// that would grow past that when written (its last line without a line end, LF line ends) is
// told and kept: the end does not write the list over it, which would leave its row out.
TEST_F(UserListTest, WhatTheStartReadsTheEndWritesBackWhole) {
    const QString a = song(QStringLiteral("a.wav"), 16);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    // One row filling the file to 64 MiB, its lines ended by `end`; `lastEnd` after the path.
    const auto oneRow = [&a](const QByteArray& end, const QByteArray& lastEnd) {
        const QByteArray head = "#EXTM3U" + end + "#EXTINF:16,";
        const QByteArray tail = end + a.toUtf8() + lastEnd;
        return head + QByteArray(MostPlaylistFileBytes - head.size() - tail.size(), 'x') + tail;
    };
    const struct {
        const char* shape;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"CR LF", oneRow("\r\n", "\r\n"), true},
        {"the last line without a line end", oneRow("\r\n", ""), false},
        {"LF line ends", oneRow("\n", "\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), c.bytes));
        dialogs.calls.clear();
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), c.read ? 1 : 0);
        if (c.read) {
            EXPECT_EQ(dialogs.messageCount(), 0);
        } else {
            ASSERT_EQ(dialogs.messageCount(), 1);
            EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("saved playlist was not read")))
                << dialogs.calls.back().text.left(300).toStdString();
            list().AddItem(QStringLiteral("A song"), QStringLiteral("00:16"), a);
        }
        dialogs.calls.clear();
        unload<UserList>();
        EXPECT_EQ(dialogs.messageCount(), 0) << "no row is left out";
        EXPECT_TRUE(FileBytes(SavedPlaylistPath()) == c.bytes) << "written back as it was, or kept";
        list().Clear();
    }
}

// The saved list as the Windows program wrote it (windows-1252 in the writer's shape, plain
// titles, a name whose bytes look like UTF-8) and as this program wrote it, its line ends turned
// into LF since: the start shows each row as the song that is there, with its title, and the end
// writes every row back.
TEST_F(UserListTest, TheSavedListFindsItsSongsUnderEitherReadingAndTheEndKeepsThemAll) {
    const QString cafe = song(QStringLiteral("Café.wav"), 3);
    const QString cafes = song(QStringLiteral("CAFÉ’S.wav"), 3);
    const test::CopyUnderName latin1(cafe, dir_.path(), "b\xE4r.wav");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(dir_.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    const struct {
        const char* shape;
        QByteArray bytes;
        QStringList texts;
        QStringList paths;
    } cases[] = {
        {"windows-1252", "#EXTM3U\r\n#EXTINF:3,Artist - Cafe\r\n" + folder + "/Caf\xE9.wav\r\n#EXTINF:3,Artist - Cafes\r\n" +
                             folder + "/CAF\xC9\x92S.wav\r\n",
         {"Artist - Cafe", "Artist - Cafes"}, {cafe, cafes}},
        {"written here, LF line ends", "#EXTM3U\n#EXTINF:3,B\xC3\xA4r\n" + folder + "/b\xE4r.wav\n#EXTINF:3,CAF\xC3\x89\xE2\x80\x99S\n" +
                                           cafes.toUtf8() + "\n",
         {"Bär", "CAFÉ’S"}, {latin1.kept(), cafes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), c.bytes));
        for (const char* start : {"the first start", "the next start"}) {
            SCOPED_TRACE(start);
            LoadM3u(SavedPlaylistPath());
            QStringList texts;
            QStringList paths;
            for (int i = 0; i < list().ListCount(); ++i) {
                texts << list().ListString(i);
                paths << list().ListPath(i);
            }
            EXPECT_EQ(texts, c.texts);
            EXPECT_EQ(paths, c.paths);
            dialogs.calls.clear();
            unload<UserList>();
            EXPECT_EQ(dialogs.messageCount(), 0) << "no row is left out";
        }
        list().Clear();
    }
}

// The end does not lose a row of the saved list that the host still has: a row the file can no
// longer hold (its text grown past the limits) leaves the saved list as it was, and the user is
// told which; one whose length is gone is written back without one. A list whose relative path,
// written in full, would take it past the limits is not read at the start, and is kept.
TEST_F(UserListTest, TheEndNeverLosesARowOfTheSavedListTheHostStillHas) {
    const QString a = song(QStringLiteral("a.wav"), 16);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    const QByteArray first = "#EXTM3U\r\n#EXTINF:16,A\r\n" + a.toUtf8() + "\r\n#EXTINF:16,";
    const QByteArray tail = "\r\n" + a.toUtf8() + "\r\n";
    const QByteArray atTheLimit = first + QByteArray(MostPlaylistFileBytes - first.size() - tail.size(), 'x') + tail;
    const struct {
        const char* change;
        std::function<void(FlatList&)> make;
        const char* told; // nothing: the row is written
        QByteArray written;
    } changes[] = {
        {"a text grown", [](FlatList& rows) { rows.SetListString(0, QStringLiteral("A longer text")); },
         "more than the 64 MiB", atTheLimit},
        {"a length gone", [](FlatList& rows) { rows.SetListTime(0, QString()); }, nullptr,
         QByteArray(atTheLimit).replace("#EXTINF:16,A\r\n", "#EXTINF:-1,A\r\n")},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), atTheLimit));
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), 2);
        change.make(list());
        dialogs.calls.clear();
        unload<UserList>();
        if (change.told) {
            ASSERT_EQ(dialogs.messageCount(), 1);
            const QString told = dialogs.calls.back().text;
            EXPECT_TRUE(told.contains(QStringLiteral("The saved playlist is kept as it was")) && told.contains(change.told))
                << told.left(300).toStdString();
        } else {
            EXPECT_EQ(dialogs.messageCount(), 0);
        }
        EXPECT_TRUE(FileBytes(SavedPlaylistPath()) == change.written) << "the saved list is as it was";
    }

    // Its relative path "a.wav" beside the saved list, which the end writes in full.
    list().Clear();
    const QString beside = QFileInfo(SavedPlaylistPath()).absolutePath() + QStringLiteral("/a.wav");
    ASSERT_TRUE(QFile::copy(a, beside));
    const QByteArray head = "#EXTM3U\r\n#EXTINF:16,";
    const QByteArray relative =
        head + QByteArray(MostPlaylistFileBytes - head.size() - 9, 'x') + "\r\na.wav\r\n";
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), relative));
    dialogs.calls.clear();
    LoadM3u(SavedPlaylistPath());
    EXPECT_EQ(list().ListCount(), 0);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_TRUE(dialogs.calls.back().text.contains(QStringLiteral("saved playlist was not read")));
    list().AddItem(QStringLiteral("A song"), QStringLiteral("00:16"), a);
    unload<UserList>();
    EXPECT_TRUE(FileBytes(SavedPlaylistPath()) == relative) << "the saved list is as it was";
    QFile::remove(beside);
}

// A file whose song's length cannot be read: bytes that are no audio.
QString NoLengthSong(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(5000, '\x5A')) == 5000);
    return path;
}

QStringList Paths(const FlatList& rows) {
    QStringList paths;
    for (int i = 0; i < rows.ListCount(); ++i)
        paths << rows.ListPath(i);
    return paths;
}

// A saved list as the writer before wrote it, with rows whose length it does not give (-1) or
// gives past the longest (above 2^31 - 1 seconds): the row of a song that is there takes the
// song's own length, the others stay without one, and the end writes each back so that it reads
// again as the same row, beside the songs added since; no end refuses to save.
TEST_F(UserListTest, ASavedRowWithoutALengthIsWrittenBackAndNeverBlocksASave) {
    const QString a = song(QStringLiteral("a.wav"), 16);
    const QString b = song(QStringLiteral("b.wav"), 3);
    const QString gone = dir_.filePath(QStringLiteral("gone.wav"));
    const QString far = dir_.filePath(QStringLiteral("far.wav"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), "#EXTM3U\r\n#EXTINF:-1,Minus\r\n" + a.toUtf8() +
                                                         "\r\n#EXTINF:-1,Gone\r\n" + gone.toUtf8() +
                                                         "\r\n#EXTINF:3000000000,Far\r\n" + far.toUtf8() + "\r\n"));
    LoadM3u(SavedPlaylistPath());
    ASSERT_EQ(Paths(list()), (QStringList{a, gone, far}));
    EXPECT_EQ(list().ListString(0), QStringLiteral("Minus"));
    EXPECT_EQ(list().ListTime(0), QStringLiteral("00:16")) << "the song's own length";
    EXPECT_EQ(list().ListTime(1), QString());
    EXPECT_EQ(list().ListTime(2), QString());
    for (const QString& added : {b, a}) {
        list().AddItem(QStringLiteral("Added"), QStringLiteral("00:03"), added);
        dialogs.calls.clear();
        unload<UserList>();
        EXPECT_EQ(dialogs.messageCount(), 0);
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), added == b ? 4 : 5) << "the song added is saved";
        EXPECT_EQ(list().ListPath(3), b);
        EXPECT_EQ(list().ListString(1), QStringLiteral("Gone"));
        EXPECT_EQ(list().ListTime(1), QString()) << "the same row again";
        EXPECT_EQ(list().ListString(2), QStringLiteral("Far"));
        EXPECT_EQ(list().ListTime(2), QString());
    }
    EXPECT_TRUE(FileBytes(SavedPlaylistPath()).contains("#EXTINF:-1,Gone\r\n" + gone.toUtf8() + "\r\n"));
}

// The end writes the host's list as it stands, whatever the host did with the list the start read
// (a list loaded, a song handed over by a second start, rows deleted) while another row has no
// length: that row is left out and named, and the next start shows the host's list.
TEST_F(UserListTest, TheEndWritesTheHostsListAsItStands) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString b = song(QStringLiteral("b.wav"), 3);
    const QString c = song(QStringLiteral("c.wav"), 3);
    const QString d = song(QStringLiteral("d.wav"), 3);
    const QString noLength = NoLengthSong(dir_.filePath(QStringLiteral("nolength.mp3")));
    const QString chosen = dir_.filePath(QStringLiteral("tonight.m3u"));
    ASSERT_TRUE(test::WriteText(chosen, "#EXTM3U\r\n#EXTINF:3,D\r\nd.wav\r\n#EXTINF:-1,No length\r\n"
                                        "nolength.mp3\r\n"));
    const QByteArray saved = "#EXTM3U\r\n#EXTINF:3,A\r\n" + a.toUtf8() + "\r\n#EXTINF:3,B\r\n" +
                             b.toUtf8() + "\r\n#EXTINF:3,C\r\n" + c.toUtf8() + "\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    const struct {
        const char* change;
        std::function<void()> make;
        QStringList after;
        const char* named; // the row left out
    } changes[] = {
        {"Load Playlist",
         [&] {
             LoadM3uList(chosen);
             ASSERT_TRUE(QTest::qWaitFor([&] { return list().ListCount() == 2; }));
             ASSERT_EQ(list().ListTime(1), QString()) << "the row has no length";
         },
         {d},
         "No length"},
        {"a hand-over",
         [&] {
             ChangeSong(d);
             ASSERT_EQ(Paths(list()), QStringList{d});
             window().AddFiles({noLength});
             ASSERT_EQ(list().ListTime(1), QString()) << "the row has no length";
         },
         {d},
         "nolength"},
        {"a delete",
         [&] {
             window().AddFiles({noLength});
             ASSERT_EQ(list().ListTime(3), QString()) << "the row has no length";
             list().SetListIndex(0);
             list().SetListIndex(1);
             key(Qt::Key_Delete);
             ASSERT_EQ(Paths(list()), (QStringList{c, noLength}));
         },
         {c},
         "nolength"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        CloseSong();
        ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), saved));
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(Paths(list()), (QStringList{a, b, c}));
        change.make();
        if (HasFatalFailure()) return;
        dialogs.calls.clear();
        unload<UserList>();
        ASSERT_EQ(dialogs.messageCount(), 1);
        const QString told = dialogs.calls.back().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("These playlist rows were not saved: their songs "
                                                   "have no length.")) &&
                    told.contains(QString::fromLatin1(change.named)))
            << told.toStdString();
        LoadM3u(SavedPlaylistPath());
        EXPECT_EQ(Paths(list()), change.after) << "the next start shows the host's list";
        list().Clear();
    }
}

// A start while the drive that holds the saved list's songs is not plugged in shows every row,
// and the end writes them all back: the list is whole when the drive comes back.
TEST_F(UserListTest, AStartWithTheSongsDriveAwayKeepsTheSavedList) {
    const QString here = song(QStringLiteral("here.wav"), 3);
    const QString drive = dir_.filePath(QStringLiteral("drive"));
    QByteArray saved = "#EXTM3U\r\n";
    for (int row = 0; row < 1000; ++row)
        saved += "#EXTINF:180,Row " + QByteArray::number(row) + "\r\n" + QFile::encodeName(drive) +
                 "/row" + QByteArray::number(row) + ".mp3\r\n";
    saved += "#EXTINF:3,Here\r\n" + here.toUtf8() + "\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).absolutePath()));
    ASSERT_TRUE(test::WriteText(SavedPlaylistPath(), saved));
    ASSERT_FALSE(QFileInfo::exists(drive));
    for (const char* start : {"the first start", "the next start"}) {
        SCOPED_TRACE(start);
        dialogs.calls.clear();
        LoadM3u(SavedPlaylistPath());
        ASSERT_EQ(list().ListCount(), 1001);
        EXPECT_EQ(list().ListString(0), QStringLiteral("Row 0"));
        EXPECT_EQ(list().ListTime(0), QStringLiteral("03:00"));
        EXPECT_EQ(list().ListPath(1000), here);
        EXPECT_EQ(dialogs.messageCount(), 0);
        unload<UserList>();
        EXPECT_EQ(dialogs.messageCount(), 0);
        EXPECT_TRUE(FileBytes(SavedPlaylistPath()) == saved) << "written back as it was";
        list().Clear();
    }
}

// The saved list is not written where its folder cannot be: the user is told why, by what stands
// in its place, not that a file is read-only.
TEST_F(UserListTest, ASavedListThatCannotBeWrittenSaysWhy) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    const QString data = ProgramDataDir();
    ASSERT_TRUE(QDir(data).removeRecursively());
    ASSERT_TRUE(test::WriteText(data, "a file"));
    list().AddItem(QStringLiteral("A song"), QStringLiteral("00:03"), a);
    dialogs.calls.clear();
    window().SaveState();
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.calls.back().text.toStdString(),
              ("The playlist was not saved.\n" + SavedPlaylistPath() + ": " + data +
               " is a file, not a folder")
                  .toStdString());
    ASSERT_TRUE(QFile::remove(data));
    list().Clear();
}

// A row without a text ("#EXTINF:16,", as other programs write it) is shown with its time and
// saved at the end as it is: the next start shows it again, and nobody is told it has no length.
TEST_F(UserListTest, ARowWithoutATextIsSavedAndReadBack) {
    const QString e = song(QStringLiteral("e.wav"), 16);
    const QString chosen = dir_.filePath(QStringLiteral("e.m3u"));
    ASSERT_TRUE(test::WriteText(chosen, "#EXTM3U\r\n#EXTINF:16,\r\ne.wav\r\n"));
    LoadM3uList(chosen);
    ASSERT_EQ(list().ListCount(), 1);
    EXPECT_EQ(list().ListString(0), QString());
    EXPECT_EQ(list().ListTime(0), QStringLiteral("00:16"));
    dialogs.calls.clear();
    unload<UserList>();
    EXPECT_EQ(dialogs.messageCount(), 0);
    list().Clear();
    LoadM3u(SavedPlaylistPath());
    ASSERT_EQ(list().ListCount(), 1);
    EXPECT_EQ(list().ListString(0), QString());
    EXPECT_EQ(list().ListTime(0), QStringLiteral("00:16"));
    EXPECT_EQ(list().ListPath(0), e);
}

TEST_F(UserListTest, DigitKeysTypeAnEntryNumberAndLettersDriveTheSong) {
    const QString a = song(QStringLiteral("a.wav"), 3);
    for (int i = 0; i < 12; ++i)
        list().AddItem(QStringLiteral("Song %1").arg(i), QStringLiteral("00:03"), a);
    key(Qt::Key_1);
    key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(TypedNumber, QStringLiteral("12"));
    EXPECT_TRUE(form<Player>().NumList()->isActive());
    // The number is taken once the player's timer has counted its ticks, late on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([] { return !form<Player>().NumList()->isActive(); }, 30000));
    EXPECT_EQ(CurrentIndex, 11);
    EXPECT_EQ(PlayState, StatePlaying);
    key(Qt::Key_C);
    EXPECT_EQ(PlayState, StatePaused);
    key(Qt::Key_V);
    EXPECT_EQ(PlayState, StateStopped);

    key(Qt::Key_0);
    EXPECT_FALSE(form<Player>().NumList()->isActive()) << "a first 0 is ignored";
}

TEST_F(UserListTest, KShowsTheSongsDetailsAndRStopsOrArmsARecording) {
    key(Qt::Key_K);
    ASSERT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(dialogs.calls[0].text, GetText(QStringLiteral("DetailsNoMedia")));
    ASSERT_TRUE(OpenName(song(QStringLiteral("a.wav"), 3), false));
    key(Qt::Key_K, Qt::ShiftModifier);
    ASSERT_TRUE(isLoaded<Details>());
    EXPECT_TRUE(form<Details>().isVisible());
    key(Qt::Key_R); // the microphone is off: arming says so
    ASSERT_EQ(dialogs.messageCount(), 2);
    EXPECT_EQ(dialogs.calls[1].text, GetText(QStringLiteral("SwitchMicrophone")));
    IsRecording = true;
    key(Qt::Key_R);
    EXPECT_FALSE(IsRecording);
}

TEST_F(UserListTest, WheelScrollsTheListOnlyWhileItHasTheFocus) {
    window().show();
    for (int i = 0; i < 40; ++i)
        list().AddItem(QStringLiteral("Song %1").arg(i), QStringLiteral("00:03"), QStringLiteral("/x.mp3"));
    window().WheelMoved(-120, 0, 0);
    EXPECT_EQ(list().TopIndex(), 0);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&list(), &in);
    window().WheelMoved(-120, 0, 0);
    window().WheelMoved(-120, 0, 0);
    window().WheelMoved(120, 0, 0);
    EXPECT_EQ(list().TopIndex(), 1);
}

TEST_F(UserListTest, PlaylistMenusCarryTheirCaptionsAndRunTheirItems) {
    window();
    MENUS& menus = form<MENUS>();
    EXPECT_EQ(menus.mnuList(1)->text(), QStringLiteral("Play\tX"));
    EXPECT_EQ(menus.Bt4(2)->text(), QStringLiteral("Sort descending"));
    EXPECT_TRUE(menus.Bt5(3)->isSeparator());
    list().AddItem(QStringLiteral("a"), QStringLiteral("00:01"), QStringLiteral("/a"));
    list().AddItem(QStringLiteral("b"), QStringLiteral("00:01"), QStringLiteral("/b"));
    menus.Bt4(2)->trigger();
    EXPECT_EQ(list().ListString(0), QStringLiteral("b"));
    menus.mnuList(6)->trigger();
    EXPECT_EQ(list().ListCount(), 0);
}

TEST_F(UserListTest, PreferencesApplyOnOkOnly) {
    window();
    {
        plPrefs prefs(&window());
        prefs.ResetClicked();
        prefs.reject();
    }
    EXPECT_EQ(Theme->PlaylistFontSize(), 8);
    Theme->SetPlaylistSelColor(5);
    {
        plPrefs prefs(&window());
        EXPECT_EQ(prefs.Swatch(1), 5);
        dialogs.colourAnswers.push_back(QColor(1, 2, 3));
        prefs.BrowseClicked(4);
        dialogs.colourAnswers.push_back(QColor());
        prefs.BrowseClicked(1);
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPointSize(26);
        dialogs.fontAnswers.push_back(big);
        prefs.BrowseClicked(0);
        EXPECT_EQ(prefs.SizeText(), QStringLiteral("20"));
        prefs.SetSizeText(QStringLiteral("11"));
        prefs.OkClicked();
    }
    EXPECT_EQ(Theme->PlaylistBorderColor(), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(list().SelectedColor(), 1 + 256 * 2 + 65536 * 3) << "the border colour fills selected rows";
    EXPECT_EQ(Theme->PlaylistForeColor(), Rgb(167, 180, 194)) << "a cancelled colour dialog changes nothing";
    EXPECT_EQ(Theme->PlaylistFontSize(), 11);
    EXPECT_EQ(list().FontSize(), 11);
    {
        plPrefs prefs(&window());
        prefs.SetSizeText(QString());
        prefs.OkClicked();
    }
    EXPECT_EQ(Theme->PlaylistFontSize(), 0);
    EXPECT_EQ(list().FontSize(), 8);
}

} // namespace
} // namespace canterel
