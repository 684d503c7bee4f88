// The CD+G window's place and layout: the saved position, the screen scaled to the client
// area, the skin frame and the indicators, and painting them.
#include "ui/Forms.h"
#include "display/FullScreen.h"
#include "core/LanguageTexts.h"
#include "core/Registry.h"
#include "core/WindowReach.h"
#include "platform/registry/RegistryStore.h"
#include "ui/WindowShapes.h"
#include "display/CDG.h"
#include "display/KaraokeBounds.h"
#include "display/LyricWindowPosition.h"
#include "platform/gfx/BackingStoreAhead.h"
#include "platform/text/LeadingNumber.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "playlist/UserList.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace canterel {
namespace {

constexpr int DefaultWidthTwips = 5640;
constexpr int MinWidthTwips = 4500;

int heightTwips(const QWidget& window) {
    return window.height() * TwipsPerPixel;
}

} // namespace

// Starts from defaults, the height being the player's and the playlist's together, overwrites them
// from the stored "left,top,width,height", and converts from twips to pixels only after the limits
// are applied.
void CDG::RestoreWindowPosition() {
    const platform::RegistryBatch batch; // the settings file read once for its values
    const bool player = isLoaded<Player>();
    qint32 width = DefaultWidthTwips;
    qint32 height = (player ? heightTwips(form<Player>()) : 0) +
                    (isLoaded<UserList>() ? heightTwips(form<UserList>()) : 0);
    qint32 left = 0;
    qint32 top = 0;
    const QString stored = GetRegString(ProgramKey, KaraokePositionValue);
    if (!stored.isEmpty()) {
        const QStringList parts = stored.split(u',');
        qint32* fields[4] = {&left, &top, &width, &height};
        // An empty or missing field keeps its default and a fifth one is ignored: "300,,6000"
        // gives left 300, top 0, width 6000 and the default height.
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            if (!parts[i].isEmpty())
                *fields[i] = static_cast<qint32>(platform::LeadingNumber(parts[i]));
    }
    // Negative positions become 0, so a place left of or above the origin is not restored. The
    // width is held to MinWidthTwips; the height stays as read.
    left = std::max(left, 0);
    top = std::max(top, 0);
    width = std::max(width, MinWidthTwips);
    QRect place(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                height / TwipsPerPixel);
    if (GetRegString(ProgramKey, UserListPositionValue).isEmpty() &&
        GetRegString(ProgramKey, PlayerPositionValue).isEmpty() && player) {
        // The first run: just left of the player, on the player's work area.
        const Player& at = form<Player>();
        // Only the corner moves here; the width and height worked out above are kept.
        place.moveTopLeft(at.pos() - QPoint(DefaultWidthTwips / TwipsPerPixel, 0));
        if (const QScreen* screen = at.screen())
            place = KeptOnArea(place, screen->availableGeometry());
    }
    setGeometry(place);
}

void CDG::SetMenuCaptions() {
    const QString tab = QStringLiteral("\t");
    MENUS& menus = form<MENUS>();
    // The text after the tab shows as the shortcut but sets none: keyPressEvent handles the keys,
    // so the names here must match its cases.
    menus.mnuCDG(0)->setText(GetText(QStringLiteral("Fullscreen")) + tab + "F5");
    menus.mnuCDG(2)->setText(GetText(QStringLiteral("Play")) + tab + "X");
    menus.mnuCDG(3)->setText(GetText(QStringLiteral("Pause")) + tab + "C");
    menus.mnuCDG(4)->setText(GetText(QStringLiteral("Stop")) + tab + "V");
    menus.mnuCDG(6)->setText(GetText(QStringLiteral("Channels")));
}

// In widget coordinates. The mouse tests, the cover, ScreenImage and painting all take the area
// from here, so they agree on where the picture may show.
QRect CDG::ScreenRect() const {
    if (FullScreen) return rect();
    constexpr int bars = KaraokeFrame::TopBar + KaraokeFrame::BottomBar;
    return QRect(0, KaraokeFrame::TopBar, width(), height() - bars);
}

// The backing store is made at the window's size when it shows or resizes, its pages mapped at
// once, not first touched in the paint (see Lyric).
void CDG::prepareBackingStore() {
    // A resize while the window is hidden makes nothing; showEvent does it later at the size the
    // window then has.
    if (isVisible() && platform::gfx::MakeBackingStoreAhead(backingStore(), size())) update();
}

void CDG::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    prepareBackingStore();
}

void CDG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    prepareBackingStore();
    if (FullScreen)
        layoutFullScreen();
    else
        layoutWindowed();
    placeCover();
    rememberBounds();
}

void CDG::layoutWindowed() {
    const QRect screen = ScreenRect();
    // Each factor is a side divided by the unscaled 300 or 216: a width of 600 gives 2.0, a screen
    // height of 324 between the bars gives 1.5. They are independent, so they differ when the
    // window has another shape.
    picture_.SetGeometry(static_cast<float>(width() / 300.0),
                         static_cast<float>(screen.height() / 216.0), screen.width(),
                         screen.height(), KaraokeFrame::TopBar);
    if (screenReady_) screen_.RedrawScreen();
    SetRoundedRegion(this);
    LayoutFrame();
    frame_.PlaceIndicators(false);
}

void CDG::layoutFullScreen() {
    frame_.Hide();
    // Without bars the height factor comes from the whole window, 1080 giving 5.0, and the top
    // offset is 0 instead of TopBar.
    picture_.SetGeometry(static_cast<float>(width() / 300.0), static_cast<float>(height() / 216.0),
                         width(), height(), 0);
    frame_.PlaceIndicators(true);
    screen_.RedrawScreen();
}

void CDG::LayoutFrame() {
    frame_.Lay(size());
    update();
}

void CDG::placeCover() {
    cover_->setGeometry(ScreenRect());
}

void CDG::rememberBounds() {
    // geometry() leaves out any window manager frame, which matches the setGeometry() call in
    // RestoreWindowPosition.
    const QRect r = geometry();
    KaraokeBounds = {r.x() * TwipsPerPixel, r.y() * TwipsPerPixel, r.width() * TwipsPerPixel,
                     r.height() * TwipsPerPixel};
}

QImage CDG::ScreenImage() const {
    const QRect screen = ScreenRect();
    QImage image(screen.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (cover_->isVisible()) return image;
    QPainter painter(&image);
    // Position() is in widget coordinates while the image starts at the screen's corner, so TopBar
    // comes off the row when windowed.
    painter.drawImage(picture_.Position() - screen.topLeft(), picture_.Image());
    return image;
}

// One opaque pass: the picture where it lies on the screen, black around it, the frame on top.
void CDG::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect shown = QRect(picture_.Position(), picture_.Image().size()) & ScreenRect();
    // Only what lies outside the picture is filled, so no pixel goes black before the picture
    // covers it. The bars are filled too, and the frame is then painted over them.
    for (const QRect& around : event->region() - shown)
        painter.fillRect(around, Qt::black);
    // The source is this part moved back by the picture's position: with the picture at (0, 30),
    // widget row 50 comes from image row 20.
    const QRect part = event->rect() & shown;
    if (!part.isEmpty())
        painter.drawImage(part, picture_.Image(), part.translated(-picture_.Position()));
    frame_.Paint(painter);
}

} // namespace canterel
