// The program's end asked while work that lets the window's events run is under way (Add, a drop,
// the player's Open, a walk over the rows): the work goes on with the windows it holds, so the end
// runs once it has returned, and it stops at its next turn. Every way the host ends the program
// asks the same end; every row the host has is saved.
#include "ProgramEnvironment.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "editor/Editor.h"
#include "engine/SilentWav.h"
#include "engine/SongChoice.h"
#include "engine/clsVolume.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/PlayerShutdown.h"
#include "player/SessionEnd.h"
#include "player/SongList.h"
#include "player/SongOpenDialog.h"
#include "player/navButton.h"
#include "playlist/FlatList.h"
#include "playlist/UserList.h"
#include "settings/ThemeClass.h"
#include "support/TestData.h"
#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;

class EndDuringLoopsTest : public ::testing::Test {
protected:
    void SetUp() override { ListShown = ControlsShown = false; }
    void TearDown() override {
        if (isLoaded<Player>()) {
            form<Player>().CloseApp();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ResetEndAsked();
    }

    // The program's start with no saved list.
    void start() {
        QFile::remove(SavedPlaylistPath());
        ResetPlayerState();
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Save, FreshMixerTone());
        AppName = QStringLiteral("Canterel");
        VolumeMixer = std::make_unique<clsVolume>();
        LoadLanguage();
        ASSERT_TRUE(form<Player>().Load());
        form<Player>().FormShow();
    }

    // `count` silent WAV songs of 3 s.
    QStringList wavs(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << songs_.filePath(QStringLiteral("s%1.wav").arg(i));
            EXPECT_TRUE(test::WriteSilentWav(paths.back(), 3));
        }
        return paths;
    }
    // `count` names of one MP3 song: a drop takes no WAV.
    QStringList mp3s(int count) {
        const QString seed = songs_.filePath(QStringLiteral("seed.mp3"));
        EXPECT_TRUE(QFile::copy(test::testData(QStringLiteral("mp3/xing.mp3")), seed));
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << songs_.filePath(QStringLiteral("d%1.mp3").arg(i));
            EXPECT_EQ(::link(QFile::encodeName(seed).constData(),
                             QFile::encodeName(paths.back()).constData()),
                      0);
        }
        return paths;
    }

    static FlatList& playlist() { return form<UserList>().MMLISTA(); }
    static QByteArray savedList() {
        QFile file(SavedPlaylistPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_;
    RecordingDialogs dialogs_;
    ScopedDialogs scope_{dialogs_};
};

// The playlist's rows, each look-up held a moment until `until` holds: a walk over them lets events
// run before its last row, however quick the machine.
class HeldRows final : public SongList {
public:
    explicit HeldRows(const bool& until) : until_(until) {}
    int ListCount() const override { return rows().ListCount(); }
    QString ListPath(int index) const override {
        if (!until_) QThread::msleep(1);
        return rows().ListPath(index);
    }
    void SetCurrentPlaying(int index) override { rows().SetCurrentPlaying(index); }
    quint64 Edition() const override { return rows().Edition(); }

private:
    static SongList& rows() { return PlaylistSongList(); }
    const bool& until_;
};

struct EndWay {
    const char* name;
    std::function<void()> ask;
};

const EndWay EndWays[] = {
    {"the player's menu Exit", [] { form<MENUS>().mnuPlayer(26)->trigger(); }},
    {"the tray's Exit", [] { form<MENUS>().mnuTray(2)->trigger(); }},
    {"the close button",
     [] { emit form<Player>().findChild<navButton*>(QStringLiteral("bClose"))->Click(); }},
    {"the window manager's close", [] { form<Player>().close(); }},
};

// Asked from within each loop's first turn, the end runs once the loop has returned, which it
// does at its next turn: status as the close button's, every row the list holds saved (the rows
// an add had still to look up without a length).
TEST_F(EndDuringLoopsTest, AnEndAskedInALoopRunsOnceTheLoopHasReturned) {
    CANTEREL_REQUIRE_TESTDATA(test::testData(QStringLiteral("mp3/xing.mp3")));
    constexpr int Files = 30;
    const QStringList added = wavs(Files);
    const QStringList dropped = mp3s(Files);
    bool asked = false;
    const struct {
        const char* name;
        std::function<void()> run;
        bool stopsEarly; // the loop leaves files unadded
    } loops[] = {
        {"Add",
         [&] {
             dialogs_.fileAnswers = {added};
             form<UserList>().fnAddSong();
         },
         true},
        {"a drop", [&] { playlist().DropFiles(dropped); }, true},
        {"the player's Open",
         [&] {
             dialogs_.fileAnswers = {added};
             OpenSong();
         },
         true},
        {"a walk over rows whose songs are gone",
         [&] {
             std::vector<FlatListItem> rows;
             for (int row = 0; row < 2000; ++row)
                 rows.push_back({QStringLiteral("row %1").arg(row), QStringLiteral("00:30"),
                                 QStringLiteral("/gone/row%1.mp3").arg(row)});
             playlist().AddItems(std::move(rows));
             // The walk breathes only so often: held, it cannot end before its first breath.
             HeldRows held(asked);
             const ScopedSongList walked(held);
             form<Player>().DALEJ();
         },
         false},
    };
    for (const auto& loop : loops) {
        for (const EndWay& way : EndWays) {
            SCOPED_TRACE(std::string(loop.name) + ", " + way.name);
            ASSERT_NO_FATAL_FAILURE(start());
            asked = false;
            // The ask dies with the case: one the loop never took reaches no later case.
            const QObject inCase;
            QTimer::singleShot(0, &inCase, [&] {
                asked = true;
                way.ask();
                // A menu's Exit is taken from the event loop once its handler has returned: here,
                // while the loop still runs, whether or not its work lets events run again.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            });
            loop.run();
            ASSERT_TRUE(asked) << "the loop let no events run";
            ASSERT_TRUE(isLoaded<Player>()) << "the end ran inside the loop";
            EXPECT_FALSE(AppClosing);
            EXPECT_TRUE(EndAsked());
            const int rows = playlist().ListCount();
            EXPECT_GT(rows, 0);
            if (loop.stopsEarly) {
                EXPECT_LT(rows, Files) << "the loop went on";
            }
            ASSERT_TRUE(QTest::qWaitFor([] { return !isLoaded<Player>(); }, 10000))
                << "the end never ran";
            EXPECT_FALSE(Theme);
            EXPECT_EQ(savedList().count("#EXTINF:"), rows) << savedList().left(300).constData();
        }
    }
}

// An Add cut by the end in the middle of its lookups: every row is saved, those whose songs were
// still to be looked up without a length, which the next start reads back and looks up.
TEST_F(EndDuringLoopsTest, RowsAnAddHadStillToLookUpAreSavedWithoutALength) {
    constexpr int Files = 12;
    const QStringList added = wavs(Files);
    ASSERT_NO_FATAL_FAILURE(start());
    QTimer whenHalfLookedUp;
    QObject::connect(&whenHalfLookedUp, &QTimer::timeout, [&] {
        if (playlist().ListCount() < Files || playlist().ListTime(Files / 2 - 1).isEmpty()) return;
        whenHalfLookedUp.stop();
        form<MENUS>().mnuPlayer(26)->trigger();
    });
    whenHalfLookedUp.start(0);
    form<UserList>().AddFiles(added);
    ASSERT_TRUE(isLoaded<Player>());
    ASSERT_EQ(playlist().ListCount(), Files);
    int lookedUp = 0;
    for (int row = 0; row < Files; ++row)
        lookedUp += playlist().ToLookUp(row) ? 0 : 1;
    EXPECT_GE(lookedUp, Files / 2);
    EXPECT_LT(lookedUp, Files) << "the lookups went on";
    ASSERT_TRUE(QTest::qWaitFor([] { return !isLoaded<Player>(); }, 10000));
    const QByteArray saved = savedList();
    EXPECT_EQ(saved.count("#EXTINF:"), Files) << saved.constData();
    EXPECT_EQ(saved.count("#EXTINF:-1,"), Files - lookedUp) << saved.constData();
    EXPECT_EQ(saved.count("#EXTINF:3,"), lookedUp) << saved.constData();

    // Read back at the next start, each row has its song's length.
    ResetEndAsked();
    ResetPlayerState();
    Theme = std::make_unique<ThemeClass>(ThemeRelease::Save, FreshMixerTone());
    VolumeMixer = std::make_unique<clsVolume>();
    LoadLanguage();
    ASSERT_TRUE(form<Player>().Load());
    form<Player>().FormShow();
    ASSERT_TRUE(QTest::qWaitFor([] { return !form<UserList>().ReadingList(); }, 60000));
    ASSERT_EQ(playlist().ListCount(), Files);
    for (int row = 0; row < Files; ++row)
        EXPECT_EQ(playlist().ListTime(row), QStringLiteral("00:03")) << row;
}

// With the editor's work unsaved, the end asked during an add asks first: No lets the add go on
// to its end and the program stays; Yes stops it and ends.
TEST_F(EndDuringLoopsTest, AnEndDuringAnAddAsksAboutTheEditorsWorkFirst) {
    constexpr int Files = 10;
    const QStringList added = wavs(Files);
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
        ASSERT_NO_FATAL_FAILURE(start());
        ShowEditor();
        form<Editor>().SetLyricsText(QStringLiteral("one line\r\n"));
        form<Editor>().SplitTextToLyrics();
        dialogs_.messageAnswers = {answer};
        const QObject inCase;
        QTimer::singleShot(0, &inCase, [] { form<Player>().close(); });
        form<UserList>().AddFiles(added);
        ASSERT_TRUE(isLoaded<Player>());
        if (answer == MessageAnswer::No) {
            EXPECT_FALSE(EndAsked());
            EXPECT_EQ(playlist().ListCount(), Files);
            EXPECT_EQ(playlist().NextToLookUp(0), -1) << "the add went on to its end";
            QCoreApplication::processEvents();
            EXPECT_TRUE(isLoaded<Player>());
            EXPECT_TRUE(isLoaded<Editor>());
            dialogs_.messageAnswers = {MessageAnswer::Yes};
            form<Player>().CloseApp();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_TRUE(EndAsked());
            EXPECT_LT(playlist().ListCount(), Files);
            ASSERT_TRUE(QTest::qWaitFor([] { return !isLoaded<Player>(); }, 10000));
        }
        EXPECT_FALSE(isLoaded<Player>());
    }
}

} // namespace
} // namespace canterel
