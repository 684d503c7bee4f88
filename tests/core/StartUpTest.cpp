/*
 * Exercises what the player does as it starts: registering its file type, reading the command
 * line, choosing the interface font and putting its windows back. Settings travel through the
 * registry helpers as comma-separated text in twips, 15 to a pixel, and come back as window
 * geometry and the two globals ListShown and ControlsShown. The player is restored before the
 * playlist, because the playlist's place is worked out from the player's actual rectangle.
 * Expected places are computed from the primary screen, so they follow whatever screen the tests
 * run on.
 */
#include "player/StartUp.h"

#include "TemporaryFolderVariable.h"
#include "core/ErrorReport.h"
#include "core/FileType.h"
#include "core/Registry.h"
#include "core/SystemHelpers.h"
#include "platform/shell/DesktopFiles.h"
#include "player/PlayerPosition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Googletest builds a new fixture for each test, so each one starts with empty settings and data
// folders and cannot see what an earlier test registered or stored.
class StartUpTest : public ::testing::Test {
protected:
    // These are globals that outlive a test. AppName has to be set before RegisterFileType runs,
    // since the tests expect it as the name of the class key. Both flags start false so that a
    // true one afterwards must come from the code under test.
    void SetUp() override {
        AppName = QStringLiteral("Canterel");
        ListShown = ControlsShown = false;
    }
    // A file that cannot be opened reads as an empty string, so a missing file makes the
    // contains() checks fail instead of stopping the test.
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Creates the parent folders first, as the temporary data folders start out empty. ASSERT_TRUE
    // needs a function returning void, and on failure it leaves this helper, not the calling test.
    // The bytes reach the disk when the QFile is destroyed at the end.
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // With no name given, this reads the key's default value.
    QString classes(const QString& key, const QString& name = QString()) {
        return ReadHiveValue(Hive::ClassesRoot, key, name);
    }

    test::TemporaryFolderVariable config_{"CANTEREL_CONFIG_DIR"};
    test::TemporaryFolderVariable data_{"XDG_DATA_HOME"};
    // Pointing the system-wide data folders at an empty one hides whatever the machine has
    // installed, so a type already registered there cannot change the result.
    test::TemporaryFolderVariable systemData_{"XDG_DATA_DIRS"};
};

TEST_F(StartUpTest, RegistersTheLyricsTypeWithAQuotedOpenCommand) {
    RegisterFileType(QStringLiteral(".lrs"), QStringLiteral("Canterel file"));
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(classes(QStringLiteral(".lrs")), QStringLiteral("Canterel"));
    EXPECT_EQ(classes(QStringLiteral(".lrs"), QStringLiteral("Content Type")),
              QStringLiteral("Canterel file"));
    EXPECT_EQ(classes(QStringLiteral("Canterel\\DefaultIcon")), program + QStringLiteral(",0"));
    // Both the program and the %1 stand in quotes, so paths with spaces stay one argument each.
    EXPECT_EQ(classes(QStringLiteral("Canterel\\Shell\\Open\\Command")),
              QLatin1Char('"') + program + QStringLiteral("\" \"%1\""));
    EXPECT_TRUE(platform::OpenKey(Hive::ClassesRoot, QStringLiteral("Canterel\\Shell\\Open")));

    // The same registration also goes to the desktop as two files under the user's data folder: a
    // MIME package that ties *.lrs to a type, and a desktop entry that names the program for that
    // type.
    const QString mime = read(data_.filePath(QStringLiteral("mime/packages/canterel.xml")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"text/x-canterel-lyrics\">")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.lrs\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Canterel file</comment>")));
    const QString desktop = read(data_.filePath(QStringLiteral("applications/canterel.desktop")));
    // The line breaks in the searched text pin the whole line, so anything extra before or after
    // it would fail. Unlike %1 in the registry command, %f stays outside the quotes.
    EXPECT_TRUE(
        desktop.contains(QStringLiteral("\nExec=\"") + program + QStringLiteral("\" %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=text/x-canterel-lyrics;\n")));
}

// Three separate claims are planted beforehand: a content type in the registry, the user's own
// desktop file and a system-wide MIME package. The key's default value is left unset on purpose,
// which shows that a content type alone is enough to hold the registration back.
TEST_F(StartUpTest, AnExistingRegistrationIsLeftAlone) {
    WriteHiveValue(Hive::ClassesRoot, QStringLiteral(".lrs"), QStringLiteral("Content Type"),
                   QStringLiteral("Other program's file"));
    write(data_.filePath(QStringLiteral("applications/canterel.desktop")), "mine");
    write(systemData_.filePath(QStringLiteral("mime/packages/canterel.xml")), "system");
    RegisterFileType(QStringLiteral(".lrs"), QStringLiteral("Canterel file"));
    EXPECT_EQ(classes(QStringLiteral(".lrs"), QStringLiteral("Content Type")),
              QStringLiteral("Other program's file"));
    EXPECT_EQ(classes(QStringLiteral(".lrs")), QString());
    EXPECT_FALSE(platform::OpenKey(Hive::ClassesRoot, QStringLiteral("Canterel")));
    EXPECT_EQ(read(data_.filePath(QStringLiteral("applications/canterel.desktop"))),
              QStringLiteral("mine"));
    // The package found in the system folder is enough, so no second copy appears in the user's
    // folder.
    EXPECT_FALSE(QFile::exists(data_.filePath(QStringLiteral("mime/packages/canterel.xml"))));
}

TEST(DesktopExecArgument, QuotesAsTheDesktopEntryRulesAsk) {
    EXPECT_EQ(platform::DesktopExecArgument(QStringLiteral("/opt/my apps/canterel")),
              QStringLiteral("\"/opt/my apps/canterel\""));
    // Two layers of escaping add up here. A quote, dollar sign or backtick first gets one
    // backslash, and then every backslash is doubled, so $ ends up behind two of them. A backslash
    // in the path goes from one to two to four. A percent sign is doubled so that it is not read
    // as a field code such as %f.
    EXPECT_EQ(platform::DesktopExecArgument(QStringLiteral("/a\"b$c`d\\e%f")),
              QStringLiteral("\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\""));
}

// The lists hold no program name, just what follows it. Options and files may be mixed: a file
// after an unknown option is still collected, and of two unknown options the first is reported.
// After "--" everything is a file, even "-h", and a lone "-" is a file too.
TEST(CommandLineTest, EachArgumentIsOneFileAndOnlyHelpIsAnOption) {
    const struct {
        QStringList arguments;
        QStringList files;
        bool help;
        QString unknown;
    } cases[] = {
        {{}, {}, false, {}},
        {{"my song.mp3"}, {"my song.mp3"}, false, {}},
        {{"/songs/a b.mp3", "c.cdg", "d.lrs"}, {"/songs/a b.mp3", "c.cdg", "d.lrs"}, false, {}},
        {{"--help"}, {}, true, {}},
        {{"a.mp3", "-h"}, {"a.mp3"}, true, {}},
        {{"--verbose", "a.mp3", "-x"}, {"a.mp3"}, false, "--verbose"},
        {{"--", "-h", "--odd.mp3"}, {"-h", "--odd.mp3"}, false, {}},
        {{"-", "%1"}, {"-", "%1"}, false, {}},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.files, c.files) << label;
        EXPECT_EQ(line.help, c.help) << label;
        EXPECT_EQ(line.unknownOption, c.unknown) << label;
    }
    EXPECT_TRUE(CommandLineUsage().startsWith(QStringLiteral("Usage: canterel ")));
}

// The expected answer depends on the fonts of the machine, so the test repeats the order of
// preference. The last name is the fallback and comes back without being checked.
TEST(UiFont, IsTheFirstInstalledOfTheThree) {
    const QString font = ChooseUiFont();
    if (FontExists(QStringLiteral("Tahoma")))
        EXPECT_EQ(font, QStringLiteral("Tahoma"));
    else if (FontExists(QStringLiteral("Arial")))
        EXPECT_EQ(font, QStringLiteral("Arial"));
    else
        EXPECT_EQ(font, QStringLiteral("MS Sans Serif"));
}

// A name the machine lacks gives way to the desktop's font, not to whatever face matches it.
TEST(UiFont, GoesToEveryControlOfAWindow) {
    // QFontInfo gives the family actually in use, which may differ from the one the application
    // font asks for.
    const QString installed = QFontInfo(QGuiApplication::font()).family();
    for (const auto& [name, expected] : {std::pair{installed, installed},
                                         std::pair{QStringLiteral("No Such Font 987"), QGuiApplication::font().family()}}) {
        UiFontName = name;
        QWidget window;
        auto* label = new QLabel(&window);
        // A label inside a label shows that the font reaches deeper levels, not just the window's
        // direct children.
        auto* inner = new QLabel(label);
        ApplyFormFont(&window);
        EXPECT_EQ(label->font().family(), expected);
        EXPECT_EQ(inner->font().family(), expected);
    }
    // UiFontName is a global, so the name of the last round must not stay behind for later tests.
    UiFontName.clear();
}

// 1200 / 15 = 80 and 900 / 15 = 60 give the first place. The stored size, 5000 by 2000 twips, is
// ignored and the player keeps its 275 by 116 pixels. The third text ends after the list flag,
// which is accepted and leaves ControlsShown false. Its x of -100 also stays, since part of the
// player is still on the screen.
TEST_F(StartUpTest, PlayerPositionMovesThePlayerAndSetsTheWindowFlags) {
    const struct {
        const char* stored;
        QPoint at;
        bool list, controls;
    } cases[] = {
        {"1200,900,5000,2000,0,1", {80, 60}, false, true},
        {"1200,900,5000,2000,1,0", {80, 60}, true, false},
        {"-1500,30,5000,2000,1", {-100, 2}, true, false},
    };
    for (const auto& c : cases) {
        ListShown = ControlsShown = false;
        SetRegValue(ProgramKey, PlayerPositionValue, QString::fromLatin1(c.stored));
        QWidget player;
        player.resize(275, 116);
        RestorePlayerPosition(player);
        EXPECT_EQ(player.pos(), c.at) << c.stored;
        EXPECT_EQ(player.size(), QSize(275, 116)) << c.stored;
        EXPECT_EQ(ListShown, c.list) << c.stored;
        EXPECT_EQ(ControlsShown, c.controls) << c.stored;
    }
}

TEST_F(StartUpTest, AFirstStartCentresThePlayerShiftedRightAndTheListBelow) {
    QWidget player, list;
    player.resize(300, 120);
    RestorePlayerPosition(player);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The sum is done in twips and then divided back to pixels. 2820 / 15 = 188, so on a screen
    // 1920 wide the player stands at 810 + 188 = 998.
    EXPECT_EQ(player.x(), screen.left() + ((screen.width() - 300) * 15 / 2 + 2820) / 15);
    EXPECT_EQ(player.y(), screen.top() + (screen.height() - 120) / 2);
    EXPECT_TRUE(ListShown);
    EXPECT_FALSE(ControlsShown);
    RestoreListPosition(list, player);
    // With no stored place the playlist takes the player's width, a height of 200, and starts
    // right under the player's bottom edge.
    EXPECT_EQ(list.geometry(), QRect(player.x(), player.y() + 120, 300, 200));
}

// A player low on the screen leaves the playlist of a first start no room under it: the list
// stands as low as the work area lets it, not past the screen's bottom.
TEST_F(StartUpTest, AFirstStartKeepsTheListOnTheWorkArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget player, list;
    // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the edge itself.
    // The player's lower edge touches it, leaving no row free below.
    player.setGeometry(area.left() + 100, area.bottom() + 1 - 150, 353, 150);
    RestoreListPosition(list, player);
    EXPECT_EQ(list.geometry(), QRect(area.left() + 100, area.bottom() + 1 - 200, 353, 200));
}

// Places left on a larger screen come onto this one, the playlist still docked under the player.
TEST_F(StartUpTest, PlacesOutOfReachComeOntoTheScreenDocked) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // In pixels the player is stored at 1500,700 and 353 by 150, and the list at 1500,850 and 353
    // by 229. As 700 + 150 = 850, the list was docked under the player when these were saved.
    SetRegValue(ProgramKey, PlayerPositionValue, QStringLiteral("22500,10500,5295,2250,1,0"));
    SetRegValue(ProgramKey, UserListPositionValue, QStringLiteral("22500,12750,5295,3435"));
    QWidget player, list;
    player.resize(353, 150);
    RestorePlayerPosition(player);
    RestoreListPosition(list, player);
    EXPECT_TRUE(area.contains(player.geometry())) << player.x() << "," << player.y();
    EXPECT_EQ(list.geometry(), QRect(player.x(), player.y() + 150, 353, 229));
    EXPECT_EQ(list.geometry().bottomRight(), area.bottomRight()) << "moved as little as it takes";
}

// The karaoke window's saved place joins the start: within reach it stays, and the player and the
// playlist brought in keep clear of it, above it where it stands at the bottom of the screen.
TEST_F(StartUpTest, PlacesBroughtInKeepClearOfTheKaraokeWindow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The karaoke window covers the columns from 500 to 300 pixels left of the right edge. A
    // player 353 wide in the corner would overlap it by 53, so moving sideways to the edge is not
    // enough.
    const QRect karaoke(area.right() + 1 - 500, area.bottom() + 1 - 200, 200, 200);
    SetRegValue(ProgramKey, PlayerPositionValue, QStringLiteral("22500,10500,5295,2250,1,0"));
    SetRegValue(ProgramKey, UserListPositionValue, QStringLiteral("22500,12750,5295,3435"));
    SetRegValue(ProgramKey, QStringLiteral("karaoke window position"),
                QStringLiteral("%1,%2,3000,3000").arg(karaoke.x() * 15).arg(karaoke.y() * 15));
    QWidget player, list;
    player.resize(353, 150);
    RestorePlayerPosition(player);
    RestoreListPosition(list, player);
    // Player and playlist move as one block: 150 + 229 = 379, so the block's lower edge meets the
    // top of the karaoke window.
    EXPECT_EQ(player.pos(), QPoint(area.right() + 1 - 353, karaoke.top() - 379));
    EXPECT_EQ(list.geometry(), QRect(player.x(), player.y() + 150, 353, 229));
    EXPECT_FALSE(player.geometry().intersects(karaoke) || list.geometry().intersects(karaoke))
        << player.x() << "," << player.y();
    SetRegValue(ProgramKey, QStringLiteral("karaoke window position"), QString());
}

TEST_F(StartUpTest, APlayerPositionOfTheWrongFormIsAnError) {
    const struct {
        const char* stored;
        QPoint at;
    } cases[] = {
        {"1200,900,5000", {80, 60}}, // moved, flags missing
        {"left,900,5000,2000,1,1", {7, 7}},
        {"1200,,5000,2000,1,1", {7, 7}},
    };
    for (const auto& c : cases) {
        ListShown = ControlsShown = false;
        SetRegValue(ProgramKey, PlayerPositionValue, QString::fromLatin1(c.stored));
        QWidget player;
        player.move(7, 7);
        EXPECT_THROW(RestorePlayerPosition(player), NumberedError) << c.stored;
        EXPECT_EQ(player.pos(), c.at) << c.stored;
        EXPECT_FALSE(ListShown || ControlsShown) << c.stored;
    }
}

TEST_F(StartUpTest, ThePositionIsWrittenInTwipsWithTheWindowFlags) {
    QWidget player;
    player.setGeometry(-20, 40, 275, 116);
    ListShown = false;
    ControlsShown = true;
    // Each pixel value is multiplied by 15: -20 gives -300 and 275 gives 4125. The last two parts
    // are ListShown and ControlsShown, in that order.
    EXPECT_EQ(PlayerPositionText(player), QStringLiteral("-300,600,4125,1740,0,1"));
    QWidget list;
    SetRegValue(ProgramKey, UserListPositionValue, QStringLiteral("1500,3000,4500,3000"));
    RestoreListPosition(list, player);
    // A stored place within reach is used as it is, size included, even though it does not touch
    // the player.
    EXPECT_EQ(list.geometry(), QRect(100, 200, 300, 200));
}

} // namespace
} // namespace canterel
