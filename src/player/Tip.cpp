/*
 * Watches the pointer against one armed screen rectangle and shows a small text window near it.
 * Create stores the rectangle, fills the label and starts the timer; each timeout hands the cursor
 * position to Tick, which calls showAt and later Hide. The flag busy_ separates the two phases:
 * while false, ticks are counted; while true, only the pointer's leaving is looked for.
 */
#include "player/Tip.h"

#include "ui/Forms.h"
#include "player/StartUp.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace canterel {

namespace {
constexpr int WatchMs = 100;
constexpr int TicksBeforeShow = 4;
constexpr int TickWrap = 3000;
constexpr int BelowPointer = 20; // pixels between the pointer and the tip
constexpr int Height = 19;       // 285 twips
constexpr int ExtraWidth = 2;    // 30 twips
constexpr int RightMargin = 4;   // 60 twips
} // namespace

frmTip::frmTip(QWidget* parent)
    // A plain tool window, not a tooltip popup: a popup would take the mouse while it shows.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
      label_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setStyleSheet(QStringLiteral("frmTip { border: 1px solid palette(window-text); }"));
    label_->setForegroundRole(QPalette::ToolTipText);
    label_->move(0, 2);
    ApplyFormFont(this);
}

Tip::Tip(QObject* parent) : QObject(parent), Timer1(new QTimer(this)) {
    Timer1->setInterval(WatchMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(QCursor::pos()); });
}

bool Tip::Armed() const {
    return Timer1->isActive();
}

void Tip::Create(const QString& msg, int x, int y, int cx, int cy) {
    if (busy_) return;
    TipTicks = 0;
    frmTip& tip = form<frmTip>();
    tip.resize(0, 0);
    left_ = x;
    top_ = y;
    right_ = cx;
    bottom_ = cy;
    tip.Label1()->setText(QStringLiteral(" ") + msg + QStringLiteral(" "));
    // showAt takes the window's width from the label, so the label needs its final size before the
    // first tick.
    tip.Label1()->adjustSize();
    Timer1->start();
}

void Tip::Tick(const QPoint& pointer) {
    const int x = pointer.x(), y = pointer.y();
    if (!busy_) {
        // Keeps the 16-bit count from overflowing while the timer runs on with no tip shown. After
        // a wrap the count starts again at 1.
        if (TipTicks > TickWrap) TipTicks = 0;
        ++TipTicks;
        // The count runs from arming, wherever the pointer is; the fifth tick, about 500 ms on, is
        // the first that can show the tip. The edges do not count as inside here, but below they
        // keep a shown tip up.
        if (TipTicks > TicksBeforeShow && left_ < x && x < right_ && top_ < y && y < bottom_) {
            busy_ = true;
            showAt(pointer);
        }
        return;
    }
    if (left_ <= x && x <= right_ && top_ <= y && y <= bottom_) return;
    Hide();
}

void Tip::showAt(const QPoint& pointer) {
    frmTip& tip = form<frmTip>();
    const int width = tip.Label1()->width() + ExtraWidth;
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    int x = pointer.x();
    int y = pointer.y() + BelowPointer;
    x = std::max(x, area.left());
    // QRect's right() is left + width - 1, hence the + 1. On a screen 1920 wide a tip of width 100
    // starts at 1816 at the furthest.
    if (x + width > area.right() + 1 - RightMargin) x = area.right() + 1 - width - RightMargin;
    // Near the bottom the tip goes above the pointer: on a screen 1080 high, a pointer at 1050
    // gives 1070, which would end at 1089, so y becomes 1030.
    if (y + Height > area.bottom() + 1) y = pointer.y() - BelowPointer;
    tip.setGeometry(x, y, width, Height);
    tip.show();
    tip.raise();
}

// Stops the watch too, so no further tip shows until Create arms it again.
void Tip::Hide() {
    unload<frmTip>();
    Timer1->stop();
    busy_ = false;
}

} // namespace canterel
