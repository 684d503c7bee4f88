// The player's skin: which button a point hits, the looks SetButton paints, the status lights,
// the pointer's hover, press and release, and the song labels.
#include "PlayerFixture.h"
#include "ui/WindowShapes.h"
#include "player/MySlider.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace canterel::test {
namespace {

// Drives the player window with mouse events and direct calls, then compares the pixels of its
// painted face with the same rectangles cut from the skin pictures. `shown` gives what the window
// has painted and `look` what it should have painted, so a check is an equality of the two.
// PlayerFixture loads the skin before each test. The painting depends on program globals
// (LitSkinButton, Muted, IsRecording, MicrophoneOn), which the tests set or read directly. The
// label and stream detail tests measure text with font metrics instead, against oneByOne or the
// room a line has.
class PlayerSkinTest : public PlayerFixture {
protected:
    // QImage's == takes the format into account as well as the pixels, so the picture is brought
    // to RGB32, where the unused alpha byte is ignored.
    static QImage skin(int id) {
        return LoadResPicture(id, QStringLiteral("SKIN")).convertToFormat(QImage::Format_RGB32);
    }
    // The copy is deep: an image taken before a repaint keeps the old pixels, which the
    // "unchanged" cases rely on.
    static QImage shown(const QRect& box) { return player().Face().copy(box); }
    // The pictures used here cover the whole window, so a button's box in window coordinates cuts
    // out the same button.
    static QImage look(int id, const QRect& box) { return skin(id).copy(box); }

    // The event goes straight to the player, whatever child widget lies at that point, and
    // sendEvent returns only after it has been handled, so the next line can check the result.
    static void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        QMouseEvent event(type, at, player().mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&player(), &event);
    }
    static void move(const QPoint& at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    static void press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button, button);
    }
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    static void release(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // The centre is rounded to a whole pixel: the box {37, 118, 21, 21} gives (47, 128).
    static QPoint centre(PlayerButton id) { return player().ButtonBox(qint16(id)).center(); }
};

TEST_F(PlayerSkinTest, EachButtonsCentreHitsItAndPointsOffTheButtonsHitNothing) {
    // Ordered by button id, starting at 1: the row at index 0 is button 1. The loop below needs
    // one row for each id up to SkinButtonCount.
    const QRect boxes[] = {{7, 116, 22, 22},  {37, 118, 21, 21},  {67, 118, 21, 21},
                           {97, 118, 21, 21}, {128, 118, 19, 19}, {163, 126, 14, 14},
                           {284, 138, 27, 9}, {322, 125, 21, 15}, {230, 95, 23, 15},
                           {255, 95, 24, 15}, {293, 95, 23, 15},  {318, 95, 24, 15},
                           {318, 70, 23, 15}, {318, 48, 23, 15},  {318, 27, 23, 15}};
    for (qint16 id = 1; id <= SkinButtonCount; ++id) {
        const QRect& box = boxes[id - 1];
        EXPECT_EQ(player().ButtonBox(id), box) << id;
        EXPECT_EQ(player().ButtonAt(box.center()), id) << id;
    }
    // Outside the outline, on the display and in a button box's corner outside its round shape.
    for (const QPoint at : {QPoint(0, 0), QPoint(352, 149), QPoint(-3, 60), QPoint(100, 40),
                            QPoint(7, 116), QPoint(400, 120)})
        EXPECT_EQ(player().ButtonAt(at), 0) << at.x() << "," << at.y();
    // The point (352, 149) tried above is therefore the last pixel of the window's rectangle:
    // inside the rectangle, but outside the outline.
    EXPECT_EQ(player().size(), QSize(353, 150));
    EXPECT_EQ(player().mask(), LoadRegionFromResource(109));
}

TEST_F(PlayerSkinTest, SetButtonPaintsTheLookOfTheButtonsState) {
    // The values are the ids of the skin pictures, so a case's `expected` goes straight to `look`;
    // Unchanged stands for no picture and means the pixels from before the call.
    enum Source { Normal = 101, Lit = 102, Pressed = 103, Unchanged = 0 };
    // Look 2 gives Play its pressed picture, but Mute and Record show that one only while Muted or
    // IsRecording is set, whatever look is asked for. A disabled button ignores the call
    // altogether.
    const struct {
        PlayerButton id;
        qint16 look;
        bool muted, recording, microphone;
        Source expected;
    } cases[] = {
        {PlayerButton::Play, 0, false, false, false, Normal},
        {PlayerButton::Play, 1, false, false, false, Lit},
        {PlayerButton::Play, 2, false, false, false, Pressed},
        {PlayerButton::Mute, 1, false, false, false, Lit},
        {PlayerButton::Mute, 0, true, false, false, Pressed},
        {PlayerButton::Mute, 1, true, false, false, Pressed},
        {PlayerButton::Mute, 2, false, false, false, Normal},
        {PlayerButton::Mute, 2, true, false, false, Pressed},
        {PlayerButton::Record, 1, false, false, false, Unchanged}, // microphone off: disabled
        {PlayerButton::Record, 1, false, false, true, Lit},
        {PlayerButton::Record, 0, false, true, true, Pressed},
        {PlayerButton::Record, 2, false, false, true, Normal},
        {PlayerButton::SwitchMicrophone, 1, false, true, true, Unchanged},
        {PlayerButton::YourVoice, 1, false, true, true, Unchanged},
        {PlayerButton::YourVoice, 1, false, false, false, Lit},
    };
    for (const auto& c : cases) {
        player().LoadSkin();
        // Cleared for each row, since the Unchanged rows expect 0: the first Record row follows a
        // Mute row, which leaves Mute's id here.
        LitSkinButton = 0;
        Muted = c.muted;
        IsRecording = c.recording;
        MicrophoneOn = c.microphone;
        const QRect box = player().ButtonBox(qint16(c.id));
        const QImage before = shown(box);
        player().SetButton(c.look, qint16(c.id));
        const QImage expected = c.expected == Unchanged ? before : look(c.expected, box);
        EXPECT_EQ(shown(box), expected) << int(c.id) << " look " << c.look;
        // A painted button is noted even when its look is the normal one: Play with look 0 still
        // leaves Play's id.
        EXPECT_EQ(LitSkinButton, c.expected == Unchanged ? 0 : qint16(c.id)) << int(c.id);
    }
    player().SetButton(1, 19); // beyond the buttons: nothing
    // The id left by the table's last row, YourVoice, must survive the call, so this line depends
    // on which row comes last.
    EXPECT_EQ(LitSkinButton, qint16(PlayerButton::YourVoice));
}

TEST_F(PlayerSkinTest, TheFullVolumeThumbStandsAtTheRightEndOnceTheSkinIsOn) {
    MySlider& volume = player().Volume();
    ASSERT_EQ(volume.value(), 1.f);
    // The distance the thumb's left edge can move: at full volume its right edge meets the
    // slider's right end.
    const int travel = volume.width() - volume.ThumbImage().width();
    ASSERT_GT(travel, 0);
    EXPECT_EQ(volume.ThumbLeft(), travel);
    // Showing a window delivers the layout and resize events held back while it was hidden, so the
    // thumb's place is checked again afterwards.
    player().show();
    EXPECT_EQ(volume.ThumbLeft(), travel);
}

TEST_F(PlayerSkinTest, LightsAndTheDisabledRecordButtonComeFromTheirStrips) {
    const QImage on = skin(115), off = skin(114);
    EXPECT_EQ(shown({19, 72, 69, 10}), off);
    // The button's box is one pixel wider than its 23 pixel cell in the strip, so the last column
    // is left out; the disabled look is the cell starting at x 23.
    EXPECT_EQ(shown(player().ButtonBox(qint16(PlayerButton::Record)).adjusted(0, 0, -1, 0)),
              skin(113).copy(23, 0, 23, 15));
    player().Light(3, 1);
    // The strip lies at x 19 in the window, so a light at x 33 of the strip is painted at x 52.
    // The next check sees that the lights to its right, from 49 to 69 in the strip, stay off.
    EXPECT_EQ(shown({19 + 33, 72, 10, 10}), on.copy(33, 0, 10, 10));
    EXPECT_EQ(shown({19 + 49, 72, 20, 10}), off.copy(49, 0, 20, 10));
    EXPECT_EQ(player().LampState(3), 1);
    player().Light(3, 0);
    EXPECT_EQ(shown({19, 72, 69, 10}), off);
}

TEST_F(PlayerSkinTest, HoverLightsOneButtonAtATimeAndArmsItsTip) {
    move(centre(PlayerButton::Play));
    EXPECT_EQ(shown(player().ButtonBox(2)), look(102, player().ButtonBox(2)));
    EXPECT_TRUE(player().CursorTip().Armed());
    // Nothing tells the player that the pointer left Play: this one move must both restore Play
    // and light Pause.
    move(centre(PlayerButton::Pause));
    EXPECT_EQ(shown(player().ButtonBox(2)), look(101, player().ButtonBox(2)));
    EXPECT_EQ(shown(player().ButtonBox(3)), look(102, player().ButtonBox(3)));
    move({150, 60});
    EXPECT_EQ(shown(player().ButtonBox(3)), look(101, player().ButtonBox(3)));
    EXPECT_EQ(LitSkinButton, 0);
}

TEST_F(PlayerSkinTest, TheButtonUnderTheReleaseFiresAndMuteFiresOnThePress) {
    const QString path = song(QStringLiteral("a.wav"));
    ASSERT_TRUE(OpenName(path, true));
    press(centre(PlayerButton::Play));
    EXPECT_EQ(shown(player().ButtonBox(2)), look(103, player().ButtonBox(2)));
    release(centre(PlayerButton::Pause)); // pressed on Play, released on Pause: Pause fires
    EXPECT_EQ(PlayState, StatePaused);
    // Play keeps its pressed look although the release came on another button.
    EXPECT_EQ(shown(player().ButtonBox(2)), look(103, player().ButtonBox(2)));
    press(centre(PlayerButton::Play));
    release({150, 60}); // beside every button: nothing
    EXPECT_EQ(PlayState, StatePaused);

    press(centre(PlayerButton::Mute));
    EXPECT_TRUE(Muted);
    EXPECT_EQ(shown(player().ButtonBox(6)), look(103, player().ButtonBox(6)));
    // Were the release to fire Mute as well, it would toggle the sound back on and Muted would be
    // false.
    release(centre(PlayerButton::Mute));
    EXPECT_TRUE(Muted);
    press(centre(PlayerButton::Stop), Qt::RightButton); // the menu, never a command
    EXPECT_TRUE(form<MENUS>().PlayerMenu()->isVisible());
    form<MENUS>().PlayerMenu()->hide();
    release(centre(PlayerButton::Stop), Qt::RightButton);
    // Still paused: had the right button fired Stop, the state would have changed.
    EXPECT_EQ(PlayState, StatePaused);
}

TEST_F(PlayerSkinTest, LabelsShortenWithDotsToFitTheirWidth) {
    const QString shortTitle = QStringLiteral("Short song");
    const QString longTitle = QStringLiteral("A very long song title that never fits the display");
    player().PutLabels(shortTitle, longTitle);
    EXPECT_EQ(player().TitleText(), shortTitle);
    const QString artist = player().ArtistText();
    ASSERT_TRUE(artist.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(longTitle.startsWith(artist.chopped(3)));
    // Read after PutLabels, so that the measurements below use the font the artist is really shown
    // in.
    QFont font = player().findChild<QLabel*>(QStringLiteral("aLab"))->font();
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(artist), 180);
    // One character more would not fit.
    const QString longer = longTitle.left(artist.size() - 2) + QStringLiteral("...");
    // The shown text is n characters and three dots, so size() - 2 takes n + 1: with 20 characters
    // kept, the size is 23 and `longer` holds 21 and the dots.
    EXPECT_GT(QFontMetrics(font).horizontalAdvance(longer), 180);
}

// The label as it was always fitted: one character off the end at a time (a character outside
// the basic plane is two code units), the whole text measured each time. A long text is cut
// where its beginning is already too wide, which gives the same label sooner.
QString oneByOne(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    // Goes one level deep at most, as the 400 units passed on are no longer more than 400. Without
    // it a text of 12,000 units would be measured again for nearly every character taken off.
    if (metrics.horizontalAdvance(text.left(400)) > 180 && text.size() > 400)
        return oneByOne(text.left(400), font);
    if (metrics.horizontalAdvance(text) <= 180) return text;
    QString cut = text;
    // A low surrogate at the end is the second half of a pair, so both units go together. Should
    // nothing fit, the loop ends on the empty text and only the dots remain.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + QStringLiteral("...")) > 180)
        cut.chop(cut.back().isLowSurrogate() && cut.size() > 1 ? 2 : 1);
    return cut + QStringLiteral("...");
}

// Whether a label's text ends in half a character, before its dots.
bool endsInHalf(QString shown) {
    // The dots hide the last character kept, so they come off first; a high surrogate left at the
    // end has lost its second half. An empty text counts as whole.
    if (shown.endsWith(QStringLiteral("..."))) shown.chop(3);
    return !shown.isEmpty() && shown.back().isHighSurrogate();
}

// Titles of every ordinary kind are fitted as they always were, never ending in half a
// character; a title or artist of thousands of characters is fitted at once, the same way.
TEST_F(PlayerSkinTest, LabelsOfAnyLengthFitAsTheyAlwaysDid) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xA4");
    const QString texts[] = {
        QString(),
        QStringLiteral("Short song"),
        QStringLiteral("Bohemian Rhapsody"),
        QStringLiteral("A very long song title that never fits the display"),
        QStringLiteral("Trailing blanks stay before the dots                "),
        QString::fromUtf8("Zażółć gęślą jaźń – Dziś do ciebie przyjść nie mogę"),
        QString::fromUtf8("Ах, не говори ты мне, не говори ты мне про любовь"),
        QString::fromUtf8("上を向いて歩こう 涙がこぼれないように 思い出す春の日"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"),
        emoji.repeated(40),
        QStringLiteral("Sing ") + emoji.repeated(30),
        QStringLiteral("Ab ").repeated(4000),
        emoji.repeated(5000),
    };
    // Both expected fonts start from the title label's font and differ only in size, 13 points for
    // the title and 11 for the artist, so one text may be cut at different places in the two
    // labels.
    QFont title = player().findChild<QLabel*>(QStringLiteral("tLab"))->font();
    title.setPointSize(13);
    QFont artist = title;
    artist.setPointSize(11);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        player().PutLabels(text, text);
        EXPECT_EQ(player().TitleText(), oneByOne(text, title));
        EXPECT_EQ(player().ArtistText(), oneByOne(text, artist));
        EXPECT_FALSE(endsInHalf(player().TitleText()));
        EXPECT_FALSE(endsInHalf(player().ArtistText()));
    }
    // Marks that take no room of their own: what is shown fits, however much of it there is.
    const QString marks = QStringLiteral("A") + QString(20000, QChar(0x0301));
    player().PutLabels(marks, marks);
    EXPECT_LE(QFontMetrics(title).horizontalAdvance(player().TitleText()), 180);
    // Taking off the last three units removes the dots; were the text shown whole, it would remove
    // three marks, and what is left would still be a beginning of `marks`.
    EXPECT_TRUE(marks.startsWith(player().TitleText().left(player().TitleText().size() - 3)));
}

// The stream details are written whole on the display glass (which ends at x 303), whatever
// the font: a text too wide for its room is written smaller, never cut.
TEST_F(PlayerSkinTest, StreamDetailsAreWrittenWholeWithinTheDisplay) {
    auto* bits = static_cast<DisplayLine*>(player().BitLabel());
    auto* rate = static_cast<DisplayLine*>(player().HZLabel());
    const QFont small(QStringLiteral("Small Fonts"), 7);
    bits->setFont(small);
    rate->setFont(small);
    // An empty rate leaves the first line alone on the display, as with the tempo; the last two
    // rows fill both lines.
    const struct {
        const char* bits;
        const char* rate;
    } cases[] = {{"Tempo: 250.00", ""}, {"Tempo: 1000.00", ""}, {"320 Kb/s", "44100 Hz"},
                 {"1411 Kb/s", "192000 Hz"}};
    for (const auto& c : cases) {
        bits->setText(QString::fromLatin1(c.bits));
        rate->setText(QString::fromLatin1(c.rate));
        for (const DisplayLine* line : {bits, rate}) {
            if (line->text().isEmpty()) continue;
            EXPECT_LE(QFontMetricsF(line->FittedFont()).horizontalAdvance(line->text()), line->Room())
                << line->text().toStdString();
            // Room is counted from the line's own left edge, so x plus room is where its text may
            // end at the furthest.
            EXPECT_LE(line->x() + line->Room(), 303) << line->text().toStdString();
        }
        // The two lines share one row of the display, so the first must end before the second
        // begins, but only when the second has text.
        if (!rate->text().isEmpty()) {
            EXPECT_LE(bits->x() + bits->Room(), rate->x()) << "the two texts overlap";
        }
        // Shrinking alone would satisfy the width checks at any size, so the fitted font also has
        // a lower limit of 5 points.
        EXPECT_GE(bits->FittedFont().pointSizeF(), 5.0) << "written too small to read: " << c.bits;
    }
}

} // namespace
} // namespace canterel::test
