// The list control's members: look, rows, selection and the reorderings.
#include "playlist/FlatList.h"

#include "core/SystemHelpers.h"
#include "ui/SkinPictures.h"
#include "playlist/ListScrollPart.h"
#include "playlist/ListSurface.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTimer>

namespace canterel {

namespace {
constexpr int RepeatIntervalMs = 20;
constexpr int MinFontSize = 8;
constexpr int MaxFontSize = 20;
} // namespace

FlatList::FlatList(QWidget* parent)
    : QWidget(parent), surface_(new ListSurface(this)),
      track_(new ListScrollPart(QStringLiteral("picBG"), this)),
      up_(new ListScrollPart(QStringLiteral("picUP"), this)),
      down_(new ListScrollPart(QStringLiteral("picDN"), this)),
      thumb_(new ListScrollPart(QStringLiteral("picTHUMB"), this)), repeat_(new QTimer(this)),
      random_([](int bound) { return static_cast<int>(QRandomGenerator::global()->bounded(bound)); }) {
    setObjectName(QStringLiteral("FlatList"));
    setFocusPolicy(Qt::StrongFocus);
    // A click on the surface hands the focus to this control through the proxy, so the keys arrive
    // at its own keyPressEvent.
    surface_->setFocusPolicy(Qt::ClickFocus);
    surface_->setFocusProxy(this);
    track_->setStretched(true);
    track_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-track")));
    up_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-up")));
    down_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-down")));
    thumb_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-thumb")));
    thumb_->move(thumb_->x(), 12);
    repeat_->setObjectName(QStringLiteral("Timer1"));
    repeat_->setInterval(RepeatIntervalMs);
    connect(repeat_, &QTimer::timeout, this, &FlatList::repeatTick);
    connectScrollBar();

    connect(surface_, &ListSurface::pressed, this, &FlatList::press);
    connect(surface_, &ListSurface::moved, this, &FlatList::MouseMove);
    connect(surface_, &ListSurface::released, this, &FlatList::MouseUp);
    connect(surface_, &ListSurface::clicked, this, &FlatList::Click);
    connect(surface_, &ListSurface::doubleClicked, this, &FlatList::doubleClick);
    connect(surface_, &ListSurface::filesDropped, this, &FlatList::DropFiles);
}

void FlatList::SetBackColor(qint32 colour) {
    backColor_ = colour;
    Layout();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void FlatList::SetFontSize(int points) {
    // A size out of range is pulled to the nearer end: 4 becomes 8, and 30 becomes 20.
    fontSize_ = static_cast<qint16>(std::clamp(points, MinFontSize, MaxFontSize));
    UpdateMetrics();
    DrawAll();
    emit PropertyChanged(QStringLiteral("FontSize"));
}

void FlatList::SetFontName(const QString& name) {
    if (!FontExists(name)) return;
    fontName_ = name;
    // listFont() reads surfaceFontName_, so this name is the one measured and drawn with;
    // ChangeFont sets it alone and leaves the stored fontName_ as it was.
    surfaceFontName_ = name;
    emit PropertyChanged(QStringLiteral("FontName"));
}

void FlatList::SetForeColor(qint32 colour) {
    foreColor_ = colour;
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void FlatList::SetSelectedColor(qint32 colour) {
    selectedColor_ = colour;
    emit PropertyChanged(QStringLiteral("SelectedColor"));
}

void FlatList::SetSelColor(qint32 colour) {
    selColor_ = colour;
    emit PropertyChanged(QStringLiteral("SelColor"));
}

void FlatList::SetSelectedBorder(qint32 colour) {
    selectedBorder_ = colour;
    emit PropertyChanged(QStringLiteral("SelectedBorder"));
}

void FlatList::SetPlayingForeColor(qint32 colour) {
    playingForeColor_ = colour;
    emit PropertyChanged(QStringLiteral("PlayingForeColor"));
}

void FlatList::SetListPath(int index, const QString& path) {
    if (!isRow(index)) return;
    rows_.row(index).ItemPath = path;
    ++edition_;
    DrawRow(index, true);
}

void FlatList::SetListString(int index, const QString& text) {
    if (!isRow(index)) return;
    rows_.row(index).ItemText = text;
    DrawRow(index, true);
}

void FlatList::SetListTime(int index, const QString& time) {
    if (!isRow(index)) return;
    rows_.row(index).ItemTime = time;
    DrawRow(index, true);
}

void FlatList::SetListIndex(int index) {
    rows_.setCursor(index);
    emit PropertyChanged(QStringLiteral("ListIndex"));
}

void FlatList::SetTopIndex(int index) {
    topIndex_ = index;
    emit PropertyChanged(QStringLiteral("TopIndex"));
}

void FlatList::ChangeFont(const QString& name) {
    surfaceFontName_ = name;
}

void FlatList::Refresh() {
    DrawAll();
}

void FlatList::Clear() {
    // Built before the rows go, while their count is still known. Each old row maps to -1, meaning
    // removed: three rows give {-1, -1, -1}. An empty list gives an empty map, and then no signal
    // is sent.
    const RowMap removed(ListCount(), -1);
    rows_.clear();
    ++edition_;
    topIndex_ = 0;
    UpdateMetrics();
    DrawAll();
    if (!removed.isEmpty()) emit RowsMoved(removed);
}

void FlatList::RemoveItem() {
    if (ListCount() == 0) return;
    // A single row is either selected, and then the list is simply cleared, or it stays and
    // nothing is signalled.
    if (ListCount() == 1) {
        if (rows_.selected(0)) Clear();
        return;
    }
    // Kept from before the removal, because the map is indexed by old row numbers and gives the
    // new ones.
    const int top = topIndex_;
    const RowMap map = rows_.removeSelected();
    ++edition_;
    if (ListCount() == 0) {
        topIndex_ = 0;
        UpdateMetrics();
        DrawAll();
        emit RowsMoved(map);
        return;
    }
    // If the old first row survived, the view stays on it: with top 5 and rows 1 and 2 removed,
    // map[5] is 3. If it was removed, the old number stands until it is limited below.
    if (top >= 0 && top < map.size() && map[top] >= 0) topIndex_ = map[top];
    UpdateMetrics();
    // The last page stays full: with 10 rows left and 8 visible, the first row can be 2 at most. A
    // list shorter than the view starts at 0.
    if (ListCount() >= visibleRows_)
        topIndex_ = std::min(topIndex_, ListCount() - visibleRows_);
    else
        topIndex_ = 0;
    UpdateMetrics();
    // The scroll position follows the new first row, so the thumb shows where the view is.
    SetValue(topIndex_);
    DrawAll();
    emit RowsMoved(map);
}

void FlatList::SelectAll() {
    if (ListCount() == 0) return;
    rows_.selectAll(true);
    DrawAll();
}

void FlatList::SelectNone() {
    if (ListCount() == 0) return;
    rows_.selectAll(false);
    // The cursor goes too, since DrawAll gives the cursor row the selected background even when it
    // is not selected.
    rows_.setCursor(-1);
    rows_.setAnchor(0);
    DrawAll();
}

void FlatList::ReverseSelection() {
    // A lone row keeps its selection as it is.
    if (ListCount() < 2) return;
    rows_.invertSelection();
    rows_.setCursor(-1);
    rows_.setAnchor(0);
    DrawAll();
}

void FlatList::SortFlatList(int order) {
    // The map gives each row's new place; it is emitted last, when the rows, the view and the
    // picture already agree, so a slot that reads the list sees the new order.
    const RowMap map = rows_.sortByText(order == 1);
    ++edition_;
    keepCursorInView(std::min(topIndex_ + visibleRows_, ListCount() - 1));
    DrawAll();
    emit RowsMoved(map);
}

void FlatList::SortRandom() {
    if (ListCount() == 0) return;
    // random_ is called with a bound and by default returns a number from 0 up to, but not
    // including, that bound. A replacement has to keep to the same range.
    const RowMap map = rows_.shuffle(random_);
    ++edition_;
    keepCursorInView(topIndex_ + visibleRows_ - 1);
    DrawAll();
    emit RowsMoved(map);
}

void FlatList::keepCursorInView(int last) {
    const int cursor = rows_.cursor();
    // Nothing scrolls when the list is longer than the view and the cursor already lies between
    // the first row and `last`.
    if (ListCount() > visibleRows_ && cursor >= 0 && cursor >= topIndex_ && cursor <= last) return;
    topIndex_ = cursor;
    // The cursor becomes the first row unless that would leave blank space below. With 100 rows,
    // 10 visible and the cursor at 95, only 5 rows would follow, so the top becomes 90.
    if (ListCount() - topIndex_ < visibleRows_) topIndex_ = ListCount() - visibleRows_;
    SetValue(topIndex_);
}

void FlatList::AddItem(const QString& text, const QString& time, const QString& path, bool readIt) {
    rows_.append({text, time, path});
    ++edition_;
    // The row has to be appended already, as readItem fills the last one; the columns are measured
    // after it.
    if (text.isEmpty() && time.isEmpty() && !readIt) readItem();
    const int added = ListCount() - 1;
    widenColumns(added);
    UpdateMetrics();
    // The rows before it keep their places, so a new row below the view needs no drawing.
    if (visible(added)) DrawRow(added, false);
}

void FlatList::AddItemToLookUp(const QString& text, const QString& path) {
    // Passing true for readIt keeps AddItem from reading the tags now, even when the text is
    // empty.
    AddItem(text, QString(), path, true);
    rows_.row(ListCount() - 1).ToLookUp = true;
}

int FlatList::NextToLookUp(int from) const {
    // A negative start counts as 0, and a start past the end finds nothing.
    for (int row = std::max(from, 0); row < ListCount(); ++row)
        if (rows_.row(row).ToLookUp) return row;
    return -1;
}

void FlatList::AddItems(std::vector<FlatListItem> items) {
    if (items.empty()) return;
    // Taken before the append, when the old count is also the index of the first new row.
    const int first = ListCount();
    rows_.append(std::move(items));
    widenColumns(first);
    UpdateMetrics();
    DrawAll();
}

// The numbers of the rows are measured by their digits: the last number of each length among the
// new rows (9, 99, ... and the last row's), as wide as any of that length where digits are all
// of one width, as in the fonts of a list.
void FlatList::widenColumns(int first) {
    const QFontMetrics metrics(listFont(), surface_);
    timeWidth_ = std::max(timeWidth_, metrics.horizontalAdvance(QStringLiteral("00:00")));
    const qint64 last = ListCount();
    // With 120 rows and first 0 this measures 9, 99 and 120, then stops because 9999 / 10 is not
    // below 120. The division lets even a single row be measured, and 64 bits keep the next step
    // from overflowing.
    for (qint64 widest = 9; widest / 10 < last; widest = widest * 10 + 9) {
        const qint64 number = std::min(widest, last);
        // Numbers up to `first` belong to rows that were there before; with first 100 and 120
        // rows, only 120 is measured.
        if (number <= first) continue;
        numberWidth_ =
            std::max(numberWidth_, metrics.horizontalAdvance(QString::number(number) + u'.'));
    }
}

void FlatList::AfterRedraw() {
    topIndex_ = 0;
    UpdateMetrics();
    SetValue(0);
    DrawAll();
}

void FlatList::MoveDown() {
    const int cursor = rows_.cursor();
    // With no cursor (-1) the move goes to row 0, while in an empty list -1 >= -1 returns here.
    if (cursor >= ListCount() - 1) return;
    SetListIndex(cursor + 1);
    if (rows_.cursor() >= topIndex_ + visibleRows_) ++topIndex_;
    SetValue(topIndex_);
    DrawAll();
}

void FlatList::MoveUp() {
    const int cursor = rows_.cursor();
    // Covers both the first row and no cursor at all.
    if (cursor <= 0) return;
    SetListIndex(cursor - 1);
    if (rows_.cursor() < topIndex_) --topIndex_;
    SetValue(topIndex_);
    DrawAll();
}

void FlatList::MoveItDown() {
    const RowMap map = rows_.moveSelectedDown();
    // An empty map is taken as nothing moved: the edition stays, and neither a redraw nor a signal
    // follows.
    if (map.isEmpty()) return;
    ++edition_;
    SetListIndex(rows_.cursor() + 1);
    // One step is enough, as the cursor moved by one: with top 0 and 10 visible rows, a cursor at
    // 10 sets the value to 1.
    if (rows_.cursor() >= topIndex_ + visibleRows_) SetValue(topIndex_ + 1);
    DrawAll();
    emit RowsMoved(map);
}

void FlatList::MoveItUp() {
    const RowMap map = rows_.moveSelectedUp();
    if (map.isEmpty()) return;
    ++edition_;
    // Without the test for -1, a missing cursor would count as above the view and be handed on as
    // the scroll value.
    if (rows_.cursor() != -1 && topIndex_ > rows_.cursor()) SetValue(rows_.cursor());
    DrawAll();
    emit RowsMoved(map);
}

void FlatList::SetCurrentPlaying(int index) {
    rows_.setPlaying(index);
    // The whole view is drawn, since the row that was playing has to lose its colour as well.
    DrawAll();
}

void FlatList::Redraw() {
    surface_->update();
    raise();
}

} // namespace canterel
