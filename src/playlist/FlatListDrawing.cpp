// The list's metrics and drawing: rows are drawn on the surface's persistent picture, only the
// visible ones, and shown with the next repaint.
#include "playlist/FlatList.h"

#include "playlist/ListSurface.h"

#include <QFontMetrics>
#include <QPainter>

namespace canterel {

QFont FlatList::listFont() const {
    QFont font(surfaceFontName_);
    // Qt accepts only point sizes above zero, whatever fontSize_ holds.
    font.setPointSize(std::max<int>(1, fontSize_));
    return font;
}

void FlatList::UpdateMetrics() {
    const QFontMetrics metrics(listFont(), surface_);
    rowHeight_ = metrics.height() + 3;
    // Only whole rows count: at a height of 100 and rows of 16 this is 6, and the 4 pixels left
    // over stay blank.
    visibleRows_ = height() / rowHeight_;
    // When all rows fit there is nothing to scroll. With the same sizes 6 rows take 96 and fit; 7
    // take 112, so the maximum becomes 7 - 6 = 1. The product is taken in 64 bits because a very
    // long list could overflow an int.
    if (static_cast<qint64>(ListCount()) * rowHeight_ <= height()) {
        SetMax(0);
        SetValue(0);
        return;
    }
    SetMax(ListCount() - visibleRows_);
    PlaceThumb();
}

void FlatList::DrawAll() {
    QImage& picture = surface_->picture();
    picture.fill(ColourOf(backColor_));
    // A null picture cannot be painted on, so before the layout only the update is asked for.
    if (ListCount() > 0 && !picture.isNull()) {
        QPainter painter(&picture);
        painter.setFont(listFont());
        const int first = std::max(0, topIndex_);
        for (int i = first; i < topIndex_ + visibleRows_ && i < ListCount(); ++i) {
            const int y = rowHeight_ * (i - topIndex_) + 1;
            const bool marked = rows_.selected(i) || i == rows_.cursor();
            if (marked)
                painter.fillRect(QRect(QPoint(1, y - 1), QPoint(surface_->width() - 1, y + rowHeight_ - 1)),
                                 ColourOf(selectedColor_));
            // The playing colour wins over the selected one. A cursor row that is not selected
            // keeps the ordinary text colour on the marked background.
            qint32 text = rows_.selected(i) ? selColor_ : foreColor_;
            if (i == rows_.playing()) text = playingForeColor_;
            painter.setPen(ColourOf(text));
            drawTexts(painter, i, y);
        }
    }
    surface_->update();
}

void FlatList::DrawRow(int index, bool selectedLook) {
    if (surface_->picture().isNull()) return; // not laid out yet
    const int y = (index - topIndex_) * rowHeight_ + 1;
    const int right = surface_->width() - 1;
    QPainter painter(&surface_->picture());
    painter.setFont(listFont());
    const QRect box(QPoint(1, y - 1), QPoint(right, y + rowHeight_ - 1));
    if (selectedLook) {
        painter.fillRect(box, ColourOf(selectedColor_));
        painter.setPen(ColourOf(selColor_));
    } else {
        // The box shares its edge lines with its neighbours; a selected neighbour gets its line back.
        painter.fillRect(box, ColourOf(backColor_));
        painter.setPen(ColourOf(selectedColor_));
        // Only neighbours inside the view are considered, above and below alike.
        if (index > 0 && index >= topIndex_ && rows_.selected(index - 1))
            painter.drawLine(1, y - 1, right, y - 1);
        if (index < ListCount() - 1 && index + 1 < topIndex_ + visibleRows_ && rows_.selected(index + 1))
            painter.drawLine(1, y + rowHeight_ - 1, right, y + rowHeight_ - 1);
        painter.setPen(ColourOf(foreColor_));
    }
    // Set last, so that it overrides the text colour of either look.
    if (index == rows_.playing()) painter.setPen(ColourOf(playingForeColor_));
    drawTexts(painter, index, y);
    surface_->update();
}

void FlatList::drawTexts(QPainter& painter, int index, int y) const {
    const QFontMetrics metrics = painter.fontMetrics();
    // drawText places text by its baseline, hence the ascent.
    const int baseline = y + 1 + metrics.ascent();
    const QString number = QString::number(index + 1) + u'.';
    // Right-aligned, so the dots of all the numbers stand in one column.
    painter.drawText(numberWidth_ - metrics.horizontalAdvance(number), baseline, number);
    painter.drawText(numberWidth_ + 6, baseline, ShortenText(index));
    const QString& time = rows_.row(index).ItemTime;
    painter.drawText(surface_->width() - 6 - metrics.horizontalAdvance(time), baseline, time);
}

QString FlatList::ShortenText(int index) const {
    const QFontMetrics metrics(listFont(), surface_);
    // What remains between the number and time columns after the margins: a surface of 300 with
    // columns of 20 and 40 leaves 218.
    const int available = surface_->width() - 10 - numberWidth_ - timeWidth_ - 12;
    const QString& whole = rows_.row(index).ItemText;
    // Only the measured part of a text is drawn, and a text beyond it is cut behind it.
    const bool beyond = whole.size() > MostMeasuredRowCharacters;
    const QStringView text =
        QStringView(whole).first(std::min(whole.size(), MostMeasuredRowCharacters));
    if (!beyond && metrics.horizontalAdvance(whole) <= available) return whole;
    const QString dots = QStringLiteral("...");
    // The longest start of the text that fits with "..." behind it; widths grow with the length.
    qsizetype fits = 0;
    // The end that is known not to fit. A whole text has just been measured as too wide, but the
    // cut start of a longer one has not, so its full length must still be open to the search.
    qsizetype tooLong = beyond ? text.size() + 1 : text.size();
    // With 10 characters of which 6 fit, the middles 5, 7 and 6 are tried and the search ends at
    // 6. If not even one fits, the dots stand alone.
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.first(middle).toString() + dots) <= available)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.first(fits).toString() + dots;
}

int FlatList::Divider() const {
    const QFontMetrics metrics(listFont(), surface_);
    return surface_->width() - metrics.horizontalAdvance(QStringLiteral("00:00"));
}

} // namespace canterel
