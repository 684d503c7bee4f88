/*
 * Tests the song info window, which edits the ID3v1 and ID3v2 tags of an MP3 file, mostly by
 * following a file through a whole edit. A test copies a media file into a temporary folder or
 * builds one from bytes, opens the window on it, changes fields, clicks the save button and reads
 * the file back with a separate MP3Class. Byte comparisons show that audio and foreign data
 * survive, and recorded message boxes show whether a save was refused. CurrentFile and the Player
 * form are shared with the rest of the program; CurrentFile decides whether a save also changes
 * the player's labels. InfoRowText is tested on its own as a plain function.
 */
#include "dialogs/frmInfo.h"

#include "ui/Forms.h"
#include "ui/RecordingDialogs.h"
#include "dialogs/InfoRowText.h"
#include "engine/MP3Class.h"
#include "engine/MP3ClassFixtures.h"
#include "engine/PlaybackState.h"
#include "platform/tags/Id3v2Tag.h"
#include "player/Player.h"
#include "support/TestData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace canterel {
namespace {

using test::readFile;
using test::writeFile;
namespace tags = platform::tags;

// The window is built on the one `tag` member, which open() fills again for each window. Results
// are therefore checked through reread() and not through this object.
class FrmInfoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    ScopedDialogs scoped{dialogs};
    MP3Class tag;

    // Runs before the members are destroyed. A test that stops early may leave the folder
    // read-only, and QTemporaryDir could not delete its contents then.
    void TearDown() override {
        CurrentFile.clear();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A writable copy of a shared test file; empty when the media is absent.
    QString copyOf(const QString& name) {
        const QString source = test::testData(QStringLiteral("mp3/") + name);
        if (source.isEmpty()) return {};
        const QString path = dir.filePath(name);
        // QFile::copy does not overwrite an existing file.
        QFile::remove(path);
        QFile::copy(source, path);
        // The copy takes over the permissions of its source, which may be read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The index is the row number that the window hands back with RowTextChanged; tests that do
    // not look at the row leave it at 0.
    std::unique_ptr<frmInfo> open(const QString& path, int index = 0) {
        tag.setFilename(path);
        tag.ReadFile();
        return std::make_unique<frmInfo>(tag, index);
    }

    // Uses a new MP3Class, so the result comes from the file on disk and not from what the window
    // still holds.
    static MP3Class reread(const QString& path) {
        MP3Class info;
        info.setFilename(path);
        info.ReadFile();
        info.ReadTag();
        return info;
    }

    // Button 0 saves. Further down, button 2 is undo, 3 copies the ID3v2 fields to ID3v1 and 4
    // copies them back.
    static void save(frmInfo& window) { window.IDBtn(0)->click(); }
};

TEST_F(FrmInfoTest, CombinedSongShowsBothTags) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto window = open(path);
    const MP3Class info = reread(path);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MPEG file info box + ID3 tag editor"));
    EXPECT_EQ(window->Filepath()->text(), path);
    EXPECT_TRUE(window->Check1()->isChecked());
    EXPECT_TRUE(window->Check2()->isChecked());
    EXPECT_EQ(window->ID1(0)->text(), "cosmic american");
    EXPECT_EQ(window->ID1(1)->text(), "Anais Mitchell");
    EXPECT_EQ(window->ID1(2)->text(), "Hymns for the Exiled");
    EXPECT_EQ(window->Track1()->text(), "3");
    EXPECT_EQ(window->Combo1()->currentIndex(), 0) << "genre 255 is no genre";
    EXPECT_EQ(window->ID2Text(0), info.Title2());
    EXPECT_FALSE(window->ID2Text(0).isEmpty());
    EXPECT_EQ(window->ID2Text(1), info.Artist2());
    EXPECT_TRUE(window->ID1(0)->isEnabled());
    EXPECT_TRUE(window->ID2(9)->isEnabled());
    // The ID3v1 list has one more row than the ID3v2 list because it starts with a blank one.
    // Rock, genre 17, is thus row 18 in Combo1 but row 17 in Combo2.
    EXPECT_EQ(window->Combo1()->count(), 127);
    EXPECT_EQ(window->Combo2()->count(), 126);
    EXPECT_EQ(window->Combo1()->itemText(0), "");
    EXPECT_EQ(window->Combo1()->itemText(18), "Rock");
    EXPECT_EQ(window->Combo2()->itemText(17), "Rock");
}

TEST_F(FrmInfoTest, SongWithoutTagsOpensDisabledAndTickingEnablesAllTwelve) {
    const QString path = copyOf("no-tags.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto window = open(path);
    EXPECT_FALSE(window->Check1()->isChecked());
    EXPECT_FALSE(window->Check2()->isChecked());
    EXPECT_FALSE(window->ID1(0)->isEnabled());
    EXPECT_FALSE(window->Combo2()->isEnabled());
    // Ticking one group must enable its ten texts, the track and the genre, and leave the ID3v1
    // group disabled.
    window->Check2()->click();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(window->ID2(i)->isEnabled()) << i;
    EXPECT_TRUE(window->Track2()->isEnabled());
    EXPECT_TRUE(window->Combo2()->isEnabled());
    EXPECT_FALSE(window->ID1(0)->isEnabled());
}

TEST_F(FrmInfoTest, TitleAloneWritesNoGenre) {
    const QString path = copyOf("no-tags.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    {
        const auto window = open(path);
        EXPECT_EQ(window->Combo2()->currentText(), "");
        window->Check2()->click();
        window->SetID2Text(0, "Only a title");
        save(*window);
    }
    const MP3Class saved = reread(path);
    EXPECT_EQ(saved.Title2(), "Only a title");
    EXPECT_EQ(saved.Genre2(), "");
    EXPECT_FALSE(saved.ID3v1Exist());
    // Opened a second time to see that the missing genre is not shown as the first entry of the
    // list.
    const auto again = open(path);
    EXPECT_EQ(again->Combo2()->currentText(), "") << "an empty genre stays empty";
}

TEST_F(FrmInfoTest, TextsAreCutToTheTagLimits) {
    const QString path = copyOf("no-tags.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto window = open(path);
    const QString longText(40, QLatin1Char('x'));
    // The ID3v1 group is still unticked here; the limits hold for text set by code in disabled
    // fields too.
    for (int i = 0; i < 5; ++i) window->ID1(i)->setText(longText);
    window->Track1()->setText("12345");
    EXPECT_EQ(window->ID1(0)->text().size(), 30);
    EXPECT_EQ(window->ID1(3)->text().size(), 30);
    EXPECT_EQ(window->ID1(4)->text().size(), 29);
    EXPECT_EQ(window->Track1()->text(), "123");
    // The ID3v2 title has no such limit and keeps all 40 characters.
    window->SetID2Text(0, longText);
    EXPECT_EQ(window->ID2Text(0), longText);
}

TEST_F(FrmInfoTest, ListGenreIsSavedCodedAndShownByName) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    {
        const auto window = open(path);
        window->Combo2()->setCurrentText("Rock");
        save(*window);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_EQ(dialogs.messageCount(), 0);
    }
    // A text that equals a list entry is stored with its row number in front, and the window
    // strips that code again when it shows the genre.
    EXPECT_EQ(reread(path).Genre2(), "(17)Rock");
    {
        const auto window = open(path);
        EXPECT_EQ(window->Combo2()->currentText(), "Rock");
        // The comparison is case-sensitive, so this matches no entry and is stored as typed,
        // without a code.
        window->Combo2()->setCurrentText("rock");
        save(*window);
    }
    EXPECT_EQ(reread(path).Genre2(), "rock") << "a typed text is no list entry";
    {
        const auto window = open(path);
        // Stored as it is, but the code names no list entry, so the window shows an empty genre
        // when the file is opened again.
        window->Combo2()->setCurrentText("(999)");
        save(*window);
    }
    EXPECT_EQ(reread(path).Genre2(), "(999)");
    EXPECT_EQ(open(path)->Combo2()->currentText(), "");
}

TEST_F(FrmInfoTest, UntickingId3v1RemovesItsTagAndNothingElse) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const QByteArray before = readFile(path);
    const MP3Class old = reread(path);
    const auto window = open(path);
    window->Check1()->click();
    save(*window);
    EXPECT_EQ(window->ID1(0)->text(), "") << "the save empties an unticked group";
    const QByteArray after = readFile(path);
    const MP3Class info = reread(path);
    EXPECT_FALSE(info.ID3v1Exist());
    EXPECT_TRUE(info.ID3v2Exist());
    EXPECT_EQ(info.Title2(), old.Title2());
    EXPECT_EQ(info.Artist2(), old.Artist2());
    // An ID3v1 tag is the last 128 bytes of a file. Only the old bytes have one to cut off, since
    // the save removed it. The ID3v2 tag in front may change its size, so it is measured
    // separately before and after.
    const QByteArray oldAudio = before.sliced(tags::LeadingId3v2Size(before)).chopped(128);
    EXPECT_EQ(after.sliced(tags::LeadingId3v2Size(after)), oldAudio);
}

TEST_F(FrmInfoTest, ComposerOnlyId3v2TagIsRemoved) {
    tags::Id3v2Fields composerOnly;
    composerOnly.composer = "Someone";
    const QString path = writeFile(dir.filePath("composer.mp3"),
                                   test::id3v2Tag(dir, composerOnly) + test::mpegFrames(8));
    const auto window = open(path);
    EXPECT_TRUE(window->Check2()->isChecked());
    EXPECT_EQ(window->ID2Text(5), "Someone");
    // Nothing was edited and the ID3v2 box is still ticked, yet a composer alone does not keep the
    // tag: the save leaves just the eight audio frames.
    save(*window);
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_FALSE(reread(path).ID3v2Exist());
    EXPECT_EQ(readFile(path), test::mpegFrames(8));
}

TEST_F(FrmInfoTest, CopyToId3v1CutsTitleAndTrack) {
    const QString path = copyOf("no-tags.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto window = open(path);
    // With the ID3v2 group unticked the copy does nothing, not even tick the ID3v1 box.
    window->IDBtn(3)->click();
    EXPECT_FALSE(window->Check1()->isChecked()) << "only while the ID3v2 group is ticked";
    window->Check2()->click();
    const QString title(40, QLatin1Char('t'));
    window->SetID2Text(0, title);
    window->SetID2Text(1, "Artist");
    window->Track2()->setText("12/14");
    window->Combo2()->setCurrentText("Pop");
    // The copy ticks the ID3v1 group itself, cuts the 40-character title to 30 and keeps only the
    // part of 12/14 before the slash.
    window->IDBtn(3)->click();
    EXPECT_TRUE(window->Check1()->isChecked());
    EXPECT_EQ(window->ID1(0)->text(), title.left(30));
    EXPECT_EQ(window->ID1(1)->text(), "Artist");
    EXPECT_EQ(window->Track1()->text(), "12");
    EXPECT_EQ(window->Combo1()->currentText(), "Pop");
    window->Combo2()->setCurrentText("my own");
    window->IDBtn(3)->click();
    EXPECT_EQ(window->Combo1()->currentIndex(), 0) << "a typed genre leaves ID3v1 without one";

    window->ID1(2)->setText("Album");
    window->SetID2Text(7, "kept");
    // The other direction replaces the fields that both tags have. Track2 changes from 12/14 to
    // the shorter 12, while ID2(7) has no ID3v1 counterpart and keeps its text.
    window->IDBtn(4)->click();
    EXPECT_EQ(window->ID2Text(2), "Album");
    EXPECT_EQ(window->ID2Text(7), "kept");
    EXPECT_EQ(window->Track2()->text(), "12");

    // The track is copied as a number, so 007/9 loses its zeros and its total, and an empty text
    // becomes 0. Four digits are cut to the three that Track1 can hold.
    for (const auto& [typed, copied] : {std::pair{"1234", "123"}, {"007/9", "7"}, {"", "0"}}) {
        window->Track2()->setText(typed);
        window->IDBtn(3)->click();
        EXPECT_EQ(window->Track1()->text(), copied) << typed;
    }
}

TEST(InfoRowText, ArtistAndTitleFromTheTagsThatHoldThem) {
    struct Case {
        const char *artist1, *title1, *artist2, *title2, *row;
    };
    // Artist and title are chosen separately: the ID3v2 text wins if there is one, otherwise the
    // ID3v1 text is used. So artist X can be joined with the ID3v1 title Song. One part alone
    // stands without the dash, and the base name is used only if both are missing.
    const Case cases[] = {
        {"A", "T", "B", "U", "B - U"},
        {"", "", "B", "U", "B - U"},
        {"", "", "", "", "base"},
        {"A", "T", "", "", "A - T"},
        {"Jay-Z", "Song", "X", "", "X - Song"},
        {"", "", "Jay-Z", "Song", "Jay-Z - Song"},
        {"A", "", "", "", "A"},
        {"", "T", "", "", "T"},
        {"A", "", "", "U", "A - U"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoRowText(c.artist1, c.title1, c.artist2, c.title2, "base"), c.row)
            << c.artist1 << "|" << c.title1 << "|" << c.artist2 << "|" << c.title2;
}

TEST_F(FrmInfoTest, SaveSendsTheRowTextAndLabelsOnlyForTheOpenSong) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    // Known texts in the player, so that a label changed by the wrong save would be noticed.
    form<Player>().PutLabels("old title", "old artist");
    {
        const auto window = open(path, 7);
        std::vector<std::pair<int, QString>> row;
        QObject::connect(window.get(), &frmInfo::RowTextChanged,
                         [&row](int index, const QString& text) { row.emplace_back(index, text); });
        window->SetID2Text(0, "Song");
        window->SetID2Text(1, "Jay-Z");
        save(*window);
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].first, 7);
        EXPECT_EQ(row[0].second, "Jay-Z - Song");
    }
    EXPECT_EQ(form<Player>().TitleText(), "old title") << "not the open song";
    // From here on the edited file counts as the open song, so a save has to reach the player's
    // labels.
    CurrentFile = path;
    {
        const auto window = open(path);
        // With the ID3v2 title emptied, the label falls back to the ID3v1 title, cosmic american;
        // the artist Jay-Z is still there from the first save.
        window->SetID2Text(0, "");
        save(*window);
    }
    EXPECT_EQ(form<Player>().TitleText(), "cosmic american");
    EXPECT_EQ(form<Player>().ArtistText(), "Jay-Z");
}

TEST_F(FrmInfoTest, SongTheUserMayNotWriteIsRefusedUntouched) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const QByteArray before = readFile(path);
    // In the second pass the file itself is writable and only its folder is not; the save must be
    // refused then as well, with a message that names the folder.
    for (const bool lockFolder : {false, true}) {
        SCOPED_TRACE(lockFolder ? "read-only folder" : "read-only file");
        if (lockFolder)
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        else
            QFile::setPermissions(path, QFile::ReadOwner);
        const auto window = open(path);
        window->SetID2Text(0, "Changed");
        window->ID1(0)->setText("Changed too");
        save(*window);
        ASSERT_EQ(dialogs.messageCount(), 1);
        EXPECT_EQ(dialogs.calls.back().title, "CTR: Save error");
        EXPECT_EQ(dialogs.calls.back().text,
                  "Can't write both ID3v1 and Id3v2 tag.\r\n" + path +
                      (lockFolder ? ": the folder is read-only" : ": the file is read-only"));
        EXPECT_EQ(dialogs.calls.back().icon, MessageIcon::Critical);
        EXPECT_NE(window->result(), QDialog::Accepted);
        EXPECT_EQ(readFile(path), before);
        // Listing with and without hidden files must give the same count, so a hidden temporary
        // file would show up as a difference.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).size(),
                  QDir(dir.path()).entryList(QDir::Files).size())
            << "no temporary file is left";
        // The next pass counts messages from zero and needs the file writable again, so that the
        // folder is the only obstacle.
        dialogs.calls.clear();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(FrmInfoTest, FailedSaveKeepsTheCodedGenreAndSavingAgainWritesIt) {
    const QString path = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const auto window = open(path);
    QFile::setPermissions(path, QFile::ReadOwner);
    window->Combo2()->setCurrentText("Rock");
    save(*window);
    EXPECT_EQ(dialogs.messageCount(), 1);
    // The failed save has already put the code into the field. The second save must write that
    // text as it stands and not add another code.
    EXPECT_EQ(window->Combo2()->currentText(), "(17)Rock");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    save(*window);
    // Still the one message from the first attempt, so the second save went through.
    EXPECT_EQ(dialogs.messageCount(), 1);
    EXPECT_EQ(reread(path).Genre2(), "(17)Rock");
}

TEST_F(FrmInfoTest, Lyrics3AndApeDataSurviveASave) {
    const QString path = copyOf("apev2-lyricsv2.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    const QByteArray before = readFile(path);
    const qsizetype ape = before.indexOf("APETAGEX");
    // Without the APE mark the slices below would start at a wrong place, so the test stops here.
    ASSERT_GT(ape, 0);
    const QByteArray trailing = before.sliced(ape).chopped(128); // APE and Lyrics3, up to ID3v1
    const QByteArray audio = before.sliced(tags::LeadingId3v2Size(before)).chopped(128);
    const auto window = open(path);
    window->SetID2Text(0, "New title");
    window->ID1(0)->setText("New v1 title");
    save(*window);
    EXPECT_EQ(dialogs.messageCount(), 0);
    const QByteArray after = readFile(path);
    EXPECT_TRUE(after.chopped(128).endsWith(trailing));
    // The new ID3v1 tag takes the last 128 bytes again, so both sides are cut the same way before
    // they are compared.
    EXPECT_EQ(after.sliced(tags::LeadingId3v2Size(after)).chopped(128), audio);
    EXPECT_EQ(reread(path).Title2(), "New title");
    EXPECT_EQ(reread(path).Title1(), "New v1 title");
}

TEST_F(FrmInfoTest, TrackZeroShowsEmptyAndUndoKeepsATypedTrack) {
    const QString path = copyOf("no-tags.mp3");
    CANTEREL_REQUIRE_TESTDATA(path);
    // A tag whose track is 0 is appended to a file without tags. Zero stands for no track and is
    // shown as an empty field.
    const QByteArray bytes = readFile(path) + test::id3v1Tag("T", "A", 17, 0);
    writeFile(path, bytes);
    const auto window = open(path);
    EXPECT_TRUE(window->Check1()->isChecked());
    EXPECT_EQ(window->Track1()->text(), "");
    window->Track1()->setText("5");
    window->ID1(0)->setText("typed");
    // Undo brings back the title T from the file, but a stored track of 0 does not overwrite the
    // number typed in.
    window->IDBtn(2)->click();
    EXPECT_EQ(window->Track1()->text(), "5");
    EXPECT_EQ(window->ID1(0)->text(), "T");
}

TEST_F(FrmInfoTest, BadInputGivesAMessageOrASaveNeverACrash) {
    const QString garbage = writeFile(
        dir.filePath("garbage.mp3"),
        QByteArrayLiteral("ID3\x03\x00\x00\x00\x00\x02\x00") + QByteArray(300, '\xC7') +
            test::mpegFrames(4));
    {
        const auto window = open(garbage);
        // Whether the damaged start counts as a tag is left open; the test only needs the group
        // enabled before it sets a title.
        if (!window->Check2()->isChecked()) window->Check2()->click();
        window->SetID2Text(0, QString(10240, QLatin1Char('L')));
        save(*window);
    }
    // Either the tag was written whole or the user was told.
    EXPECT_TRUE(reread(garbage).Title2().size() == 10240 || dialogs.messageCount() == 1)
        << dialogs.messageCount();
    dialogs.calls.clear();

    const QString gone = copyOf("id3v1v2-combined.mp3");
    CANTEREL_REQUIRE_TESTDATA(gone);
    const auto window = open(gone);
    // The file disappears while its window is open. The save must report that and must not create
    // a new file in its place.
    QFile::remove(gone);
    window->SetID2Text(0, "x");
    save(*window);
    EXPECT_EQ(dialogs.messageCount(), 1);
    EXPECT_FALSE(QFile::exists(gone));
    window->IDBtn(2)->click(); // undo on a file that is gone
    EXPECT_EQ(window->Filepath()->text(), gone);
}

} // namespace
} // namespace canterel
