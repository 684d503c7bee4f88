/*
 * Builds the player window and turns its mouse, key and close events into commands. The skin
 * buttons are no widgets but areas of one picture, face_: ButtonAt finds them, SetButton paints
 * their look and FireButton runs them. Sliders, caption buttons and timers are child objects whose
 * signals the constructor connects. A running drag of the window takes mouse moves and the left
 * release before the buttons see them. LitSkinButton carries the lit button from one event to the
 * next.
 */
#include "player/Player.h"
#include "player/WindowNotice.h"

#include "ui/Forms.h"
#include "core/TimeHelpers.h"
#include "display/FullScreen.h"
#include "engine/PlaybackState.h"
#include "settings/ThemeClass.h"
#include "player/InfoTag.h"
#include "player/MENUS.h"
#include "player/MySlider.h"
#include "player/PlayerPosition.h"
#include "player/PlayerShutdown.h"
#include "player/SessionEnd.h"
#include "player/TimeNumbers.h"
#include "player/TrayIcon.h"
#include "player/Tip.h"
#include "player/DisplayLine.h"
#include "player/navButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace canterel {

bool Muted = false;
qint16 LitSkinButton = 0;

// These values live outside the Player object, so creating a new window does not reset them.
void ResetPlayerState() {
    Muted = false;
    LitSkinButton = 0;
    AppClosing = false;
    ResetEndAsked();
    ListShown = ControlsShown = false;
    InfoTag.reset();
    InfoIndex = -1;
    TrayRemembered = {};
}

namespace {

constexpr int PlayerTimerMs = 500;
constexpr int TypedNumberMs = 100;

// Hands the label back with its own type, so the constructor can create, set up and store it in
// one initialiser.
template <typename Label>
Label* displayLabel(Label* label, const char* name, const QRect& place, const QColor& ink) {
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    // Presses on the text reach the window below, which drags, raises and opens the menu.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ink);
    label->setPalette(colours);
    return label;
}

// The display glass ends at x 303: a line of it runs to there at most.
constexpr int DisplayRight = 303;

DisplayLine* displayLine(QWidget* parent, const char* name, int left) {
    auto* line = new DisplayLine(parent, DisplayRight);
    line->setObjectName(QLatin1String(name));
    // The width follows from the left edge: a line at 216 gets 87 pixels, one at 264 gets 39.
    line->setGeometry(left, 72, DisplayRight - left, 11);
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, QColor(135, 150, 166));
    line->setPalette(colours);
    return line;
}

navButton* captionButton(QWidget* parent, const char* name, qint16 kind, int x) {
    auto* button = new navButton(kind, parent);
    button->setObjectName(QLatin1String(name));
    button->move(x, 6);
    return button;
}

// The modifier mask of the key table: 1 Shift, 2 Ctrl, 4 Alt.
int modifierMask(Qt::KeyboardModifiers modifiers) {
    // The bits add up: Ctrl with Shift gives 3.
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// The virtual-key code of a letter or digit key; keypad digits are 96 to 105. 0 for others.
int virtualKey(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's codes for digits and capital letters equal the virtual-key codes, so they pass
    // unchanged. Keypad 5 becomes 96 + 53 - 48 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers().testFlag(Qt::KeypadModifier) ? 96 + key - Qt::Key_0 : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    return 0;
}

} // namespace

Player::Player(QWidget* parent)
    : QWidget(parent),
      tLab(displayLabel(new QLabel(this), "tLab", {19, 32, 180, 24}, QColor(204, 217, 232))),
      aLab(displayLabel(new RollingLine(this), "aLab", {25, 50, 174, 24}, QColor(204, 217, 232))),
      BitLabel_(displayLine(this, "BitLabel", 216)), HZLabel_(displayLine(this, "HZLabel", 264)),
      NUMS_(new TimeNumbers(this)), Progress_(new MySlider(this)), Volume_(new MySlider(this)),
      bOnTop_(captionButton(this, "bOnTop", 2, 304)),
      bMinimize_(captionButton(this, "bMinimize", 1, 319)),
      bClose_(captionButton(this, "bClose", 0, 333)), Tip_(new Tip(this)),
      mmTimer_(new QTimer(this)), NumList_(new QTimer(this)), notice_(new QTimer(this)) {
    // The first line's box runs from 216 to 303 and so overlaps the second, which starts at 264;
    // it is told its neighbour for that reason.
    BitLabel_->SetNext(HZLabel_);
    setObjectName(QStringLiteral("Player"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    NUMS_->setObjectName(QStringLiteral("NUMS"));
    Progress_->setObjectName(QStringLiteral("Progress"));
    Volume_->setObjectName(QStringLiteral("Volume"));
    // The slider shows the song's volume (full before any song); its balls are painted with the
    // skin.
    Volume_->setValue(SongVolume);
    // Comes after setValue, which would otherwise call DrawBalls before there is a skin to paint
    // from.
    Volume_->SetVolume(true);
    mmTimer_->setObjectName(QStringLiteral("mmTimer"));
    // Only the interval is set here; neither this timer nor NumList_ is started by the
    // constructor.
    mmTimer_->setInterval(PlayerTimerMs);
    NumList_->setObjectName(QStringLiteral("NumList"));
    NumList_->setInterval(TypedNumberMs);
    connect(mmTimer_, &QTimer::timeout, this, &Player::mmTimerTick);
    connect(NumList_, &QTimer::timeout, this, &Player::NumListTick);
    notice_->setSingleShot(true);
    connect(notice_, &QTimer::timeout, this, &Player::EndSongNotices);
    connect(Progress_, &MySlider::Update, this, &Player::ProgressUpdate);
    connect(Volume_, &MySlider::Update, this, &Player::VolumeUpdate);
    connect(bClose_, &navButton::Click, this, &Player::CloseAppOnceReturned);
    // Only the setting flips here. The windows and the menu tick change through KeepWindowsOnTop
    // once FollowOnTop has connected it to the theme.
    connect(bOnTop_, &navButton::Click, this, [] { Theme->SetOnTop(!Theme->OnTop()); });
    connect(bMinimize_, &navButton::Click, this, &Player::Minimize);
    connect(NUMS_, &TimeNumbers::MouseDown, this, &Player::RaiseGroup);
    // Playback tells the windows while the player exists.
    new WindowNotice(*this);
}

void Player::paintEvent(QPaintEvent* event) {
    // Copies just the exposed part, from the same place in face_, so a change must be drawn into
    // face_ to last.
    QPainter(this).drawImage(event->rect(), face_, event->rect());
}

void Player::mouseMoveEvent(QMouseEvent* event) {
    if (DragActive) {
        DragTo(event->position().toPoint());
        return;
    }
    // While a button is held the looks stay as the press left them.
    if (event->buttons() != Qt::NoButton) return;
    pointerOverButtons(event->position().toPoint());
}

void Player::pointerOverButtons(const QPoint& at) {
    const qint16 button = ButtonAt(at);
    if (button == 0) {
        if (LitSkinButton != 0) SetButton(0, LitSkinButton);
        // Cleared by hand, because SetButton notes the button it painted last, even when it
        // painted the normal look.
        LitSkinButton = 0;
        return;
    }
    // Asked before the check for a button already lit, so a tip can come up again while the
    // pointer stays on the same button.
    if (!Tip_->Busy()) {
        const QRect box = ButtonBox(button).translated(mapToGlobal(QPoint(0, 0)));
        // QRect's right and bottom are the last pixels inside; adding 1 gives the edges just
        // outside. A box at 10 of width 20 has right 29 and passes 30.
        Tip_->Create(ButtonTip(button), box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    }
    if (LitSkinButton == button) return;
    // The old button goes back to normal before the new one is lit, so two are not lit at once.
    if (LitSkinButton != 0) SetButton(0, LitSkinButton);
    SetButton(1, button);
}

void Player::mousePressEvent(QMouseEvent* event) {
    // Any press raises the windows, and this comes before the popup so that the menu opens above
    // them.
    RaiseGroup();
    Tip_->Hide();
    if (event->button() == Qt::RightButton) {
        form<MENUS>().PlayerMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const qint16 button = ButtonAt(at);
    if (button == 0) {
        if (DragBar().contains(at)) StartDrag(at);
        return;
    }
    // These two act on the press, and before the painting below, so their state has already
    // changed when SetButton draws them.
    if (button == qint16(PlayerButton::Mute) || button == qint16(PlayerButton::Record))
        FireButton(button);
    SetButton(2, button);
}

void Player::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (DragActive) {
        DragActive = false;
        // The release that ends a drag must not also fire a button that happens to lie under the
        // pointer.
        return;
    }
    const QPoint at = event->position().toPoint();
    for (qint16 id = 1; id <= SkinButtonCount; ++id) {
        // Already fired by the press; firing again here would switch them straight back.
        if (id == qint16(PlayerButton::Mute) || id == qint16(PlayerButton::Record)) continue;
        // Ids start at 1, so slot 0 of the regions is not searched. A release outside these
        // regions fires nothing.
        if (ButtonRegions[size_t(id)].contains(at)) {
            FireButton(id);
            return;
        }
    }
}

void Player::keyPressEvent(QKeyEvent* event) {
    const int key = virtualKey(*event);
    if (key == 0) {
        // Keys other than letters and digits go to the base class, which lets them travel on to a
        // parent.
        QWidget::keyPressEvent(event);
        return;
    }
    KeyDown(key, modifierMask(event->modifiers()));
}

// The window manager's close is the orderly end too, so nothing is lost.
void Player::closeEvent(QCloseEvent* event) {
    // Refusing the event keeps Qt from hiding the window itself; the end may still be put off or
    // called off.
    event->ignore();
    EndAsHostAsks();
}

void Player::SetProgress(double value) {
    // Uses the silent setValue: SetValue would emit Update and so call ProgressUpdate as if the
    // user had moved the slider.
    Progress_->setValue(static_cast<float>(value));
}

void Player::SetNumber(const QString& number) {
    NUMS_->SetNumber(number);
}

void Player::ShowSongTime(double position, double length) {
    // At 60 of 200 seconds the elapsed style shows 60 and the other 140. The maximum below keeps a
    // position past the length from giving a negative time.
    const double shown = NUMS_->Style() == ElapsedStyle ? position : length - position;
    NUMS_->SetNumber(FormatTime(std::max(0.0, shown)));
}

} // namespace canterel
