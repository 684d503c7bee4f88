#pragma once

#include "core/PropertyBag.h"
#include "playlist/FlatListRows.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QTimer;

namespace canterel {

class ListSurface;
class ListScrollPart;

// The playlist's list control: numbered rows of a display text, a time and a file path, drawn on
// a surface of its own, with several rows selected, one cursor row, one row drawn as playing and
// a skinned scroll bar. Colours are red + 256 green + 65536 blue.
// A row's text is measured and drawn on its first characters, this many at most: a title holds a
// few dozen, and so many lie wider than any list even at the smallest font size. Measured whole,
// a title of millions of characters would hold every draw of its row for seconds.
inline constexpr qsizetype MostMeasuredRowCharacters = 16384;

class FlatList : public QWidget {
    Q_OBJECT
public:
    explicit FlatList(QWidget* parent = nullptr);

    // Look. Setting BackColor repeats the layout; FontSize (8 to 20) recomputes the metrics and
    // redraws; the colours only take effect with the next drawing.
    qint32 BackColor() const { return backColor_; }
    void SetBackColor(qint32 colour);
    qint16 FontSize() const { return fontSize_; }
    void SetFontSize(int points);
    QString FontName() const { return fontName_; }
    // A name that is not an installed font is ignored.
    void SetFontName(const QString& name);
    qint32 ForeColor() const { return foreColor_; }
    void SetForeColor(qint32 colour);
    qint32 SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(qint32 colour);
    qint32 SelColor() const { return selColor_; }
    void SetSelColor(qint32 colour);
    // Kept with the other colours; the drawing does not use it.
    qint32 SelectedBorder() const { return selectedBorder_; }
    void SetSelectedBorder(qint32 colour);
    qint32 PlayingForeColor() const { return playingForeColor_; }
    void SetPlayingForeColor(qint32 colour);

    // A row's fields; "" for a number that names no row, and setting one changes nothing there.
    QString ListPath(int index) const { return isRow(index) ? rows_.row(index).ItemPath : QString(); }
    void SetListPath(int index, const QString& path);
    QString ListString(int index) const { return isRow(index) ? rows_.row(index).ItemText : QString(); }
    void SetListString(int index, const QString& text);
    QString ListTime(int index) const { return isRow(index) ? rows_.row(index).ItemTime : QString(); }
    void SetListTime(int index, const QString& time);

    int ListCount() const { return rows_.count(); }
    // Changes whenever rows are added, removed, reordered or given another path (not when a
    // row's text or time is filled from its file).
    quint64 Edition() const { return edition_; }
    // The cursor row, -1 for none; setting a row selects it. No redraw, no event.
    int ListIndex() const { return rows_.cursor(); }
    void SetListIndex(int index);
    // The first visible row; setting it stores the number only.
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);
    bool Selected(int index) const { return isRow(index) && rows_.selected(index); }
    bool isRow(int index) const { return index >= 0 && index < rows_.count(); }
    int Anchor() const { return rows_.anchor(); }

    // The surface's font name only.
    void ChangeFont(const QString& name);
    void Refresh();
    void Clear();
    // Removes the selected rows.
    void RemoveItem();
    void SelectAll();
    void SelectNone();
    void ReverseSelection();
    // By display text: order 1 ascending, anything else descending.
    void SortFlatList(int order);
    void SortRandom();
    // Appends a row. With neither a text nor a time, and `readIt` false, the row is filled from
    // its file's tags.
    void AddItem(const QString& text, const QString& time = {}, const QString& path = {},
                 bool readIt = false);
    // Appends a row whose text and time are read from its file's tags later, by lookItem: an add
    // of many files shows them all first.
    void AddItemToLookUp(const QString& text, const QString& path);
    // The row's text and time are still to be read from its file's tags.
    bool ToLookUp(int index) const { return isRow(index) && rows_.row(index).ToLookUp; }
    // The first row from `from` on still to be looked up; -1 for none.
    int NextToLookUp(int from) const;
    // Appends the rows at once, as AddItem would one by one, the metrics reckoned once: a list of
    // hundreds of thousands of rows is in within a moment. A row with neither a text nor a time is
    // taken as it is (RowFromTags fills it, on any thread).
    void AddItems(std::vector<FlatListItem> items);
    // Back to the top, metrics recomputed, redrawn.
    void AfterRedraw();
    // Where a time text right-aligned at the surface's edge would begin.
    int Divider() const;
    // Fill the last row (row `num`) from its file's tags.
    void readItem();
    void lookItem(int num);
    void MoveDown();
    void MoveItDown();
    void MoveUp();
    void MoveItUp();
    // The row drawn as playing, -1 for none; setting it redraws.
    int CurrentPlaying() const { return rows_.playing(); }
    void SetCurrentPlaying(int index);
    void SetFontCharset(qint32 charset) { fontCharset_ = charset; }
    // Shows the surface's picture again and raises the control; no row is redrawn.
    void Redraw();

    // The scroll bar: `value` is the first visible row.
    int value() const { return value_; }
    void SetValue(int v);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v);
    int min() const { return min_; }
    void SetMin(int v);
    int max() const { return max_; }
    void SetMax(int v);
    void ScrollUp();
    void ScrollDown();

    int RowHeight() const { return rowHeight_; }
    int VisibleRows() const { return visibleRows_; }
    int NumberWidth() const { return numberWidth_; }
    int TimeWidth() const { return timeWidth_; }
    // The display text of a row as drawn: cut with "..." when it does not fit, or when it is
    // longer than MostMeasuredRowCharacters.
    QString ShortenText(int index) const;
    // The drawing surface, for the host's focus and a look at what is drawn.
    ListSurface* Surface() const { return surface_; }

    // The random order's source of numbers; a uniform generator unless a test sets one.
    void SetRandomSource(RandomSource random) { random_ = std::move(random); }

    // The stored properties of the host window's design.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The files of a drop, in order: songs become rows, anything else is passed over.
    void DropFiles(const QStringList& paths);

signals:
    void Click();
    // A double click or Enter made the cursor row the playing row; `index` was playing before.
    void DblClick(int index);
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void Resize();
    // A press moved the cursor; -1 when it was removed.
    void IndexChange(int index);
    // The rows were reordered or removed; the host keeps its own row numbers in step.
    void RowsMoved(const canterel::RowMap& map);
    // A stored property was changed by its set form.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Layout and drawing (FlatListDrawing.cpp).
    void Layout();
    void UpdateMetrics();
    void DrawAll();
    void DrawRow(int index, bool selectedLook);
    void drawTexts(QPainter& painter, int index, int y) const;
    QFont listFont() const;
    // The time and number columns made wide enough for the rows from `first` on.
    void widenColumns(int first);
    bool visible(int index) const { return index >= topIndex_ && index < topIndex_ + visibleRows_; }

    // Mouse and keys (FlatListSelection.cpp).
    void press(int button, int shift, double x, double y);
    void doubleClick();
    void keyDown(int keyCode);
    int rowAt(double y) const;

    // Scroll bar (FlatListScrollBar.cpp).
    void PlaceThumb();
    int ThumbTopFor(int v) const;
    int MaxThumbTop() const;
    void SyncTopIndex();
    void arrowPressed(bool up);
    void arrowReleased(bool up);
    void trackPressed(int y);
    void repeatTick();
    void stopRepeat();
    void thumbPressed(int y);
    void thumbMoved(int y);
    void thumbReleased();
    void connectScrollBar();

    // Keeps the cursor in view after a reordering; `last` is the last row counted as in view.
    void keepCursorInView(int last);
    void reordered(const RowMap& map);
    void fillFromTags(int index);

    FlatListRows rows_;
    quint64 edition_ = 0;
    ListSurface* surface_;
    ListScrollPart* track_;
    ListScrollPart* up_;
    ListScrollPart* down_;
    ListScrollPart* thumb_;
    QTimer* repeat_;
    RandomSource random_;

    qint32 backColor_ = 0xFFFFFF;
    qint32 foreColor_ = 0;
    qint32 selectedColor_ = 13811126;
    qint32 selColor_ = 0;
    qint32 selectedBorder_ = 13811126;
    qint32 playingForeColor_ = 0xC00000;
    qint16 fontSize_ = 8;
    QString fontName_ = QStringLiteral("MS Sans Serif");
    QString surfaceFontName_ = fontName_;
    qint32 fontCharset_ = 0;
    qint16 borderStyle_ = 0;

    int topIndex_ = 0;
    int rowHeight_ = 0;
    int visibleRows_ = 0;
    int numberWidth_ = 0;
    int timeWidth_ = 0;

    int min_ = 0;
    int max_ = 0;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int repeatCount_ = 0;
    QString repeatAction_;
    int trackClickY_ = 0;
    int grabOffset_ = 0;
    bool dragging_ = false;
    int lastThumbTop_ = 0;
};

// Fills a row with neither a text nor a time from its file's tags, as AddItem does: "artist -
// title" or the file's name, and its length. Touches nothing but the row: any thread may.
void RowFromTags(FlatListItem& row);

} // namespace canterel
