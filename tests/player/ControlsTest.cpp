// The player's own controls: the image slider, the time display, the caption and picture
// buttons and the cursor tooltip.
#include "engine/PlaybackState.h"
#include "player/Ed_Button.h"
#include "player/MySlider.h"
#include "player/TimeNumbers.h"
#include "ui/Forms.h"
#include "player/Tip.h"
#include "player/WinButton.h"
#include "player/navButton.h"
#include "ui/SkinPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace canterel {
namespace {

QPixmap plain(int width, int height, Qt::GlobalColor colour) {
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// Sends the event straight to the widget and returns after it is handled, so a test can check the
// result on the next line. A release reports no held buttons, as Qt does when the last one goes
// up; a press or move reports the given button as held.
void mouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The 207-pixel track less the 13-pixel thumb leaves a travel of 194 pixels, the figure behind the
// expected positions in these tests. The two signal handlers record what the slider reports, and
// each test starts with a new slider at 0.
class MySliderTest : public ::testing::Test {
protected:
    MySliderTest() {
        slider_.SetSliderImage(plain(207, 9, Qt::darkBlue));
        slider_.SetThumbImage(plain(13, 9, Qt::white));
        QObject::connect(&slider_, &MySlider::Update, [this](float v) { updates_.push_back(v); });
        QObject::connect(&slider_, &MySlider::MouseDown, [this] { ++refusedClicks_; });
    }
    // IsRecording is global and locks the slider, so it has to be cleared or the tests that follow
    // would find their drags refused.
    ~MySliderTest() override { IsRecording = false; }
    // The thumb is a child widget found by its object name and has to be sent its own events;
    // those sent to the slider count as clicks on the track.
    QWidget& thumb() { return *slider_.findChild<QWidget*>(QStringLiteral("THUMB")); }
    // Positions are relative to the thumb, so the distance moved is what counts: from 5 to 102
    // carries it 97 pixels, half the travel.
    void drag(double from, double to, Qt::MouseButton button = Qt::LeftButton) {
        mouse(thumb(), QEvent::MouseButtonPress, {from, 4}, button);
        mouse(thumb(), QEvent::MouseMove, {to, 4}, button);
        mouse(thumb(), QEvent::MouseButtonRelease, {to, 4}, button);
    }

    MySlider slider_;
    std::vector<float> updates_;
    int refusedClicks_ = 0;
};

TEST_F(MySliderTest, ValueAndTrackClicksPlaceTheThumbOverTheTravel) {
    EXPECT_EQ(slider_.size(), QSize(207, 9));
    // setValue moves the thumb silently, while SetValue also emits Update.
    slider_.setValue(0.5f);
    EXPECT_EQ(slider_.ThumbLeft(), 97); // Int(194 x 0.5)
    EXPECT_TRUE(updates_.empty());
    slider_.SetValue(0.5);
    EXPECT_EQ(updates_, std::vector<float>{0.5f}); // reported even unchanged
    updates_.clear();
    // A track click is measured over the full width, 103.5 / 207 = 0.5, and not over the thumb's
    // travel.
    mouse(slider_, QEvent::MouseButtonPress, {103.5, 4}, Qt::LeftButton);
    EXPECT_EQ(updates_, std::vector<float>{0.5f}); // X over the whole width
    // The right click must change nothing: the two updates counted below are those of the left
    // clicks.
    mouse(slider_, QEvent::MouseButtonPress, {180, 4}, Qt::RightButton);
    mouse(slider_, QEvent::MouseButtonPress, {0, 4}, Qt::LeftButton);
    EXPECT_EQ(slider_.value(), 0.f);
    EXPECT_EQ(slider_.ThumbLeft(), 0);
    EXPECT_EQ(updates_.size(), 2u);
}

TEST(MySliderPlaceTest, AValueSetBeforeTheControlHasItsSizeIsDrawnWhereItIs) {
    // The value comes before either picture, so the thumb's place has to be worked out again as
    // each one arrives, in both orders. For 0.5 that gives 97 on the first track and, with a
    // travel of 107 - 13 = 94, 47 on the second.
    const struct {
        float value;
        bool thumbFirst;
    } cases[] = {{1.f, false}, {1.f, true}, {0.5f, false}, {0.5f, true}, {0.f, true}};
    for (const auto& c : cases) {
        MySlider slider;
        slider.setValue(c.value);
        if (c.thumbFirst) slider.SetThumbImage(plain(13, 9, Qt::white));
        slider.SetSliderImage(plain(207, 9, Qt::darkBlue));
        if (!c.thumbFirst) slider.SetThumbImage(plain(13, 9, Qt::white));
        slider.show();
        const std::string label = std::to_string(c.value) + (c.thumbFirst ? " thumb first" : " track first");
        EXPECT_EQ(slider.ThumbLeft(), int(194 * c.value)) << label;
        // Another skin of another width: the thumb keeps its value's place.
        slider.SetSliderImage(plain(107, 9, Qt::darkBlue));
        EXPECT_EQ(slider.ThumbLeft(), int(94 * c.value)) << label;
    }
}

TEST_F(MySliderTest, ADragReportsOnReleaseAndStopsAtTheEnds) {
    // The move goes far past the track, so the value has to stop at 1. The position slider reports
    // once, on the release and not on the move.
    drag(5, 400);
    EXPECT_EQ(slider_.value(), 1.f);
    EXPECT_EQ(slider_.ThumbLeft(), 194);
    EXPECT_EQ(updates_, std::vector<float>{1.f});
    drag(5, -500);
    EXPECT_EQ(slider_.value(), 0.f);
    updates_.clear();
    slider_.SetVolume(true); // the volume slider reports every step and the release
    drag(5, 102);
    // One update for the move and one for the release.
    EXPECT_EQ(updates_.size(), 2u);
    EXPECT_FLOAT_EQ(slider_.value(), 97.f / 194);
}

// Any button's release ends a drag; the left one's reports where the thumb stands, also when a
// right click in the middle of the drag ended it.
TEST_F(MySliderTest, ARightClickDuringADragLeavesTheLeftReleaseToReport) {
    mouse(thumb(), QEvent::MouseButtonPress, {5, 4}, Qt::LeftButton);
    mouse(thumb(), QEvent::MouseMove, {102, 4}, Qt::LeftButton);
    // The right button's press and release end the drag without a report, and the thumb stays at
    // 97.
    mouse(thumb(), QEvent::MouseButtonPress, {5, 4}, Qt::RightButton);
    mouse(thumb(), QEvent::MouseButtonRelease, {5, 4}, Qt::RightButton);
    EXPECT_FALSE(slider_.Dragging());
    EXPECT_TRUE(updates_.empty());
    mouse(thumb(), QEvent::MouseMove, {150, 4}, Qt::LeftButton); // the drag has ended
    mouse(thumb(), QEvent::MouseButtonRelease, {150, 4}, Qt::LeftButton);
    // The move to 150 came after the drag had ended, so the report still gives 97 of 194.
    EXPECT_EQ(updates_, std::vector<float>{97.f / 194});
}

// A value the hand gives belongs to what the slider described when the hand took it; one set by
// SetValue to whatever the host has now.
TEST_F(MySliderTest, AValueTheHandGivesBelongsToWhatTheSliderShowedWhenTheHandTookIt) {
    // HandSubject is read inside the Update handler, because the answer belongs to the update
    // being reported.
    std::vector<std::optional<quint64>> subjects;
    QObject::connect(&slider_, &MySlider::Update,
                     [&] { subjects.push_back(slider_.HandSubject()); });
    slider_.SetSubject(7);
    mouse(slider_, QEvent::MouseButtonPress, {150, 4}, Qt::LeftButton);
    slider_.SetValue(0.2);
    mouse(thumb(), QEvent::MouseButtonPress, {5, 4}, Qt::LeftButton);
    slider_.SetSubject(0); // what the slider showed is gone while the hand holds it
    slider_.CancelDrag();
    slider_.SetSubject(8);
    mouse(thumb(), QEvent::MouseButtonRelease, {5, 4}, Qt::LeftButton);
    mouse(slider_, QEvent::MouseButtonPress, {10, 4}, Qt::LeftButton);
    // The track click gives 7 and SetValue gives no subject. The thumb is then taken under 7, so
    // its release still reports 7, although the subject has since become 0 and then 8 and the drag
    // was cancelled. The last click starts afresh and gives 8.
    const std::vector<std::optional<quint64>> expected = {7, std::nullopt, 7, 8};
    EXPECT_EQ(subjects, expected);
}

TEST_F(MySliderTest, ARecordingLocksThePositionSliderOnly) {
    // While recording, neither the drag nor the track click may move the slider or emit Update,
    // and the two together give a single MouseDown.
    IsRecording = true;
    drag(5, 100);
    mouse(slider_, QEvent::MouseButtonPress, {150, 4}, Qt::LeftButton);
    EXPECT_EQ(slider_.value(), 0.f);
    EXPECT_TRUE(updates_.empty());
    EXPECT_EQ(refusedClicks_, 1);
    // As a volume slider the same control takes clicks again, although the recording is still on.
    slider_.SetVolume(true);
    mouse(slider_, QEvent::MouseButtonPress, {103.5, 4}, Qt::LeftButton);
    EXPECT_EQ(slider_.value(), 0.5f);
}

TEST(TimeNumbersTest, ShowsElapsedOrRemainingTimeAndAClickSwitches) {
    TimeNumbers time;
    time.resize(71, 25);
    int menus = 0;
    QObject::connect(&time, &TimeNumbers::PopMenu, [&] { ++menus; });
    EXPECT_EQ(time.Shown(), QStringLiteral("00:00"));
    time.SetNumber(QStringLiteral("0"));
    EXPECT_EQ(time.Number(), QStringLiteral("00:00"));
    time.SetNumber(QStringLiteral("02:10"));
    EXPECT_EQ(time.Shown(), QStringLiteral("02:10"));
    const QImage elapsed = time.Face();
    mouse(time, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // The click changes the style at once, but the picture is drawn anew only when a different
    // text arrives.
    EXPECT_EQ(time.Style(), RemainingStyle);
    EXPECT_EQ(time.Face(), elapsed); // unchanged until the next different text
    time.SetNumber(QStringLiteral("02:09"));
    const QImage minus = time.Face();
    // Another text in between is needed: setting 02:09 again straight away would leave the old
    // picture in place, and the comparison would say nothing about the minus sign.
    time.SetNumber(QStringLiteral("00:00"));
    time.SetStyle(ElapsedStyle);
    time.SetNumber(QStringLiteral("02:09"));
    EXPECT_NE(time.Face(), minus); // "-02:09" against "02:09"
    time.SetNumber(QStringLiteral("61:05")); // over an hour: minutes go on counting
    EXPECT_EQ(time.Shown(), QStringLiteral("61:05"));
    mouse(time, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton);
    EXPECT_EQ(menus, 1);
    // The right click only asks for the menu and does not switch the style.
    EXPECT_EQ(time.Style(), ElapsedStyle);
}

TEST(NavButtonTest, LightsOnHoverAndClicksOnAnyRelease) {
    navButton button;
    int clicks = 0;
    QObject::connect(&button, &navButton::Click, [&] { ++clicks; });
    EXPECT_EQ(button.size(), QSize(11, 10));
    EXPECT_FALSE(button.Look().isNull());
    const QImage normal = button.Look().toImage();
    // A move with no button held is what the control takes as hovering.
    mouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    EXPECT_TRUE(button.Hot());
    EXPECT_NE(button.Look().toImage(), normal);
    mouse(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(button.Hot());
    EXPECT_EQ(button.Look().toImage(), normal);
    // This release lies outside the 11 by 10 button and the next one is the right button's, yet
    // both count as clicks.
    mouse(button, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton);
    mouse(button, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_EQ(clicks, 2);
}

TEST(EdButtonTest, LooksCaptionColoursAndKeys) {
    QWidget host;
    Ed_Button button(&host);
    button.SetNormal(plain(40, 16, Qt::gray));
    button.SetCaption(QStringLiteral("Go"));
    // The button takes its size from the normal picture.
    EXPECT_EQ(button.size(), QSize(40, 16));
    EXPECT_EQ(button.CaptionColour(), QColor(64, 64, 64));
    mouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton); // no hot picture: normal, blue text
    EXPECT_EQ(button.CaptionColour(), QColor(105, 138, 205));
    EXPECT_EQ(button.Face().pixelColor(0, 0), QColor(Qt::gray));
    int clicks = 0;
    QObject::connect(&button, &Ed_Button::Click, [&] { ++clicks; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(clicks, 1);
    // An arrow goes on to the host window, once.
    int hostKeys = 0;
    // Counts the key presses that reach the host. Returning false lets each event go on to the
    // host as usual, so counting does not change the delivery.
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) ++*count;
            return false;
        }
    } counter;
    counter.count = &hostKeys;
    host.installEventFilter(&counter);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &right);
    // Exactly one press shows that the arrow is neither swallowed by the button nor delivered
    // twice, once forwarded and once by Qt's own passing on of ignored keys.
    EXPECT_EQ(hostKeys, 1);
    EXPECT_EQ(clicks, 1);
    // A disabled button shows its own picture when it has one; black against grey makes the switch
    // visible in a single pixel.
    button.SetDis(plain(40, 16, Qt::black));
    button.SetEnabled(false);
    EXPECT_EQ(button.Face().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_NE(button.CaptionColour(), QColor(64, 64, 64));
}

// A picture with clear corners keeps them clear: the window behind shows there, not a box.
TEST(EdButtonTest, ClearCornersOfThePictureStayClear) {
    // The picture needs an alpha channel and a transparent fill, or the corners outside the
    // rounded shape would not be clear to begin with.
    QImage rounded(30, 16, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter p(&rounded);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::darkBlue);
        p.drawRoundedRect(QRectF(0, 0, 30, 16), 6, 6);
    }
    Ed_Button button;
    button.SetNormal(QPixmap::fromImage(rounded));
    button.SetCaption(QStringLiteral("MENU"));
    // Opposite corners are checked along with a point on the flat top edge, so a face that came
    // out wholly transparent would fail too.
    EXPECT_EQ(button.Face().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(button.Face().pixelColor(29, 15).alpha(), 0);
    EXPECT_EQ(button.Face().pixelColor(15, 1), QColor(Qt::darkBlue));
}

// Where the caption's ink lies: the pixels a face with a caption differs in from one without.
QRect Ink(const QImage& with, const QImage& without) {
    // A null rectangle united with a pixel becomes that pixel, so the result grows to the smallest
    // box around the differences. Equal images leave it empty, which the caller has to rule out
    // before comparing positions.
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(WinButtonTest, CapsStayAndTheMiddleStretches) {
    QWidget host;
    WinButton button(&host);
    button.resize(100, 35);
    EXPECT_EQ(button.size(), QSize(100, 20)) << "the height stays 20";
    EXPECT_EQ(button.CurrentLook(), WinButton::Normal);
    // Both images are brought to one format, since QImage counts images of different formats as
    // unequal.
    const QImage slices =
        LoadSkinPart(QStringLiteral("pushbutton-normal")).convertToFormat(QImage::Format_ARGB32);
    const QImage face = button.Face().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(face.copy(0, 0, 4, 20), slices.copy(0, 0, 4, 20));
    // The right cap is columns 8 to 11 of the picture and ends the face, so at width 100 it starts
    // at 96.
    EXPECT_EQ(face.copy(96, 0, 4, 20), slices.copy(8, 0, 4, 20));
    // The first, a central and the last column between the caps all have to repeat column 5 of the
    // picture.
    for (const int x : {4, 50, 95})
        EXPECT_EQ(face.copy(x, 0, 1, 20), slices.copy(5, 0, 1, 20)) << x;
}

TEST(WinButtonTest, PressShiftsTheCaptionAndReleaseLeavesTheFocusedLook) {
    QWidget host;
    WinButton button(&host);
    button.resize(80, 20);
    int clicks = 0;
    QObject::connect(&button, &WinButton::Click, [&] { ++clicks; });
    button.SetCaption(QStringLiteral("Apply"));
    const QImage normal = button.Face();
    mouse(button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentLook(), WinButton::Pressed);
    const QImage pressed = button.Face();
    mouse(button, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentLook(), WinButton::Focused);
    EXPECT_EQ(clicks, 1);
    // Without a caption the same button gives the bare faces that Ink compares against; the second
    // press brings back the pressed look for its pair.
    button.SetCaption(QString());
    const QImage bareNormal = button.Face();
    mouse(button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    const QImage barePressed = button.Face();
    const QRect up = Ink(normal, bareNormal);
    ASSERT_FALSE(up.isEmpty());
    // Comparing the two boxes shows that the caption moves one pixel right and down and keeps its
    // size.
    EXPECT_EQ(Ink(pressed, barePressed), up.translated(1, 1));
    EXPECT_EQ(button.CaptionColour(), QColor(Qt::black));
}

TEST(WinButtonTest, ADisabledButtonIsGreyAndDeafAndHoverEndsWhenThePointerLeaves) {
    QWidget host;
    WinButton button(&host);
    button.resize(80, 20);
    button.SetCaption(QStringLiteral("OK"));
    button.SetForeColor(Qt::red);
    EXPECT_EQ(button.ForeColor(), QColor(Qt::red));
    EXPECT_EQ(button.CaptionColour(), QColor(Qt::black)) << "the fore colour colours nothing";
    int clicks = 0;
    QObject::connect(&button, &WinButton::Click, [&] { ++clicks; });
    button.SetEnabled(false);
    EXPECT_EQ(button.CurrentLook(), WinButton::Disabled);
    EXPECT_EQ(button.CaptionColour(), QColor(128, 128, 128));
    // Neither the pointer nor the Enter key may have any effect while the button is disabled.
    mouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.CurrentLook(), WinButton::Disabled);
    EXPECT_EQ(clicks, 0);

    button.SetEnabled(true);
    button.SetCaption(QString());
    mouse(button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    EXPECT_EQ(button.CurrentLook(), WinButton::Hover);
    // The pointer is elsewhere: the next look-out, a tenth of a second on, ends the hover.
    QElapsedTimer waited;
    waited.start();
    // Events have to be processed for the button's timer to run. The limit of one second makes a
    // hover that does not end fail the test instead of hanging it.
    while (button.CurrentLook() == WinButton::Hover && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(button.CurrentLook(), WinButton::Normal);
    // The same Enter event that was ignored before now clicks, so it was the disabled state that
    // held it back.
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(clicks, 1);
}

TEST(TipTest, ShowsAfterTheRestBelowThePointerAndGoesWhenItLeaves) {
    Tip tip;
    tip.Create(QStringLiteral("Play"), 100, 100, 130, 130);
    const QPoint inside(110, 110);
    // Four ticks at rest are not enough; the tip appears on the next tick inside the area.
    for (int tick = 0; tick < 4; ++tick)
        tip.Tick(inside);
    EXPECT_FALSE(tip.Busy());
    // A tick on the edge neither shows the tip nor starts the wait over, since a single tick
    // inside is enough afterwards.
    tip.Tick({100, 110}); // on the edge: does not show
    EXPECT_FALSE(tip.Busy());
    tip.Tick(inside);
    ASSERT_TRUE(tip.Busy());
    frmTip& window = form<frmTip>();
    EXPECT_EQ(window.Label1()->text(), QStringLiteral(" Play "));
    EXPECT_EQ(window.pos(), QPoint(110, 130));
    // The edge counts differently once the tip is shown: 130 keeps it, and only 131, past the
    // right side, takes it away.
    tip.Tick({130, 130}); // the edge keeps a shown tip
    EXPECT_TRUE(tip.Busy());
    // If this call took effect, the pointer would be far outside the new area; the text and area
    // of the shown tip stay as they are.
    tip.Create(QStringLiteral("Other"), 0, 0, 10, 10); // ignored while shown
    tip.Tick({131, 110});
    EXPECT_FALSE(tip.Busy());
    // The window is unloaded and not just hidden, and the tip is no longer armed.
    EXPECT_FALSE(isLoaded<frmTip>());
    EXPECT_FALSE(tip.Armed());
}

} // namespace
} // namespace canterel
