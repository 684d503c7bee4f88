// The running instance in this process: the player's load and show, a second start of the real
// program handing files over, and the orderly end with its settings.
#include "ProgramEnvironment.h"
#include "controls/MidiEq.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "display/CDG.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/PositionClock.h"
#include "engine/clsVolume.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/EndSignals.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/PlayerShutdown.h"
#include "player/SessionEnd.h"
#include "player/TrayIcon.h"
#include "playlist/FlatList.h"
#include "playlist/UserList.h"
#include "settings/ThemeClass.h"
#include "support/ForeignName.h"
#include "support/SpecialFiles.h"
#include "support/TestData.h"
#include "ui/Forms.h"
#include "ui/QtDialogs.h"
#include "ui/RecordingDialogs.h"
#include "ui/WindowShapes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace canterel {
namespace {

using namespace std::chrono_literals;

class PlayerLifeTest : public ::testing::Test {
protected:
    void SetUp() override { ListShown = ControlsShown = false; }
    void TearDown() override {
        if (isLoaded<Player>()) close();
    }

    // What the program's start does before and with the player window.
    void start() {
        ResetPlayerState(); // as in a program that starts
        Theme = std::make_unique<ThemeClass>(ThemeRelease::Save, FreshMixerTone());
        AppName = QStringLiteral("Canterel");
        VolumeMixer = std::make_unique<clsVolume>();
        LoadLanguage();
        ASSERT_TRUE(form<Player>().Load());
        form<Player>().FormShow();
        // The saved list is read aside; the start is over once its rows are in.
        const QDeadlineTimer deadline(60s);
        while (form<UserList>().ReadingList() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(form<UserList>().ReadingList()) << "the saved list was never read";
    }
    void close() {
        form<Player>().CloseApp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(isLoaded<Player>());
        EXPECT_FALSE(Theme);
    }

    // Starts the real program with `path` and serves this process until it has ended.
    int handOver(const QString& path) {
        QProcess second;
        return test::RunProgram(second, {path}, 60s, temporary_.path()).value_or(-1);
    }

    QString song(const QString& media, const QString& name) {
        const QString path = songs_.filePath(name);
        QFile::copy(test::testData(media), path);
        return path;
    }

    static FlatList& playlist() { return form<UserList>().MMLISTA(); }

    test::ProgramEnvironment environment_;
    QTemporaryDir songs_, temporary_;
    RecordingDialogs dialogs_;
    ScopedDialogs scope_{dialogs_};
};

TEST_F(PlayerLifeTest, ShowsTheSkinnedPlayer) {
    start();
    const Player& player = form<Player>();
    EXPECT_TRUE(player.isVisible());
    EXPECT_EQ(player.size(), LoadResPicture(101, QStringLiteral("SKIN")).size());
    EXPECT_EQ(player.mask(), LoadRegionFromResource(109));
    EXPECT_TRUE(player.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(player.LampState(2), 1);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// The controls window is made when it is first shown, at the start only when it was left shown.
TEST_F(PlayerLifeTest, TheControlsWindowIsMadeWhenFirstShown) {
    for (const bool shown : {false, true}) {
        ControlsShown = shown;
        start();
        EXPECT_EQ(isLoaded<MidiEq>(), shown) << shown;
        if (!shown) form<Player>().SwitchControls();
        ASSERT_TRUE(isLoaded<MidiEq>()) << shown;
        EXPECT_TRUE(form<MidiEq>().isVisible()) << shown;
        close();
    }
}

// The karaoke window is made at every start; the CD+G window only by the first CD+G song (or
// full screen, which places both windows), and going to the tray before it makes none.
TEST_F(PlayerLifeTest, TheCdgWindowIsMadeByTheFirstCdgSong) {
    const QString graphics = test::testData(QStringLiteral("cdg/Weatherly - Danny Boy.cdg"));
    CANTEREL_REQUIRE_TESTDATA(graphics);
    start();
    EXPECT_TRUE(isLoaded<Lyric>());
    EXPECT_FALSE(isLoaded<CDG>());
    HideToTray();
    RestoreFromTray(false);
    EXPECT_FALSE(isLoaded<CDG>());

    const QString path = song(QStringLiteral("cdg/Weatherly - Danny Boy.mp3"), QStringLiteral("song.mp3"));
    ASSERT_TRUE(QFile::copy(graphics, songs_.filePath(QStringLiteral("song.cdg"))));
    ASSERT_TRUE(OpenName(path, false));
    ASSERT_TRUE(isLoaded<CDG>());
    EXPECT_TRUE(form<CDG>().isVisible());
    EXPECT_FALSE(form<Lyric>().isVisible());
    EXPECT_TRUE(CdgMode);
}

TEST_F(PlayerLifeTest, ASecondStartsFileBecomesTheOnlyEntryAndPlays) {
    const QString first = test::testData(QStringLiteral("mp3/empty_10sec.mp3"));
    CANTEREL_REQUIRE_TESTDATA(first);
    start();
    const QString a = song(QStringLiteral("mp3/empty_10sec.mp3"), QStringLiteral("a song.mp3"));
    const QString b = song(QStringLiteral("mp3/xing.mp3"), QStringLiteral("b.mp3"));
    const QString c = song(QStringLiteral("mp3/xing.mp3"), QStringLiteral("c.mp3"));
    QFile lyrics(songs_.filePath(QStringLiteral("c.lrs")));
    ASSERT_TRUE(lyrics.open(QIODevice::WriteOnly));
    lyrics.close();
    const struct { QString given, played; } cases[] = {{a, a}, {b, b}, {lyrics.fileName(), c}};
    for (const auto& h : cases) {
        ASSERT_EQ(handOver(h.given), 0) << h.given.toStdString();
        ASSERT_EQ(playlist().ListCount(), 1) << h.given.toStdString();
        EXPECT_EQ(playlist().ListPath(0), h.played);
        EXPECT_EQ(playlist().CurrentPlaying(), 0);
        EXPECT_EQ(CurrentIndex, 0);
        EXPECT_EQ(CurrentFile, h.played);
        EXPECT_EQ(PlayState, StatePlaying) << h.given.toStdString();
    }
    // It plays on: the position clock moves with the audio (a busy machine may take a while).
    const QDeadlineTimer playing(60s);
    while (CurrentPosition <= 0.1 && !playing.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(CurrentPosition, 0.1);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// A saved list holding a song there under a Latin-1 name (an old collection's "caf\xE9.mp3"): each
// start keeps its row and names it, as Load Playlist does, and each end writes the list back as
// it was.
TEST_F(PlayerLifeTest, TheSavedListKeepsASongNamedInLatin1FromEndToStart) {
    const QString media = test::testData(QStringLiteral("mp3/empty_10sec.mp3"));
    CANTEREL_REQUIRE_TESTDATA(media);
    const QString a = song(QStringLiteral("mp3/empty_10sec.mp3"), QStringLiteral("a song.mp3"));
    const test::CopyUnderName latin1(media, songs_.path(), "caf\xE9.mp3");
    ASSERT_FALSE(latin1.path().isEmpty());
    const QByteArray folder = QFile::encodeName(songs_.path());
    const QByteArray saved = "#EXTM3U\r\n#EXTINF:10,Caf\xC3\xA9\r\n" + folder + "/caf\xE9.mp3\r\n"
                             "#EXTINF:10,A song\r\n" + a.toUtf8() + "\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SavedPlaylistPath()).path()));
    QFile list(SavedPlaylistPath());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    ASSERT_EQ(list.write(saved), saved.size());
    list.close();
    for (const char* run : {"the first run", "the next run"}) {
        SCOPED_TRACE(run);
        dialogs_.calls.clear();
        start();
        ASSERT_EQ(playlist().ListCount(), 2);
        EXPECT_EQ(playlist().ListString(0), QStringLiteral("Café"));
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_TRUE(dialogs_.calls.back().text.contains(QStringLiteral("\"caf\\xE9.mp3\", is not UTF-8")))
            << dialogs_.calls.back().text.toStdString();
        close();
        EXPECT_EQ(dialogs_.messageCount(), 1) << "no row is left out at the end";
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_EQ(list.readAll(), saved);
        list.close();
    }
}

// A song whose path holds a line break, handed over by a second start, plays. No line of the
// saved list can hold its row as it is: the end leaves it out and names it, and the next start
// reads no row of a song that is not there.
TEST_F(PlayerLifeTest, ASongHandedOverWithALineBreakInItsPathIsNamedAtTheEndAndNotReadBackAsAnother) {
    CANTEREL_REQUIRE_TESTDATA(test::testData(QStringLiteral("mp3/empty_10sec.mp3")));
    start();
    const QString broken = song(QStringLiteral("mp3/empty_10sec.mp3"), QStringLiteral("new\nline.mp3"));
    ASSERT_EQ(handOver(broken), 0);
    ASSERT_EQ(playlist().ListCount(), 1);
    EXPECT_EQ(CurrentFile, broken);
    EXPECT_EQ(PlayState, StatePlaying);
    EXPECT_EQ(dialogs_.messageCount(), 0);
    close();
    ASSERT_EQ(dialogs_.messageCount(), 1);
    EXPECT_TRUE(dialogs_.calls.back().text.contains(QStringLiteral("cannot hold their text or path as it is")))
        << dialogs_.calls.back().text.toStdString();
    dialogs_.calls.clear();
    start();
    EXPECT_EQ(playlist().ListCount(), 0);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(PlayerLifeTest, AnEmptySettingsFolderGetsEverySettingAtExit) {
    start();
    close();
    const auto key = platform::OpenKey(Hive::CurrentUser, ProgramKey);
    ASSERT_TRUE(key);
    const ThemeClass defaults(ThemeRelease::Discard);
    for (const auto& [name, text] : defaults.StoredValues())
        EXPECT_TRUE(key->query(name)) << name.toStdString();
    const QStringList position = GetRegString(ProgramKey, PlayerPositionValue).split(',');
    ASSERT_EQ(position.size(), 6);
    EXPECT_EQ(position.mid(4), QStringList({"1", "0"}));
}

// The times the settings file is put in place (a write ends in a rename onto it) while `run` runs.
int SettingsWrites(const std::function<void()>& run) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return -1;
    ::inotify_add_watch(watch, QFile::encodeName(platform::RegistryFolder()).constData(),
                        IN_MOVED_TO | IN_CLOSE_WRITE);
    run();
    const QByteArray name = QFile::encodeName(QFileInfo(platform::HiveFilePath(Hive::CurrentUser)).fileName());
    int writes = 0;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && name == event->name) ++writes;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return writes;
}

// The end puts the places of its windows and the settings in the settings file at once: a file
// grown large is written once, not once for each window. So does the session's save at a
// log-out or at the X server's end.
TEST_F(PlayerLifeTest, TheEndWritesTheSettingsFileOnce) {
    start();
    form<UserList>().show();
    form<Lyric>().show();
    ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
    EXPECT_EQ(SettingsWrites([] { SaveSession(); }), 1);
    EXPECT_EQ(SettingsWrites([this] { close(); }), 1);
    EXPECT_FALSE(GetRegString(ProgramKey, PlayerPositionValue).isEmpty());
    EXPECT_FALSE(GetRegString(ProgramKey, UserListPositionValue).isEmpty());
    EXPECT_FALSE(GetRegString(ProgramKey, QStringLiteral("karaoke window position")).isEmpty());
}

// An end signal is known the moment it comes, before an event loop passes it on: the start's
// long work (a long saved list, many files named) stops at once, and the end follows as soon as
// the start returns.
TEST_F(PlayerLifeTest, AnEndSignalIsKnownBeforeAnyEventLoopTakesIt) {
    const platform::EndSignals watcher;
    start();
    ::raise(SIGTERM);
    EXPECT_TRUE(EndAsked());
    EndOnceUnwound();
    EXPECT_FALSE(isLoaded<Player>());
    EXPECT_FALSE(Theme);
    EXPECT_FALSE(GetRegString(ProgramKey, PlayerPositionValue).isEmpty());
}

TEST_F(PlayerLifeTest, ACorruptSettingsFileIsKeptAsideAndTheDefaultsUsed) {
    const QByteArray garbage("this is not a settings file\n\xff\xfe[[[");
    QDir().mkpath(platform::RegistryFolder());
    QFile file(platform::HiveFilePath(Hive::CurrentUser));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    start();
    EXPECT_TRUE(Theme->AutoPlay());
    QFile aside(platform::HiveFilePath(Hive::CurrentUser) + QStringLiteral(".bad"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    close();
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("auto play")), QStringLiteral("1"));
}

// What the end writes for the next start: the settings with the places of the windows, and the
// saved list.
void expectSessionWritten(const QString& row) {
    EXPECT_FALSE(GetRegString(ProgramKey, PlayerPositionValue).isEmpty());
    EXPECT_FALSE(GetRegString(ProgramKey, UserListPositionValue).isEmpty());
    EXPECT_FALSE(GetRegString(ProgramKey, QStringLiteral("karaoke window position")).isEmpty());
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("karaoke window")), QStringLiteral("1"));
    QFile saved(SavedPlaylistPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(row));
}

void forgetSession() {
    QFile::remove(platform::HiveFilePath(Hive::CurrentUser));
    QFile::remove(SavedPlaylistPath());
}

// A settings file the start did not read is told in one box over the player: why, and what
// became of it. One that cannot be read (a named pipe stands for any) is left as it is and the
// end writes no setting over it; one that holds no settings, or far too much to be settings, is
// moved aside and the end saves the settings anew.
TEST_F(PlayerLifeTest, ASettingsFileThatWasNotReadIsToldAndNeverWrittenOver) {
    const QString path = platform::HiveFilePath(Hive::CurrentUser);
    const QString aside = path + QStringLiteral(".bad");
    const auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const struct {
        const char* kind;
        std::function<void()> make;
        const char* why;
        bool movedAside;
    } refused[] = {
        {"a named pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "(is a named pipe, not a file)", false},
        {"no settings", [&] { ASSERT_TRUE(write("[Options]\r\nvolume=3\r\n")); },
         "(line 1: ", true},
        {"far larger than any settings", [&] {
             ASSERT_TRUE(write("REGEDIT4\n\n"));
             ASSERT_TRUE(QFile::resize(path, 16 * 1024 * 1024 + 1));
         }, "(it is too large)", true},
    };
    for (const auto& file : refused) {
        SCOPED_TRACE(file.kind);
        forgetSession();
        QFile::remove(aside);
        ASSERT_TRUE(QDir().mkpath(platform::RegistryFolder()));
        file.make();
        const QByteArray before = test::FileFingerprint(path);
        dialogs_.calls.clear();
        start();
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_EQ(dialogs_.calls.back().parent, &form<Player>());
        const QString told = dialogs_.calls.back().text;
        const QString kept = file.movedAside ? QStringLiteral("it was moved to ") + aside + '.'
                                             : QStringLiteral("it is left as it is, and no setting is written over it");
        EXPECT_TRUE(told.startsWith(QStringLiteral("The settings were not read.\n") + path + " cannot be read ") &&
                    told.contains(file.why) && told.contains(kept) &&
                    told.endsWith(QStringLiteral("\nThe program runs on its default settings.")))
            << told.toStdString();
        EXPECT_TRUE(Theme->AutoPlay());
        Theme->SetAutoPlay(false);
        close();
        if (file.movedAside) {
            EXPECT_EQ(test::FileFingerprint(aside), before);
            EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("auto play")), QStringLiteral("0"));
        } else {
            EXPECT_EQ(test::FileFingerprint(path), before);
        }
    }
    // Once the unread file is gone, nothing is told and the settings are written as ever.
    forgetSession();
    dialogs_.calls.clear();
    start();
    EXPECT_EQ(dialogs_.messageCount(), 0);
    Theme->SetAutoPlay(false);
    close();
    EXPECT_EQ(GetRegString(ProgramKey, QStringLiteral("auto play")), QStringLiteral("0"));
}

// A log-out, a shutdown or kill (SIGTERM), SIGINT and SIGHUP end the program as its close button
// does, also while a box of the start waits for an answer: the box closes, and the end runs once
// the box's caller has returned (the song open under a box goes on with what it holds). From the
// signal on nothing asks: a row the saved list cannot hold is told on the standard error.
TEST_F(PlayerLifeTest, AnEndSignalEndsTheProgramAsTheCloseButtonDoes) {
    const QString media = test::testData(QStringLiteral("mp3/empty_10sec.mp3"));
    CANTEREL_REQUIRE_TESTDATA(media);
    const QString track = song(QStringLiteral("mp3/empty_10sec.mp3"), QStringLiteral("a.mp3"));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        forgetSession();
        start();
        SessionDialogs session;
        const ScopedDialogs asked(session);
        playlist().Clear();
        playlist().AddItem(QStringLiteral("a"), QStringLiteral("00:10"), track);
        playlist().AddItem(QStringLiteral("no length"), QString(), track);
        platform::EndSignals watcher;
        QObject::connect(&watcher, &platform::EndSignals::endRequested, [] { EndOnSignal(); });

        QTimer::singleShot(50, [signal] { ::raise(signal); });
        {
            QMessageBox box(QMessageBox::Question, AppName, QStringLiteral("Waiting"),
                            QMessageBox::Ok, &form<Player>());
            box.exec();
        }
        EXPECT_TRUE(EndAsked());
        EXPECT_TRUE(isLoaded<Player>()) << "nothing ends inside the box";
        EXPECT_EQ(session.messageBox(nullptr, AppName, QStringLiteral("asked"),
                                     MessageIcon::Question, MessageButtons::YesNo),
                  MessageAnswer::Yes)
            << "answered at once";

        EndOnceUnwound();
        EXPECT_FALSE(isLoaded<Player>());
        EXPECT_FALSE(Theme);
        expectSessionWritten(track);
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

// A box opened once the program's loop runs (a song handed over that cannot be read, a message
// of the editor) is closed by the end signal, and its caller goes on with the program whole:
// nothing of the end runs under it. The end follows once the loop has returned.
TEST_F(PlayerLifeTest, AnEndSignalClosesABoxOfTheRunningProgramAndEndsAfterIt) {
    const QString damaged = songs_.filePath(QStringLiteral("damaged.mp3"));
    {
        QByteArray noise(30000, '\0');
        QRandomGenerator(66).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(noise), noise.size());
    }
    const struct {
        const char* box;
        std::function<void()> open;
    } boxes[] = {
        {"a handed-over song that cannot be read", [&damaged] { ChangeSong(damaged); }},
        {"the editor's message",
         [] {
             form<Editor>().show();
             form<Editor>().SaveCommand();
         }},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.box);
        forgetSession();
        start();
        SessionDialogs session;
        const ScopedDialogs asked(session);
        platform::EndSignals watcher;
        QObject::connect(&watcher, &platform::EndSignals::endRequested, [] { EndOnSignal(); });
        bool boxReturned = false, wholeAfterBox = false;
        QTimer::singleShot(0, [&] {
            box.open();
            boxReturned = true;
            wholeAfterBox = isLoaded<Player>() && !AppClosing && Theme != nullptr;
        });
        QTimer signalWhenShown;
        QObject::connect(&signalWhenShown, &QTimer::timeout, [&signalWhenShown] {
            if (!QApplication::activeModalWidget()) return;
            signalWhenShown.stop();
            ::raise(SIGTERM);
        });
        signalWhenShown.start(20);
        // The end comes in time, or the loop is left for it.
        bool late = false;
        QTimer lateEnd;
        lateEnd.setSingleShot(true);
        QObject::connect(&lateEnd, &QTimer::timeout, [&late] {
            late = true;
            QCoreApplication::exit(1);
        });
        lateEnd.start(60s);
        RunProgramLoop();
        EXPECT_FALSE(late) << "the end signal did not end the program's loop";
        EXPECT_TRUE(boxReturned);
        EXPECT_TRUE(wholeAfterBox) << "nothing of the end ran under the box";
        EndOnceUnwound();
        EXPECT_FALSE(isLoaded<Player>());
        EXPECT_FALSE(Theme);
        EXPECT_FALSE(GetRegString(ProgramKey, PlayerPositionValue).isEmpty());
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

// An end signal taken before a box's own loop begins (the box's caller chose to show it just
// before the signal came) still ends the box: it returns at once, without a click.
TEST_F(PlayerLifeTest, ABoxBegunAfterTheEndSignalWasTakenReturnsAtOnce) {
    start();
    platform::EndSignals watcher;
    QObject::connect(&watcher, &platform::EndSignals::endRequested, [] { EndOnSignal(); });
    ::raise(SIGINT);
    ASSERT_TRUE(EndAsked());
    QCoreApplication::processEvents();
    bool waited = false;
    QTimer unstick;
    QObject::connect(&unstick, &QTimer::timeout, [&waited] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            waited = true;
            box->close();
        }
    });
    unstick.start(10s);
    QtDialogs shown;
    shown.messageBox(&form<Player>(), AppName, QStringLiteral("shown before the signal"),
                     MessageIcon::Exclamation, MessageButtons::Ok);
    EXPECT_FALSE(waited) << "the box waited for a click after the end signal";
    EndOnceUnwound();
    EXPECT_FALSE(isLoaded<Player>());
}

// The program's end with the editor open: rows or text changed and not saved are asked for
// first, whether the end comes from the close button, the tray's Exit or the window manager's
// close, and No leaves every window open as it was; work as opened ends at once, and so does an
// end signal, which asks nothing.
TEST_F(PlayerLifeTest, TheEndAsksFirstForTheEditorsUnsavedWork) {
    const auto asked = [this] {
        int questions = 0;
        for (const auto& call : dialogs_.calls)
            questions += call.text == GetText(QStringLiteral("MsgNew")) &&
                         call.buttons == MessageButtons::YesNoDefaultNo;
        dialogs_.calls.clear();
        return questions;
    };
    start();
    ShowEditor();
    form<Editor>().SetLyricsText(QStringLiteral("one line\r\n"));
    form<Editor>().SplitTextToLyrics();
    dialogs_.fileAnswers.push_back({songs_.filePath(QStringLiteral("words.lrs"))});
    form<Editor>().SaveLyricsFile();
    ASSERT_TRUE(QFile::exists(songs_.filePath(QStringLiteral("words.lrs"))));
    close();
    EXPECT_EQ(asked(), 0) << "the rows were saved: nothing asked";

    const struct {
        const char* way;
        std::function<void()> end;
    } ways[] = {
        {"the close button", [] { form<Player>().CloseApp(); }},
        {"the window manager's close", [] { form<Player>().close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        start();
        ShowEditor();
        form<Editor>().SetLyricsText(QStringLiteral("one line\r\n"));
        form<Editor>().SplitTextToLyrics();
        dialogs_.messageAnswers = {MessageAnswer::No};
        way.end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked(), 1);
        ASSERT_TRUE(isLoaded<Player>()) << "No keeps the program";
        EXPECT_TRUE(form<Player>().isVisible());
        EXPECT_FALSE(AppClosing);
        EXPECT_TRUE(Theme);
        ASSERT_TRUE(isLoaded<Editor>());
        EXPECT_TRUE(form<Editor>().isVisible());
        EXPECT_EQ(form<Editor>().Rows().count(), 2);
        dialogs_.messageAnswers = {MessageAnswer::Yes};
        way.end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked(), 1);
        EXPECT_FALSE(isLoaded<Player>());
        EXPECT_FALSE(Theme);
    }

    start();
    ShowEditor();
    form<Editor>().AddNewLine();
    platform::EndSignals watcher;
    QObject::connect(&watcher, &platform::EndSignals::endRequested, [] { EndOnSignal(); });
    ::raise(SIGTERM);
    ASSERT_TRUE(EndAsked());
    EndOnceUnwound();
    EXPECT_EQ(asked(), 0) << "an end signal asks nothing";
    EXPECT_FALSE(isLoaded<Player>());
}

// Exit in the player's menu and in the tray's: the end unloads the menus, and the toolkit goes
// on with the chosen menu as its key returns, so the end runs once it has returned.
TEST_F(PlayerLifeTest, ExitFromAMenuEndsOnceTheMenusOwnKeyHasReturned) {
    const struct {
        const char* menu;
        QMenu* (MENUS::*popup)() const;
    } menus[] = {{"the player's menu", &MENUS::PlayerMenu}, {"the tray menu", &MENUS::TrayMenu}};
    for (const auto& [name, popup] : menus) {
        SCOPED_TRACE(name);
        start();
        const QPointer<QMenu> menu = (form<MENUS>().*popup)();
        menu->popup(form<Player>().mapToGlobal(QPoint(100, 60)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Exit is the last item.
        QTest::keyClick(menu, Qt::Key_Up);
        ASSERT_EQ(menu->activeAction(), menu->actions().constLast());
        QTest::keyPress(menu, Qt::Key_Return);
        ASSERT_TRUE(menu) << "the menu was deleted under its own key";
        QTest::keyRelease(menu, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([] { return !isLoaded<Player>(); }, 60000)) << "the end ran";
        EXPECT_FALSE(Theme);
        EXPECT_FALSE(GetRegString(ProgramKey, PlayerPositionValue).isEmpty());
    }
}

// A tray's menu can be chosen while a box of the program waits for its answer: Exit then ends
// nothing under the box, whose caller goes on with what it holds, and brings the box forward.
TEST_F(PlayerLifeTest, ExitFromTheTrayUnderABoxLeavesTheBoxItsAnswer) {
    start();
    bool wholeUnderBox = false;
    {
        QDialog box(&form<Player>());
        QTimer::singleShot(0, &box, [&] {
            form<MENUS>().mnuTray(2)->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            wholeUnderBox =
                isLoaded<Player>() && !AppClosing && Theme != nullptr && box.isVisible();
            box.reject();
        });
        box.exec();
    }
    EXPECT_TRUE(wholeUnderBox);
    form<MENUS>().mnuTray(2)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return !isLoaded<Player>(); }, 60000))
        << "Exit after the box ends the program";
}

// A session manager's save request writes what the end would, and the program goes on.
TEST_F(PlayerLifeTest, ASessionsSaveRequestSavesAndTheProgramGoesOn) {
    forgetSession();
    start();
    const QString track = songs_.filePath(QStringLiteral("b.mp3"));
    playlist().AddItem(QStringLiteral("b"), QStringLiteral("00:10"), track);
    SaveSession();
    expectSessionWritten(track);
    EXPECT_TRUE(isLoaded<Player>());
    EXPECT_TRUE(isLoaded<Lyric>());
    ASSERT_TRUE(Theme);
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(PlayerLifeTest, ThePlayerStandsWhereItWasLeft) {
    SetRegValue(ProgramKey, PlayerPositionValue, QStringLiteral("1200,900,5000,2000,0,1"));
    start();
    EXPECT_EQ(form<Player>().pos(), QPoint(80, 60));
    EXPECT_FALSE(ListShown);
    EXPECT_TRUE(ControlsShown);
    const QSize size = form<Player>().size();
    close();
    EXPECT_EQ(GetRegString(ProgramKey, PlayerPositionValue),
              QStringLiteral("1200,900,%1,%2,0,1").arg(size.width() * 15).arg(size.height() * 15));
}

} // namespace
} // namespace canterel
