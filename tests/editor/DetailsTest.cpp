/*
 * Drives the details dialog, the picture dialog it opens, the lyrics text page and the picture
 * preview, and checks what they leave in Graphs, Pictures, the dialog's rows and the song's file.
 * A form loads the shared globals when details() first creates it, so a test fills Graphs,
 * Pictures, Syllables and MidiMode before that call. Message boxes and file choosers go to
 * dialogs_, which records each call and takes its answers from a queue, so nothing blocks. Closed
 * forms go away through posted deferred deletes, which a test must deliver itself before it asks
 * isLoaded().
 */
#include "editor/Details.h"

#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "ui/RecordingDialogs.h"
#include "settings/ThemeClass.h"
#include "display/Effects.h"
#include "editor/FreeTextBox.h"
#include "editor/MediaSave.h"
#include "editor/PicEdit.h"
#include "editor/PicPreview.h"
#include "editor/PictureEffects.h"
#include "editor/Up_Down.h"
#include "engine/MP3ClassFixtures.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "lyrics/LyricsModel.h"
#include "player/EffectButton.h"
#include "player/Player.h"
#include "support/CaptionFit.h"
#include "support/ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// Adds a picture file and a short way to each of the two dialogs. details() returns the same
// dialog while it is loaded and creates a new one once it is gone, so a reference taken before a
// close must not be used after it.
class DetailsTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // rest would run on a fixture that is only half set up.
        if (HasFatalFailure()) return;
        ResetLyricsModel();
        picture_ = dir_.filePath(QStringLiteral("back.jpg"));
        // The preview test decodes this file and expects a window of exactly 40 by 30.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture_, "JPG"));
    }
    Details& details() { return form<Details>(); }

    // The picture dialog as the Add button or the Edit button opens it, without blocking.
    PicEdit* openPicture(const QString& request) {
        // PicEdit learns its row and mode from this global, not from an argument, so it must be
        // set before the constructor runs. The row in the request counts from one while Row()
        // counts from zero: "1&Edit" edits Row(0), and "0&Add" starts a new row.
        PictureEditRequest = request;
        return new PicEdit(details());
    }

    QString picture_;
};

// Minutes never roll over into hours: 605 seconds are 10 times 60 plus 5, "10:05", and 5999 are
// "99:59".
TEST_F(DetailsTest, TimeTextsBothWays) {
    const struct {
        qint32 seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {-5, "00:00"}, {9, "00:09"}, {60, "01:00"}, {605, "10:05"}, {999, "16:39"}, {5999, "99:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PictureSecondsToTime(c.seconds), QString::fromLatin1(c.text));
        // Negative seconds are held at "00:00", so -5 cannot be read back from its text. Only
        // values from zero up make the round trip.
        if (c.seconds >= 0) {
            EXPECT_EQ(PictureTimeToSeconds(QString::fromLatin1(c.text)), c.seconds);
        }
    }
    EXPECT_EQ(PictureTimeToSeconds(QStringLiteral("01:15")), 75);
    EXPECT_EQ(PictureTimeToSeconds(QString()), 0);
}

// The row is the number before the ampersand, and anything that is not a number gives 0. The mode
// is judged separately and by exact case: "x&Edit" still means editing, "3&edit" does not.
TEST_F(DetailsTest, RequestsParse) {
    const struct {
        const char* text;
        int row;
        bool editing;
    } cases[] = {{"3&Edit", 3, true}, {"3&edit", 3, false}, {"0&Add", 0, false}, {"x&Edit", 0, true}, {"", 0, false}};
    for (const auto& c : cases) {
        const PictureRequest r = ParsePictureRequest(QString::fromLatin1(c.text));
        EXPECT_EQ(r.RequestRow, c.row) << c.text;
        EXPECT_EQ(r.Editing(), c.editing) << c.text;
    }
}

TEST_F(DetailsTest, UnsetValuesLoadAsCentreOriginalSizeAndThePreferences) {
    // Set before details() creates the dialog, which takes its swatches from Graphs at that
    // moment. It is the one colour here that does not come from the preferences.
    Graphs.OutlineColor2 = 0x123456;
    Details& d = details();
    EXPECT_EQ(d.AlignmentValue(), 0);
    EXPECT_EQ(d.LayoutValue(), 0);
    EXPECT_EQ(d.SwatchColor(0), Theme->LyricsColor());
    EXPECT_EQ(d.SwatchColor(3), Theme->LyricsBackColor());
    EXPECT_EQ(d.SwatchColor(5), 0x123456);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Karaoke details"));
    d.SetSwatchColor(1, 0x0000FF);
    d.Accept();
    // Swatch 0 showed the preference's colour and was not changed. Accept writes the unset mark -1
    // instead of that colour, so the song does not pin a colour nobody chose. Swatch 1 differs
    // from its preference and is stored as it is.
    EXPECT_EQ(Graphs.ForeColor, -1); // equal to its preference
    EXPECT_EQ(Graphs.HighlightColor, 0x0000FF);
    EXPECT_EQ(Graphs.OutlineColor2, 0x123456);
    EXPECT_EQ(Graphs.Alignment, 0);
    EXPECT_EQ(Graphs.Layout, 0);
}

TEST_F(DetailsTest, WithoutASongOnlyGraphsChanges) {
    Pictures.Append(KaraokePicture{picture_, 5, QString(), QString(), 0});
    Details& d = details();
    d.xArtist()->setText(QStringLiteral("Artist\nwith a break"));
    d.RemovePicture(); // nothing selected
    d.SelectRow(0);
    d.RemovePicture();
    d.Accept();
    // A line break inside a field reaches Graphs as one space.
    EXPECT_EQ(Graphs.Artist, QStringLiteral("Artist with a break"));
    // MidiMode is not set in this test, and Accept then leaves Pictures alone: its one entry is
    // still there in spite of the removal. The next test sets MidiMode and ends with none.
    EXPECT_EQ(Pictures.UpperBound(), 1);
    EXPECT_EQ(EditPictures.UpperBound(), 0);
}

TEST_F(DetailsTest, WithASongPicturesFollowAndRemoveThenCancelListsThePictureAgain) {
    MidiMode = true;
    Pictures.Append(KaraokePicture{picture_, 75, QStringLiteral("Wipe Blinds"), QStringLiteral("Vertical"), 7});
    {
        // The block keeps this reference from being used after Cancel, when the dialog it names is
        // about to be destroyed.
        Details& d = details();
        ASSERT_EQ(d.RowCount(), 1);
        // The two structures order their last fields differently: KaraokePicture has the detail
        // before the speed, PictureRow the speed before the detail. The row also holds texts, so
        // 75 seconds become "01:15" and speed 7 becomes "7".
        EXPECT_EQ(d.Row(0), (PictureRow{picture_, QStringLiteral("01:15"), QStringLiteral("Wipe Blinds"),
                                        QStringLiteral("7"), QStringLiteral("Vertical")}));
        d.SelectRow(0);
        d.RemovePicture();
        d.CancelButton()->click();
    }
    // Outside a running event loop a deferred delete is not delivered by ordinary event
    // processing. It is sent by hand here, or the dialog would still count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Details>());
    // Cancel dropped the removal, so a new dialog lists the picture again. The same removal
    // followed by Accept then empties Pictures and the timeline as well.
    EXPECT_EQ(details().RowCount(), 1);
    details().SelectRow(0);
    details().RemovePicture();
    details().Accept();
    EXPECT_EQ(Pictures.UpperBound(), 0);
    EXPECT_TRUE(PictureTimeline.UpperBound() == 0);
}

TEST_F(DetailsTest, TheTextPageShowsTheLyricsLineByLine) {
    // The last field tells whether the syllable ends its line. "la " has false and so runs on into
    // "la", and every line, the last one too, is closed by a line break.
    Syllables.Append(Syllable{QString(), QStringLiteral("la "), 1, false});
    Syllables.Append(Syllable{QString(), QStringLiteral("la"), 2, true});
    Syllables.Append(Syllable{QString(), QStringLiteral("da"), 3, true});
    EXPECT_EQ(details().TX()->toPlainText(), QStringLiteral("la la\nda\n"));
}

// The text page of a line of millions of characters, or of many lines, is laid out in blocks of a
// few thousand characters: the dialog opens at once.
TEST_F(DetailsTest, TheTextPageOfALongLineOrManyLinesIsLaidOutInSmallBlocks) {
    Syllables.Append(Syllable{QString(), QString(2'000'000, u'a'), 1, true});
    for (int i = 0; i < 20000; ++i)
        Syllables.Append(Syllable{QString(), QStringLiteral("da"), 2, true});
    const QTextDocument& shown = *details().TX()->document();
    // The text has 2,000,000 letters and 20,000 lines of three characters, 2,060,000 in all, which
    // allows 1,030 blocks. One block for each short line would already make 20,000, so short lines
    // have to share blocks just as the long line has to be cut.
    EXPECT_LE(shown.blockCount(), 2'060'000 / 2000);
    int longest = 0;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length());
    EXPECT_LE(longest, 5000);
    // The blocks are a matter of layout only. freeText() must leave out the cuts inside the long
    // line and give back a real line break after every short one.
    EXPECT_EQ(details().TX()->freeText(),
              QString(2'000'000, u'a') + QStringLiteral("\n") + QStringLiteral("da\n").repeated(20000));
}

// The text page shows a long line and a line that begins with a word joiner as the lyrics have
// them: the page reads back the lyrics' own text, and a copy across a point where the page cuts
// the line holds no line break.
TEST_F(DetailsTest, TheTextPageCopiesALongLineAsItIs) {
    // The letters run through the alphabet over and over, so a copy that is off by one letter
    // differs from the expected text. A row of equal letters would hide that.
    QString letters;
    for (int i = 0; i < 10000; ++i)
        letters += QChar(u'a' + i % 26);
    Syllables.Append(Syllable{QString(), letters, 1, true});
    Syllables.Append(Syllable{QString(), QStringLiteral("\u2060three"), 2, true});
    FreeTextBox& page = *details().TX();
    const QString text = letters + QStringLiteral("\n\u2060three\n");
    EXPECT_EQ(page.freeText(), text);
    // The point of the text at a position of the page, which cuts the long line into parts of
    // 4,096 letters.
    const auto point = [](int position) { return position - position / 4097; };
    // The first two selections cross the cuts after letters 4,096 and 8,192. The third runs from
    // the start over both cuts and the real line break into the line with the word joiner.
    for (const auto& [from, to] : {std::pair{4090, 4106}, std::pair{8180, 8200}, std::pair{0, 10008}}) {
        QTextCursor cursor(page.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        page.setTextCursor(cursor);
        // Without this, a key press that copies nothing could pass on what the clipboard held
        // before.
        QApplication::clipboard()->clear();
        QTest::keyClick(&page, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text.mid(point(from), point(to) - point(from)))
            << from;
    }
    QApplication::clipboard()->clear();
}

TEST_F(DetailsTest, SaveWithoutASongKeepsTheDialogOpen) {
    details().SaveButton()->click();
    // Delivers any pending delete first, so that a dialog that had closed by mistake would be gone
    // by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(isLoaded<Details>());
}

// Work typed in the dialog outlives the song: Save with the song ended says so and keeps it,
// the same song opened again keeps it, and Save then writes it into the song.
TEST_F(DetailsTest, TypedWorkOutlivesTheSongAndIsSavedWhenItOpensAgain) {
    form<Player>(); // the windows' side of a song's opening
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(OpenName(path, false));
    Details& d = details();
    d.xArtist()->setText(QStringLiteral("The Artist"));
    d.xTitle()->setText(QStringLiteral("The Title"));
    d.SetAlignmentValue(1);
    StopSong(); // the song has ended
    d.SaveButton()->click();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, GetText(QStringLiteral("DetailsNoMedia")));
    ASSERT_TRUE(OpenName(path, false));
    // The question about typed work comes from the event loop after the opening, not from within
    // OpenName. Only once the events have run does the unchanged count show that nothing was
    // asked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.calls.size(), 1u) << "nothing asked for the same song";
    EXPECT_EQ(d.xArtist()->text(), QStringLiteral("The Artist"));
    EXPECT_EQ(d.xTitle()->text(), QStringLiteral("The Title"));
    EXPECT_EQ(d.AlignmentValue(), 1);
    d.SaveButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Details>());
    // Opening the song again reads Graphs from the file, so the values below prove what Save wrote
    // and not what the dialog left in memory.
    ASSERT_TRUE(OpenName(path, false));
    EXPECT_EQ(Graphs.Artist, QStringLiteral("The Artist"));
    EXPECT_EQ(Graphs.Title, QStringLiteral("The Title"));
    EXPECT_EQ(Graphs.Alignment, 1);
    EXPECT_EQ(dialogs_.calls.size(), 1u);
}

// Another song's opening asks, once it is over, before dropping typed work; kept work is saved
// into another song only when the user agrees, and a dialog without changes just follows.
TEST_F(DetailsTest, AnotherSongAsksBeforeTypedWorkIsDropped) {
    form<Player>(); // the windows' side of a song's opening
    const QString first = song(QStringLiteral("first.wav"));
    const QString second = song(QStringLiteral("second.wav"));
    const QByteArray secondBytes = test::readFile(second);
    ASSERT_TRUE(OpenName(first, false));
    Details& d = details();
    d.xTitle()->setText(QStringLiteral("For the first"));
    // Used up in order: No keeps the typed work when the second song opens, No refuses to save it
    // into that song, and Yes drops it when that song is opened once more.
    dialogs_.messageAnswers = {MessageAnswer::No, MessageAnswer::No, MessageAnswer::Yes};
    ASSERT_TRUE(OpenName(second, false));
    EXPECT_TRUE(dialogs_.calls.empty()) << "asked after the opening";
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs_.calls[0].text.contains(first) && dialogs_.calls[0].text.contains(second));
    EXPECT_EQ(d.xTitle()->text(), QStringLiteral("For the first"));
    d.SaveButton()->click(); // into the second song? No
    EXPECT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_EQ(test::readFile(second), secondBytes);
    EXPECT_TRUE(isLoaded<Details>());
    // After No the dialog still belongs to the first song. Opening the second again is therefore
    // another song to it, although that one is already open.
    ASSERT_TRUE(OpenName(second, false)); // asked again: Yes drops the work
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.calls.size(), 3u);
    EXPECT_EQ(d.xTitle()->text(), QString());
    EXPECT_EQ(d.SongFile(), second);
    ASSERT_TRUE(OpenName(first, false)); // nothing typed: the dialog follows without a word
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.calls.size(), 3u);
    EXPECT_EQ(d.SongFile(), first);
}

// Settings in the song's file are replaced by none only when the user agrees.
TEST_F(DetailsTest, EmptyFieldsReplaceTheSongsSettingsOnlyWhenAgreed) {
    form<Player>(); // the windows' side of a song's opening
    const QString path = song(QStringLiteral("song.wav"));
    ASSERT_TRUE(OpenName(path, false));
    // Puts a title into the file itself and opens the song again, so that the dialog loads
    // settings the file really has.
    Graphs.Title = QStringLiteral("Kept");
    ASSERT_TRUE(SaveGraphsBlock());
    const QByteArray saved = test::readFile(path);
    ASSERT_TRUE(OpenName(path, false));
    Details& d = details();
    EXPECT_EQ(d.xTitle()->text(), QStringLiteral("Kept"));
    d.xTitle()->clear();
    dialogs_.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    d.SaveButton()->click();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_TRUE(dialogs_.calls[0].text.contains(path));
    // No leaves the file as it was, byte for byte, and the dialog open, so Save can be pressed
    // again.
    EXPECT_EQ(test::readFile(path), saved);
    EXPECT_TRUE(isLoaded<Details>());
    d.SaveButton()->click();
    EXPECT_EQ(dialogs_.calls.size(), 2u);
    // After Yes the title's line is gone from the file, not left there with an empty value.
    EXPECT_FALSE(test::readFile(path).contains("#TITLE="));
}

TEST_F(DetailsTest, AnEditedRowWithWipeBlindsShowsTwoButtonsTheSecondPressed) {
    details().AppendRow({picture_, QStringLiteral("00:00"), QStringLiteral("Wipe Blinds"), QStringLiteral("25"),
                         QStringLiteral("Vertical")});
    PicEdit* edit = openPicture(QStringLiteral("1&Edit"));
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("Picture details")) << "the title bar pads itself";
    EXPECT_FALSE(details().isEnabled());
    EXPECT_EQ(edit->trName()->text(), QStringLiteral("Wipe Blinds"));
    // Positions are compared at 15 units to the pixel: the buttons stand at pixels (40, 32) and
    // (72, 32).
    EXPECT_EQ(edit->KR(1)->pos() * 15, QPoint(600, 480));
    EXPECT_EQ(edit->KR(2)->pos() * 15, QPoint(1080, 480));
    EXPECT_FALSE(edit->KR(1)->value());
    // The row's "Vertical" is the second of the two directions of Wipe Blinds, so that button
    // comes up pressed and the first does not.
    EXPECT_TRUE(edit->KR(2)->value());
    EXPECT_EQ(edit->KR(2)->Sign(), 3);
    EXPECT_TRUE(edit->KR(3)->isHidden());
    EXPECT_EQ(edit->UDF()->value(), 20); // "25" held at the top
    EXPECT_EQ(edit->PicTime()->value(), 0);
    edit->OK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(details().isEnabled());
    EXPECT_EQ(details().Row(0).Detail, QStringLiteral("Vertical"));
    // The speed is written back as the control held it. Opening a row with "25" and pressing OK
    // without a change is enough to turn it into "20".
    EXPECT_EQ(details().Row(0).Speed, QStringLiteral("20"));
}

TEST_F(DetailsTest, ADirectionTheEffectLacksIsNotAvailable) {
    details().AppendRow({picture_, QStringLiteral("00:05"), QStringLiteral("Wipe Bar"), QStringLiteral("0"),
                         QStringLiteral("Horizontal1")});
    PicEdit* edit = openPicture(QStringLiteral("1&Edit"));
    // Wipe Bar does not know "Horizontal1", so NoOp is shown in place of all four buttons. OK then
    // keeps the effect but writes an empty detail.
    EXPECT_FALSE(edit->NoOp()->isHidden());
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(edit->KR(i)->isHidden());
    EXPECT_EQ(edit->UDF()->value(), 5); // "0" leaves the default
    EXPECT_EQ(edit->PicTime()->value(), 5);
    edit->OKbutton();
    EXPECT_EQ(details().Row(0).Effect, QStringLiteral("Wipe Bar"));
    EXPECT_EQ(details().Row(0).Detail, QString());
}

TEST_F(DetailsTest, NoEffectAGroupAndClearEffectAllWriteNoEffect) {
    details().AppendRow({picture_, QStringLiteral("00:05"), QString(), QStringLiteral("0"), QString()});
    PicEdit* edit = openPicture(QStringLiteral("1&Edit"));
    EXPECT_EQ(edit->trName()->text(), QStringLiteral("None"));
    EXPECT_FALSE(edit->KR(1)->Enabled());
    EXPECT_FALSE(edit->UDF()->Model().Enabled);
    // Push is a group of the tree, not an effect. Choosing it empties the name, and OK writes the
    // row as one without an effect.
    edit->ClickNode(QStringLiteral("Push"));
    EXPECT_TRUE(edit->trName()->text().isEmpty());
    edit->OKbutton();
    EXPECT_EQ(details().Row(0), (PictureRow{picture_, QStringLiteral("00:05"), QString(), QStringLiteral("0"), QString()}));

    edit = openPicture(QStringLiteral("1&Edit"));
    // A real effect is chosen first so that ClearEffect has something to undo. The speed must fall
    // back to "0" along with the effect.
    edit->ClickNode(QStringLiteral("Slide Side"));
    edit->ClearEffect();
    edit->OKbutton();
    EXPECT_EQ(details().Row(0).Effect, QString());
    EXPECT_EQ(details().Row(0).Speed, QStringLiteral("0"));
}

TEST_F(DetailsTest, PictureChoosersNameEveryPictureOnce) {
    const QString filter = QStringLiteral("Picture files (*.bmp *.gif *.jpg *.jpeg *.png)");
    details().Browse(Details::PictureBrowse)->click();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    // The bar in front pins the start of the filter too, so an additional or repeated pattern on
    // either side would fail.
    EXPECT_TRUE(dialogs_.calls[0].text.endsWith(u'|' + filter)) << dialogs_.calls[0].text.toStdString();
    PicEdit* edit = openPicture(QStringLiteral("0&Add"));
    edit->Browse();
    ASSERT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_TRUE(dialogs_.calls[1].text.endsWith(u'|' + filter)) << dialogs_.calls[1].text.toStdString();
    edit->bCancel()->click();
}

TEST_F(DetailsTest, AddingAsksBeforeLeavingWithoutAFile) {
    PicEdit* edit = openPicture(QStringLiteral("0&Add"));
    // Cancel keeps the dialog open and adds no row. The empty path and the missing file each ask
    // once and so take one queued answer each.
    dialogs_.messageAnswers.push_back(MessageAnswer::Cancel);
    edit->OKbutton(); // empty path: asked, stays
    edit->PicPath()->setText(dir_.filePath(QStringLiteral("missing.jpg")));
    dialogs_.messageAnswers.push_back(MessageAnswer::Cancel);
    edit->OKbutton();
    // A path with a percent sign is turned down with a message of its own, the third call counted
    // below, and no answer is queued for it.
    edit->PicPath()->setText(QStringLiteral("/a%b.jpg"));
    edit->OKbutton(); // refused
    ASSERT_EQ(dialogs_.calls.size(), 3u);
    EXPECT_EQ(dialogs_.calls[0].title, QStringLiteral("Picture details"));
    EXPECT_EQ(details().RowCount(), 0);
    edit->PicPath()->setText(picture_);
    edit->PicTime()->setValue(59);
    // Stretch Zoom has no directions, so the new row gets an empty detail, with the untouched
    // speed of 5 and 59 seconds as "00:59".
    edit->ClickNode(QStringLiteral("Stretch Zoom"));
    EXPECT_FALSE(edit->NoOp()->isHidden());
    edit->OKbutton();
    ASSERT_EQ(details().RowCount(), 1);
    EXPECT_EQ(details().Row(0), (PictureRow{picture_, QStringLiteral("00:59"), QStringLiteral("Stretch Zoom"),
                                            QStringLiteral("5"), QString()}));
}

TEST_F(DetailsTest, PreviewsAlternateAndClosingMidAnimationIsSafe) {
    PicEdit* edit = openPicture(QStringLiteral("0&Add"));
    edit->ClickNode(QStringLiteral("Wipe Side"));
    // Each choice of an effect or a direction plays into the other of the two preview targets: B,
    // then A, then B again, even when the same effect is chosen twice.
    EXPECT_EQ(edit->PreviewTarget(), 'B');
    edit->ClickDirection(2);
    EXPECT_TRUE(edit->KR(2)->value());
    EXPECT_FALSE(edit->KR(1)->value());
    EXPECT_EQ(edit->PreviewTarget(), 'A');
    edit->ClickNode(QStringLiteral("Wipe Side"));
    EXPECT_EQ(edit->PreviewTarget(), 'B');
    EXPECT_TRUE(edit->EFF()->Runner().Running());
    // The animation is still running here. Delivering the delete and then the remaining events
    // gives a leftover step the chance to reach the destroyed dialog and show itself in this test.
    edit->bCancel()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(details().isEnabled());

    // OK while the preview runs writes the row and closes at once; the animation dies with it.
    edit = openPicture(QStringLiteral("0&Add"));
    edit->PicPath()->setText(picture_);
    edit->ClickNode(QStringLiteral("Custom Checkboard"));
    ASSERT_TRUE(edit->EFF()->Runner().Running());
    edit->OK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(details().isEnabled());
    ASSERT_EQ(details().RowCount(), 1);
    EXPECT_EQ(details().Row(0).Effect, QStringLiteral("Custom Checkboard"));
}

TEST_F(DetailsTest, PicturePreviewOpensAtTheTopLeftOrExplains) {
    EXPECT_FALSE(PreviewPicture(dir_.filePath(QStringLiteral("none.jpg")), nullptr));
    EXPECT_FALSE(PreviewPicture(dir_.path(), nullptr)); // a folder
    const QString bad = dir_.filePath(QStringLiteral("bad.jpg"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    EXPECT_FALSE(PreviewPicture(bad, nullptr));
    // A header that claims 20000 x 20000 pixels is refused before any decoding.
    const QString huge = dir_.filePath(QStringLiteral("huge.bmp"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    QDataStream header(&hugeFile);
    // BMP numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("BM", 2);
    // The two headers take 54 bytes, and the pixels start right after them. At 24 bits, 20000 by
    // 20000 pixels would need 1.2 billion bytes, but only 64 follow.
    header << quint32(54 + 64) << quint32(0) << quint32(54) << quint32(40) << qint32(20000) << qint32(20000)
           << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0)
           << quint32(0);
    hugeFile.write(QByteArray(64, '\x7f'));
    hugeFile.close();
    EXPECT_FALSE(PreviewPicture(huge, nullptr));
    EXPECT_FALSE(isLoaded<PicPreview>());
    // One message for each refusal: the missing file, the folder, the text posing as a picture and
    // the huge header.
    EXPECT_EQ(dialogs_.messageCount(), 4);
    ASSERT_TRUE(PreviewPicture(picture_, nullptr));
    EXPECT_EQ(form<PicPreview>().windowTitle(), picture_);
    EXPECT_EQ(form<PicPreview>().size(), QSize(40, 30));
}

TEST_F(DetailsTest, EveryEffectOfTheTreeHasItsDirections) {
    int effects = 0;
    for (const EffectGroup& group : EffectTree()) {
        // DirectionsOf gives no value for a name it does not know. Custom is the one group allowed
        // to have none; its effects must still have theirs.
        EXPECT_TRUE(DirectionsOf(group.name).has_value() || group.name == QLatin1String("Custom"));
        for (const EffectNode& effect : group.effects) {
            ++effects;
            EXPECT_TRUE(DirectionsOf(effect.key).has_value()) << effect.key.toStdString();
        }
    }
    // A fixed count, so an effect added to the tree or lost from it is noticed here and this
    // number has to change with it.
    EXPECT_EQ(effects, 23);
    EXPECT_EQ(DirectionsOf(QStringLiteral("Slide Cross"))->buttons[0].sign, 17);
    EXPECT_EQ(DirectionsOf(QStringLiteral("Wipe Box"))->buttons[0].sign, 18);
}

TEST_F(DetailsTest, EffectButtonTogglesOnEveryPressWhenEnabled) {
    EffectButton button;
    int clicks = 0;
    QObject::connect(&button, &EffectButton::Click, [&] { ++clicks; });
    const auto click = [&](Qt::MouseButton which) {
        // The events go straight to the button, which is never shown. A press carries its button
        // as held down, a release carries none.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), which, which, {});
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), which, {}, {});
        QApplication::sendEvent(&button, &press);
        QApplication::sendEvent(&button, &release);
    };
    click(Qt::LeftButton);
    EXPECT_TRUE(button.value());
    click(Qt::RightButton);
    EXPECT_FALSE(button.value());
    EXPECT_EQ(clicks, 2);
    button.SetSign(7);
    button.SetEnabled(false);
    // A disabled button ignores a new sign and keeps 7. It also takes no presses: neither the
    // value nor the click count moves.
    button.SetSign(3);
    EXPECT_EQ(button.Sign(), 7);
    click(Qt::LeftButton);
    EXPECT_FALSE(button.value());
    EXPECT_EQ(clicks, 2);
    // Setting the value from code emits no Click; only presses do.
    button.SetValue(true);
    EXPECT_EQ(clicks, 2);
}

// Every caption of both dialogs shows whole in each language, with whatever fonts the machine has.
TEST_F(DetailsTest, EveryCaptionFitsInEachLanguage) {
    const auto expectWhole = [](QWidget& window, const char* language) {
        window.show();
        // Lets the shown window settle its layout before the captions are measured.
        QCoreApplication::processEvents();
        test::ExpectCaptionsWhole(window, language);
    };
    for (const auto& [language, name] : {std::pair{UiLanguage::English, "en"}, std::pair{UiLanguage::Polish, "pl"},
                                         std::pair{UiLanguage::French, "fr"}}) {
        // Set before the dialogs are created. Unloading all forms at the end of each round makes
        // the next language start with new ones.
        LangText = BuiltInLanguageText(language);
        expectWhole(details(), name);
        PicEdit* edit = openPicture(QStringLiteral("0&Add"));
        expectWhole(*edit, name);
        edit->close();
        UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DetailsTest, FiveHundredPicturesAreListedAndAccepted) {
    MidiMode = true;
    for (int i = 0; i < 500; ++i) Pictures.Append(KaraokePicture{picture_, i, QString(), QString(), 0});
    details().Accept();
    EXPECT_EQ(Pictures.UpperBound(), 500);
    // Pictures counts from one and the times from zero, so entry 500 holds time 499. This shows
    // that the last picture came through and the order was kept.
    EXPECT_EQ(Pictures[500].Time, 499);
}

} // namespace
} // namespace canterel
