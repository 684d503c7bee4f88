// The list's life in its host window: the stored properties of the host's design and the layout
// repeated whenever the control's size changes.
#include "playlist/FlatList.h"

#include "playlist/ListScrollPart.h"
#include "playlist/ListSurface.h"

#include <QPalette>

namespace canterel {

namespace {
// The stored properties' defaults.
constexpr qint32 DefaultMax = 2147483647;
constexpr int DefaultLargeChange = 10;
constexpr qint32 DefaultBackColor = 0xFFFFFF;
constexpr qint32 DefaultSelected = 13811126;
constexpr qint32 DefaultPlaying = 0xC00000;
constexpr int ScrollBarWidth = 10;
constexpr int SurfaceMargin = 19;
const QString DefaultFontName = QStringLiteral("MS Sans Serif");

int ReadInt(const PropertyBag& bag, const char* key, int defaultValue) {
    return bag.ReadProperty(QLatin1String(key), defaultValue).toInt();
}
} // namespace

// The values go straight into their fields, without the limits and side effects of the set forms;
// the first layout follows when the host sizes the control.
void FlatList::ReadProperties(const PropertyBag& bag) {
    max_ = ReadInt(bag, "Max", DefaultMax);
    min_ = ReadInt(bag, "Min", 0);
    value_ = ReadInt(bag, "Value", 0);
    largeChange_ = ReadInt(bag, "LargeChange", DefaultLargeChange);
    smallChange_ = ReadInt(bag, "SmallChange", 1);
    fontSize_ = static_cast<qint16>(ReadInt(bag, "FontSize", 8));
    fontName_ = bag.ReadProperty(QStringLiteral("FontName"), DefaultFontName).toString();
    // Rows are never stored: a stored row count or cursor would name rows the list does not hold.
    topIndex_ = ReadInt(bag, "TopIndex", 0);
    backColor_ = ReadInt(bag, "BackColor", DefaultBackColor);
    foreColor_ = ReadInt(bag, "ForeColor", 0);
    selectedColor_ = ReadInt(bag, "SelectedColor", DefaultSelected);
    selColor_ = ReadInt(bag, "SelColor", 0);
    selectedBorder_ = ReadInt(bag, "SelectedBorder", DefaultSelected);
    playingForeColor_ = ReadInt(bag, "PlayingForeColor", DefaultPlaying);
    borderStyle_ = static_cast<qint16>(ReadInt(bag, "BorderStyle", 0));
    surface_->setBackground(ColourOf(backColor_));
    surfaceFontName_ = fontName_;
}

void FlatList::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Min"), min_, 0);
    bag.WriteProperty(QStringLiteral("Max"), max_, DefaultMax);
    bag.WriteProperty(QStringLiteral("Value"), value_, 0);
    bag.WriteProperty(QStringLiteral("LargeChange"), largeChange_, DefaultLargeChange);
    bag.WriteProperty(QStringLiteral("SmallChange"), smallChange_, 1);
    bag.WriteProperty(QStringLiteral("TopIndex"), topIndex_, 0);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, 0);
    bag.WriteProperty(QStringLiteral("FontName"), fontName_, DefaultFontName);
    bag.WriteProperty(QStringLiteral("FontSize"), fontSize_, 8);
    bag.WriteProperty(QStringLiteral("SelectedColor"), selectedColor_, DefaultSelected);
    bag.WriteProperty(QStringLiteral("SelColor"), selColor_, 0);
    bag.WriteProperty(QStringLiteral("SelectedBorder"), selectedBorder_, DefaultSelected);
    bag.WriteProperty(QStringLiteral("PlayingForeColor"), playingForeColor_, DefaultPlaying);
    bag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 0);
}

void FlatList::resizeEvent(QResizeEvent*) {
    Layout();
}

void FlatList::Layout() {
    const int w = width();
    const int h = height();
    QPalette look = palette();
    look.setColor(QPalette::Window, ColourOf(backColor_));
    setPalette(look);
    setAutoFillBackground(true);
    surface_->setBackground(ColourOf(backColor_));
    surface_->setGeometry(0, 0, std::max(0, w - SurfaceMargin), h);
    surface_->fitPicture();
    track_->setGeometry(w - ScrollBarWidth, 0, ScrollBarWidth, h);
    up_->move(w - ScrollBarWidth, 0);
    down_->move(w - ScrollBarWidth, h - ScrollBarWidth);
    thumb_->move(up_->x(), thumb_->y());
    track_->lower();
    UpdateMetrics();
    PlaceThumb();
    DrawAll();
    emit Resize();
}

} // namespace canterel
