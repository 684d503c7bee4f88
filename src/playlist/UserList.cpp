// The playlist window itself: its skin, layout and shape, moving and sizing, the button strip
// with its hover look, and the close button.
#include "playlist/UserList.h"

#include "core/ErrorReport.h"
#include "ui/cFileDialog.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "player/StartUp.h"
#include "settings/ThemeClass.h"
#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"
#include "engine/PlaybackState.h"
#include "player/MENUS.h"
#include "player/Player.h"
#include "player/PlayerPosition.h"
#include "player/navButton.h"
#include "playlist/ListSurface.h"
#include "playlist/MouseHook.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <initializer_list>

namespace canterel {

namespace {

constexpr int DesignWidth = 378;
constexpr int DesignHeight = 229;
constexpr int MinWidth = 353; // the skin picture's size
constexpr int MinHeight = 150;
constexpr int StripHeight = 54;
constexpr int HoverMs = 100;
constexpr qint32 WindowColour = 0x7B4E41;
const QColor LitCaption(41, 119, 201);

// Where each piece of the frame comes from in the skin picture.
const QRect PieceSources[] = {
    {15, 0, 5, 34},    // Top1: stretched across the top
    {0, 0, 15, 34},    // Top0: top-left corner
    {338, 0, 15, 34},  // Top2: top-right corner
    {116, 0, 112, 20}, // Top3: title piece
    {0, 60, 15, 5},    // Left, stretched down
    {338, 60, 15, 5},  // Right, stretched down
    {331, 96, 5, 54},  // Bot1, stretched along the bottom
    {0, 96, 331, 54},  // Pan: the button strip
    {337, 96, 16, 54}, // Bot0: bottom-right corner
    {337, 129, 13, 12} // Sizer
};

// Positions are in strip pixels, not window pixels. A null captionKey marks an arrow button, which
// is drawn from a picture instead of text.
struct StripButton {
    QRect hit; // left, top, right, bottom exclusive
    const char* captionKey;
    int captionCentre;
    int captionTop;
};
// Entry n - 1 is button n, and the switch in ListButtonAction runs commands by the same numbers,
// so reordering the entries would change what a button does.
const StripButton StripButtons[] = {
    {QRect(QPoint(14, 25), QPoint(65, 39)), "btnAdd", 40, 27},
    {QRect(QPoint(68, 25), QPoint(119, 39)), "btnRem", 94, 27},
    {QRect(QPoint(122, 25), QPoint(173, 39)), "btnSort", 148, 27},
    {QRect(QPoint(176, 25), QPoint(227, 39)), "btnList", 202, 27},
    {QRect(QPoint(294, 30), QPoint(326, 42)), "btnInfo", 311, 30},
    {QRect(QPoint(252, 30), QPoint(262, 42)), nullptr, 248, 26},
    {QRect(QPoint(273, 30), QPoint(283, 42)), nullptr, 269, 26},
};
// The captioned buttons must come first in the table: LoadSkin draws captions for 1 up to this
// number.
constexpr int TextButtons = 5;

// Plain and lit captions share this font, so a lit caption falls exactly on the black one beneath
// it.
QFont CaptionFont() {
    QFont font(QStringLiteral("Small Fonts"));
    font.setPointSize(7);
    font.setBold(false);
    return font;
}

// Expects a captioned button, numbered from 1, and a painter whose font is already set, as the
// centring measures with it.
void DrawCaption(QPainter& painter, int index, const QColor& colour) {
    const StripButton& button = StripButtons[index - 1];
    const QString caption = GetText(QString::fromLatin1(button.captionKey));
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(colour);
    // A caption 30 pixels wide with its centre at 40 starts at 25. The top needs the ascent added
    // because drawText takes the baseline.
    const int left = button.captionCentre - qRound(metrics.horizontalAdvance(caption) / 2.0);
    painter.drawText(left, button.captionTop + metrics.ascent(), caption);
}

// The playlist control as this window was designed with it.
PropertyBag DesignedListProperties() {
    return PropertyBag(QVariantMap{{QStringLiteral("Max"), 0},
                                   {QStringLiteral("LargeChange"), 1},
                                   {QStringLiteral("BackColor"), WindowColour},
                                   {QStringLiteral("ForeColor"), 0xC2B4A7},
                                   {QStringLiteral("SelectedColor"), 0xB29D96},
                                   {QStringLiteral("PlayingForeColor"), 0xFFFFFF}});
}

} // namespace

// The list is made before reads_, which is given a reference to it. Qt holds back a hidden
// widget's resize event until it is shown, so step 10 lays the window out itself.
UserList::UserList(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), list_(new FlatList(this)),
      reads_(*this, *list_),
      btnClose_(new navButton(0, this)), hover_(new QTimer(this)) {
    setObjectName(QStringLiteral("UserList"));
    list_->setObjectName(QStringLiteral("MMLISTA"));
    list_->ReadProperties(DesignedListProperties());
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose_, &navButton::Click, this, [this] {
        ListShown = false;
        hide();
    });
    hover_->setObjectName(QStringLiteral("Timer1"));
    hover_->setInterval(HoverMs);
    connect(hover_, &QTimer::timeout, this, &UserList::HoverTick);
    QPalette look = palette();
    look.setColor(QPalette::Window, ColourOf(WindowColour));
    setPalette(look);
    setAutoFillBackground(true);
    // Without tracking, Qt sends moves only while a button is held, and the strip would have no
    // hover look.
    setMouseTracking(true);
    resize(DesignWidth, DesignHeight);

    // The open song's row goes with its entry when rows are sorted, moved or removed, so next
    // and previous step from the song that plays.
    connect(list_, &FlatList::RowsMoved, this, [this](const RowMap& map) {
        // With map {2, 0, 1} a current row 0 becomes 2; a removed one becomes -1. The range test
        // keeps an index that the map does not cover from being looked up.
        if (CurrentIndex >= 0 && CurrentIndex < map.size()) CurrentIndex = map[CurrentIndex];
        reads_.Follow(map);
    });
    connect(list_, &FlatList::DblClick, this, [this](int before) { ListDblClick(before); });
    connect(list_, &FlatList::MouseDown, this, [this](int button) { ListMouseDown(button); });
    // The filter keeps listFocused_ up to date, which WheelMoved tests before it scrolls.
    list_->installEventFilter(this);

    ErrorReport report(QStringLiteral("UserList->Load"));
    // Runs after ReadProperties so that the theme's colours win; with no theme the designed ones
    // stay.
    report.step(1, [this] {
        if (!Theme) return;
        list_->SetFontName(Theme->PlaylistFontName());
        list_->SetFontSize(Theme->PlaylistFontSize());
        list_->SetForeColor(Theme->PlaylistForeColor());
        list_->SetSelColor(Theme->PlaylistSelColor());
        list_->SetPlayingForeColor(Theme->PlaylistPlayColor());
        list_->SetSelectedColor(Theme->PlaylistBorderColor());
    });
    report.step(2, [this] { list_->SetFontCharset(UiCharset); });
    report.step(3, [] {
        if (HookWindows) HookWheel();
    });
    report.step(6, [this] { LoadSkin(); });
    report.step(9, [this] { btnClose_->setToolTip(GetText(QStringLiteral("Close"))); });
    report.step(10, [this] {
        BuildListMenu();
        MakeListRegion();
        list_->Refresh();
    });
    // Unless a button has been lit by then, the first tick draws the strip with its arrows, which
    // LoadSkin leaves out, and stops the timer.
    hover_->start();
}

void UserList::LoadSkin() {
    const QImage skin = LoadSkinPicture(Skin::Playlist);
    for (int piece = 0; piece < PieceCount; ++piece)
        pictures_[static_cast<size_t>(piece)] = skin.copy(PieceSources[piece]);
    // stripPlain_ gets the black captions and is from then on the source for restoring the strip,
    // while pictures_[Pan] is the copy that hover and press draw on.
    stripPlain_ = pictures_[Pan];
    arrowsNormal_ = LoadSkinPart(QStringLiteral("list-arrows"));
    arrowsLit_ = LoadSkinPart(QStringLiteral("list-arrows-lit"));
    QPainter painter(&stripPlain_);
    painter.setFont(CaptionFont());
    for (int index = 1; index <= TextButtons; ++index)
        DrawCaption(painter, index, Qt::black);
    pictures_[Pan] = stripPlain_;
}

void UserList::BuildListMenu() {
    MENUS& menus = form<MENUS>();
    const auto caption = [](const char* key, const char* shortcut = nullptr) {
        QString text = GetText(QString::fromLatin1(key));
        // QMenu shows the text after a tab in its shortcut column; it binds no key.
        if (shortcut) text += u'\t' + QString::fromLatin1(shortcut);
        return text;
    };
    menus.mnuList(1)->setText(caption("Play", "X"));
    menus.mnuList(3)->setText(caption("FileInfo", "Alt+3"));
    menus.mnuList(5)->setText(caption("Remove"));
    menus.mnuList(6)->setText(caption("RemoveAll"));
    menus.mnuList(8)->setText(caption("SelectAll"));
    menus.mnuList(9)->setText(caption("SelectReverse"));
    menus.mnuList(10)->setText(caption("SelectNone"));
    menus.mnuList(12)->setText(caption("Close"));
    menus.Bt4(1)->setText(caption("SortAsc"));
    menus.Bt4(2)->setText(caption("SortDesc"));
    menus.Bt4(3)->setText(caption("SortRandom"));
    menus.Bt5(1)->setText(caption("SavePlaylist"));
    menus.Bt5(2)->setText(caption("LoadPlaylist"));
    menus.Bt5(4)->setText(caption("PlaylistDisplay"));
}

// Lays out every piece from the window's size. Corners keep their size while the top, sides and
// bottom stretch. The sides lose 88 pixels of height, 34 for the top and 54 for the strip: at 378
// by 229 they are 141 high and the strip starts at 175.
void UserList::MakeListRegion() {
    const int w = width();
    const int h = height();
    places_[Top0] = QRect(0, 0, 15, 34);
    places_[Top1] = QRect(15, 0, w - 30, 34);
    places_[Top2] = QRect(w - 15, 0, 15, 34);
    // Half of the 112 pixel title piece is 56, which centres it.
    places_[Top3] = QRect(w / 2 - 56, 0, 112, 20);
    places_[Left] = QRect(0, 34, 15, h - 88);
    places_[Right] = QRect(w - 15, 34, 15, h - 88);
    places_[Pan] = QRect(0, h - StripHeight, 331, StripHeight);
    // Runs on to the right edge beneath Bot0, which is drawn later and covers its end.
    places_[Bot1] = QRect(331, h - StripHeight, w - 331, StripHeight);
    places_[Bot0] = QRect(w - 16, h - StripHeight, 16, StripHeight);
    places_[Sizer] = QRect(w - 16, h - 21, 13, 12);
    btnClose_->setGeometry(w - 18, 6, 11, 10);
    SetRoundedRegion(this);
    list_->setGeometry(24, 38, w - 42, h - 95);
    update();
}

// Draws in the order of the Piece enum, so later pieces cover earlier ones. drawImage scales a
// picture to its target rectangle, which is what stretches the edge pieces.
void UserList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int piece = 0; piece < PieceCount; ++piece)
        painter.drawImage(places_[static_cast<size_t>(piece)], pictures_[static_cast<size_t>(piece)]);
}

void UserList::resizeEvent(QResizeEvent*) {
    if (width() < MinWidth || height() < MinHeight) {
        // The corrected size brings its own resize event, and that one does the layout. A window
        // of 300 by 200 becomes 353 by 200, which passes the test, so this does not repeat.
        resize(std::max(width(), MinWidth), std::max(height(), MinHeight));
        return;
    }
    MakeListRegion();
}

QRect UserList::StripButtonRect(int index) {
    return StripButtons[index - 1].hit;
}

// In a window 229 high the strip starts at 175, so window point (20, 205) becomes (20, 30), inside
// button 1.
QPoint UserList::StripPoint(const QPoint& windowPoint) const {
    return windowPoint - places_[Pan].topLeft();
}

// Gives 0 when no button is hit, which lets callers use the result as a condition.
int UserList::StripButtonAt(const QPoint& stripPoint) const {
    for (int index = 1; index <= 7; ++index)
        if (StripButtonRect(index).contains(stripPoint)) return index;
    return 0;
}

void UserList::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (!places_[Pan].contains(at)) form<MENUS>().ListMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint cursor = event->globalPosition().toPoint();
    // The sizer lies inside Bot0, so it has to be tested first; the rest of that corner ignores
    // the press.
    if (places_[Sizer].contains(at)) {
        dock_.BeginSize(cursor);
        return;
    }
    if (places_[Bot0].contains(at)) return;
    if (places_[Pan].contains(at)) {
        if (const int index = StripButtonAt(StripPoint(at))) {
            // Stops the hover poll and clears the lit flag before the command runs. The next move
            // over a button, with none held, can then light it and start the timer again.
            hover_->stop();
            buttonLit_ = false;
            ListButtonAction(2, index);
            return;
        }
    }
    // Reached from the frame and also from strip areas between the buttons, so both drag the
    // window.
    dock_.BeginMove(cursor);
}

void UserList::mouseMoveEvent(QMouseEvent* event) {
    if (dock_.MoveTo(event->globalPosition().toPoint())) return;
    // While one button is lit no other is drawn lit; HoverTick clears the flag once the pointer
    // has left it.
    if (event->buttons() != Qt::NoButton || buttonLit_) return;
    const QPoint at = event->position().toPoint();
    if (!places_[Pan].contains(at)) return;
    if (const int index = StripButtonAt(StripPoint(at))) {
        buttonLit_ = true;
        ListButtonAction(1, index);
    }
}

void UserList::mouseReleaseEvent(QMouseEvent* event) {
    // Ends a move or sizing wherever the button is released, even off the sizer.
    dock_.End();
    if (places_[Pan].contains(event->position().toPoint())) buttonLit_ = false;
}

// Draws strip button `index` lit (state 1) or pressed (state 2); a press runs its command.
void UserList::ListButtonAction(int state, int index) {
    {
        // The inner block closes this painter before the commands below, since a hover tick may
        // replace the same picture and open its own painter on it.
        QPainter painter(&pictures_[Pan]);
        painter.setFont(CaptionFont());
        if (index == 6 || index == 7) {
            const QImage& arrows = state == 1 ? arrowsLit_ : arrowsNormal_;
            // The arrows picture holds both arrows, each 19 wide, the second starting at 21; their
            // places on the strip, 248 and 269, are 21 apart too.
            const int from = index == 6 ? 0 : 21;
            painter.drawImage(QPoint(index == 6 ? 248 : 269, 26), arrows, QRect(from, 0, 19, 20));
        } else {
            // Restores a margin of 2 pixels around the button, then draws the caption over the
            // black one already in the plain strip. Button 1, with corners (14, 25) and (65, 39),
            // is restored from (12, 23) to (67, 41).
            const QRect button = StripButtonRect(index).adjusted(-2, -2, 2, 2);
            painter.drawImage(button.topLeft(), stripPlain_, button);
            DrawCaption(painter, index, state == 1 ? LitCaption : QColor(Qt::black));
        }
    }
    update(places_[Pan]);
    litButton_ = index;
    // Hovering ends here, so only a press reaches the commands. The timer started here is what
    // later removes the lit look.
    if (state == 1) {
        hover_->start();
        return;
    }
    switch (index) {
    case 1: fnAddSong(); break;
    case 2: list_->RemoveItem(); break;
    case 3: form<MENUS>().Button4()->popup(QCursor::pos()); break;
    case 4: form<MENUS>().Button5()->popup(QCursor::pos()); break;
    case 6: list_->MoveItUp(); break;
    case 7: list_->MoveItDown(); break;
    case 5: form<Player>().getinfo(); break;
    default: break;
    }
}

// While a strip button is lit: once the pointer has left it, the whole strip goes back to its
// normal look and the timer stops.
void UserList::HoverTick() {
    // Asks for the cursor's position directly, because the window gets no move events once the
    // pointer is outside it.
    const QPoint strip = StripPoint(mapFromGlobal(QCursor::pos()));
    // Leaves the timer running, so the pointer is checked again after HoverMs.
    if (litButton_ != 0 && StripButtonRect(litButton_).contains(strip)) return;
    litButton_ = 0;
    buttonLit_ = false;
    DrawStrip();
    hover_->stop();
}

// Starts from the plain strip, which drops any lit caption, then adds both normal arrows, since
// the plain strip is kept without them.
void UserList::DrawStrip() {
    pictures_[Pan] = stripPlain_;
    QPainter painter(&pictures_[Pan]);
    painter.drawImage(QPoint(248, 26), arrowsNormal_, QRect(0, 0, 19, 20));
    painter.drawImage(QPoint(269, 26), arrowsNormal_, QRect(21, 0, 19, 20));
    update(places_[Pan]);
}

} // namespace canterel
