#include "display/Lyric.h"

#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/Registry.h"
#include "settings/ThemeClass.h"
#include "display/Indicator.h"
#include "display/KaraokeBounds.h"
#include "display/TransitionRunner.h"
#include "display/LyricWindowPosition.h"
#include "display/SavedKaraokePlace.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsSettings.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"
#include "platform/gfx/BackingStoreAhead.h"

#include <QMoveEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace canterel {

QFont KaraokeFont;

void ResetKaraokeFont() {
    KaraokeFont = QFont();
}

namespace {

// The karaoke windows never get smaller than this while the user sizes them (pixels) ...
constexpr int TrackingWidth = 301;
constexpr int TrackingHeight = 253;
// ... and the resize handler snaps them back to at least this (twips).
constexpr int MinimumWidthTwips = 5100;
constexpr int MinimumHeightTwips = 2400;
// The lyrics vanish this long after the last line began.
constexpr int LastLineMs = 6000;

int ToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

int ToPixels(qint32 twips) {
    return static_cast<int>(twips / TwipsPerPixel);
}

// The work area of the screen the player stands on, in twips.
QRect WorkAreaTwips() {
    const QScreen* screen = isLoaded<Player>()
                                ? QGuiApplication::screenAt(form<Player>().geometry().center())
                                : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {ToTwips(area.x()), ToTwips(area.y()), ToTwips(area.width()), ToTwips(area.height())};
}

// The player's top-left corner in twips, and the player's and playlist's heights together.
QPoint PlayerTopLeftTwips() {
    return isLoaded<Player>() ? form<Player>().pos() * TwipsPerPixel : QPoint();
}

int StackedHeightTwips() {
    if (!isLoaded<Player>() || !isLoaded<UserList>()) return StackedWindowsTwips;
    return ToTwips(form<Player>().height() + form<UserList>().height());
}

// Where the window opens: its saved place as the start gives it with the other windows', within
// reach and clear of them where it was brought in (StartFrames), or on a first run just left of
// the player.
QRect StartPlace() {
    if (const std::optional<QRect> saved =
            StartFrames(isLoaded<Player>() ? &form<Player>() : nullptr).karaoke)
        return *saved;
    const TwipBounds bounds =
        StoredLyricBounds(PlayerTopLeftTwips(), StackedHeightTwips(), WorkAreaTwips());
    return {ToPixels(bounds.Left), ToPixels(bounds.Top), ToPixels(bounds.Width),
            ToPixels(bounds.Height)};
}

} // namespace

Lyric::Lyric(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      presenter_([this](const QRect& changed) { update(changed); }), LastTimer(new QTimer(this)),
      frame_(this, {"karaoke-top-logo"}),
      recTimer_(new QTimer(this)), transitions_(new TransitionRunner(this)) {
    setObjectName(QStringLiteral("Lyric"));
    setWindowTitle(QStringLiteral("KaraokeWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    LastTimer->setObjectName(QStringLiteral("LastTimer"));
    LastTimer->setSingleShot(true);
    LastTimer->setInterval(LastLineMs);
    connect(LastTimer, &QTimer::timeout, this, [this] { Restore(); });
    recTimer_->setInterval(RecBlinkMs);
    connect(recTimer_, &QTimer::timeout, this, [this] { pRec()->setVisible(!pRec()->isVisible()); });
    connect(transitions_, &TransitionRunner::Finished, this, [this] { TransitionRunning = false; });

    setMinimumSize(TrackingWidth, TrackingHeight);
    // The clock stays off while the window builds itself, so no tick reaches a half-made window.
    const bool clockWasOn = songOpen() && PlayState == StatePlaying;
    if (songOpen()) SwitchClock(QStringLiteral("off"));
    if (Theme) Theme->SetKaraokeWindow(true);
    PendingRebuild = true;
    UpdateColors();
    SetMenuCaptions();
    CurrentSyllable = 0;

    KaraokeFont = SettingsKaraokeFont();
    setFont(KaraokeFont);
    DirectInit();
    DisplayReady = true;

    LyricWindowShown = true;
    PutKaraokeWindow(this);
    setGeometry(StartPlace());
    // A window loaded hidden gets no move or resize event until it shows, and the first song
    // puts it at KaraokeBounds before that.
    rememberBounds();
    // Mended: the clock that was stopped for the load runs again, or the lyrics would stand
    // still until the next seek.
    if (clockWasOn) SwitchClock(QStringLiteral("on"));
}

Lyric::~Lyric() {
    // The surfaces made ahead go with the members: their pages are not to be handed out after.
    stripPages_.Stop();
    CancelTransition();
    TakeAwayKaraokeWindow(this);
    LyricWindowShown = false;
    savePosition();
    FullScreen = false;
}

// In full screen the place the window had before it is the one kept; otherwise the place the
// karaoke window in use was left at, which is the CD+G window's while a CD+G song is open.
void Lyric::savePosition() const {
    const KaraokeRect& kept = FullScreen ? SavedKaraokeBounds : KaraokeBounds;
    const TwipBounds bounds =
        kept.Width > 0 ? TwipBounds{kept.Left, kept.Top, kept.Width, kept.Height}
                       : TwipBounds{ToTwips(x()), ToTwips(y()), ToTwips(width()), ToTwips(height())};
    SetRegValue(ProgramKey, KaraokePositionValue, LyricWindowPositionText(bounds));
}

// The presented picture is made when the window first shows, at its size (Form_Resize): a window
// that never shows (a start without a song, or with a CD+G song) makes none.
void Lyric::DirectInit() {
    SetPicture();
}

int Lyric::drawWidth() const {
    return width();
}

int Lyric::drawHeight() const {
    return FullScreen ? height() : std::max(0, height() - KaraokeFrame::TopBar - KaraokeFrame::BottomBar);
}

Lyric::BlitRect Lyric::presentRect() const {
    return FullScreen ? BlitRect{0, 0, width(), height()}
                      : BlitRect{0, KaraokeFrame::TopBar, width(), height() - KaraokeFrame::BottomBar};
}

bool Lyric::songOpen() const {
    return Stream != 0 || MidiMode;
}

void Lyric::ResizeMe() {
    Form_Resize();
}

void Lyric::resizeEvent(QResizeEvent*) {
    prepareBackingStore();
    CancelTransition();
    Form_Resize();
}

// The window's place is kept once it has really moved: a drag by the top bar ends in the window
// system, after the press that started it, and the window manager may place it elsewhere than
// asked.
void Lyric::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    rememberBounds();
}

void Lyric::rememberBounds() {
    KaraokeBounds = {ToTwips(x()), ToTwips(y()), ToTwips(width()), ToTwips(height())};
}

void Lyric::Form_Resize() {
    if (isMinimized()) return;
    const DrawingScope drawing(*this);
    const int leastWidth = MinimumWidthTwips / TwipsPerPixel;
    const int leastHeight = MinimumHeightTwips / TwipsPerPixel;
    if (width() < leastWidth || height() < leastHeight) {
        resize(std::max(width(), leastWidth), std::max(height(), leastHeight));
        return;
    }
    presenter_.resize(width(), height());
    if (Theme && Theme->LyricsFitFont() && songOpen()) FitLyrics();
    if (PendingRebuild || isVisible()) {
        PendingRebuild = false;
        if (DisplayReady && LyricWindowShown) SetBackground(false, true);
    }
    // The next timed picture comes stretched over the new area too, so its tick stays short.
    prepareNextPicture();
    if (songOpen()) expectStrip();
    frame_.PlaceIndicators(FullScreen);
    rememberBounds();
}

// The toolkit would make the window's backing store only in the first paint after a show or a
// resize, which then took a page fault for each page it touched (at full HD some 2000). It is made
// now, its pages mapped at once; the whole window is painted into it.
void Lyric::prepareBackingStore() {
    if (isVisible() && platform::gfx::MakeBackingStoreAhead(backingStore(), size())) update();
}

void Lyric::showEvent(QShowEvent*) {
    prepareBackingStore();
    if (PendingRebuild && DisplayReady && LyricWindowShown) {
        PendingRebuild = false;
        SetBackground(false, true);
    }
    Form_Paint();
}

void Lyric::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!FullScreen) {
        constexpr int top = KaraokeFrame::TopBar, bottom = KaraokeFrame::BottomBar;
        painter.fillRect(0, 0, width(), top, palette().window());
        painter.fillRect(0, height() - bottom, width(), bottom, palette().window());
        frame_.Paint(painter);
    }
    const BlitRect area = presentRect();
    const QRect shown = QRect(area.left, area.top, area.right - area.left, area.bottom - area.top)
                            .intersected(event->rect());
    painter.drawImage(shown, PresentedImage(), shown);
}

bool Lyric::LastTimerActive() const {
    return LastTimer->isActive();
}

} // namespace canterel
