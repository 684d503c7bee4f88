// The list's own scroll bar: its position is the first visible row; arrows and the track repeat
// while held, the thumb drags.
#include "playlist/FlatList.h"

#include "core/Dialogs.h"
#include "ui/SkinPictures.h"
#include "platform/text/LeadingNumber.h"
#include "playlist/ListScrollPart.h"

#include <QLocale>
#include <QTimer>
#include <limits>

namespace canterel {

namespace {
// The thumb's highest position, where the scroll range starts.
constexpr int ThumbTopMin = 12;
// A step outside 1 to 32767 falls back to 1 and is not cut to the nearest limit: 40000 becomes 1.
constexpr int StepMax = 32767;
// Repeating begins once the press has lasted this many ticks.
constexpr int RepeatDelayTicks = 10;
// Held as a double because max - min can overflow an int: 2147483647 - (-1) must compare as too
// large.
constexpr double LargestRange = std::numeric_limits<qint32>::max();

void InvalidProperty(const QString& text) {
    CurrentDialogs().messageBox(nullptr, QStringLiteral("Error"),
                                QStringLiteral("Invalid property value. ") + text,
                                MessageIcon::Critical, MessageButtons::Ok);
}

QString RangeMessage(bool grouped) {
    const QString limit = grouped ? QLocale().toString(std::numeric_limits<qint32>::max())
                                  : QString::number(std::numeric_limits<qint32>::max());
    return QStringLiteral("Difference between Min and Max values cannot exceed ") + limit;
}
} // namespace

// The presses on arrows and track start the repeat timer, and their releases stop it, so the two
// signals must stay paired.
void FlatList::connectScrollBar() {
    connect(up_, &ListScrollPart::pressed, this, [this] { arrowPressed(true); });
    connect(up_, &ListScrollPart::released, this, [this] { arrowReleased(true); });
    connect(down_, &ListScrollPart::pressed, this, [this] { arrowPressed(false); });
    connect(down_, &ListScrollPart::released, this, [this] { arrowReleased(false); });
    connect(track_, &ListScrollPart::pressed, this, &FlatList::trackPressed);
    connect(track_, &ListScrollPart::released, this, &FlatList::stopRepeat);
    connect(thumb_, &ListScrollPart::pressed, this, &FlatList::thumbPressed);
    connect(thumb_, &ListScrollPart::moved, this, &FlatList::thumbMoved);
    connect(thumb_, &ListScrollPart::released, this, &FlatList::thumbReleased);
}

// value_ is limited first because PlaceThumb and SyncTopIndex both read it. PropertyChanged goes
// out even when the value stays the same, but the rows are redrawn just when the top row changes.
void FlatList::SetValue(int v) {
    value_ = v < min_ ? min_ : (v > max_ ? max_ : v);
    PlaceThumb();
    SyncTopIndex();
    emit PropertyChanged(QStringLiteral("Value"));
}

void FlatList::SetSmallChange(int v) {
    smallChange_ = v < 1 || v > StepMax ? 1 : v;
    emit PropertyChanged(QStringLiteral("SmallChange"));
}

void FlatList::SetLargeChange(int v) {
    largeChange_ = v < 1 || v > StepMax ? 1 : v;
    emit PropertyChanged(QStringLiteral("LargeChange"));
}

void FlatList::SetMin(int v) {
    if (static_cast<double>(max_) - v > LargestRange) {
        InvalidProperty(RangeMessage(true));
        return;
    }
    // min_ must be set before SetValue, which limits against it; a value below the new minimum is
    // pulled up to it.
    min_ = v;
    SetValue(value_ < v ? v : value_);
    Layout();
    emit PropertyChanged(QStringLiteral("Min"));
}

void FlatList::SetMax(int v) {
    if (v < min_) {
        InvalidProperty(QStringLiteral("Max property must be larger than Min property."));
        return;
    }
    if (static_cast<double>(v) - min_ > LargestRange) {
        InvalidProperty(RangeMessage(false));
        return;
    }
    max_ = v;
    emit PropertyChanged(QStringLiteral("Max"));
}

// The lowest thumb position, with its bottom edge touching the down arrow.
int FlatList::MaxThumbTop() const {
    return down_->y() - thumb_->height();
}

// Maps a value linearly onto the thumb's travel: with a lowest top of 112, min 0 and max 50, value
// 25 gives 12 + 100 * 25 / 50 = 62. A max_ of 0 means there is nothing to scroll.
int FlatList::ThumbTopFor(int v) const {
    if (max_ == 0) return 0;
    const double span = MaxThumbTop() - ThumbTopMin;
    return qRound(ThumbTopMin + span * (static_cast<double>(v) - min_) / (static_cast<double>(max_) - min_));
}

void FlatList::PlaceThumb() {
    if (max_ == 0) {
        thumb_->move(thumb_->x(), ThumbTopMin);
        return;
    }
    // The 10 must match ScrollBarWidth in the layout code, or the thumb leaves its track.
    thumb_->move(width() - 10, ThumbTopFor(value_));
}

void FlatList::SyncTopIndex() {
    if (topIndex_ == value_) return;
    topIndex_ = value_;
    DrawAll();
}

void FlatList::ScrollUp() {
    // Once a held press has begun repeating, this does nothing, so the timer alone sets the pace.
    if (max_ != 0 && repeatCount_ <= RepeatDelayTicks) SetValue(value_ - smallChange_);
}

void FlatList::ScrollDown() {
    if (max_ != 0 && repeatCount_ <= RepeatDelayTicks) SetValue(value_ + smallChange_);
}

void FlatList::arrowPressed(bool up) {
    ListScrollPart* arrow = up ? up_ : down_;
    arrow->setPicture(LoadSkinPart(up ? QStringLiteral("list-scroll-up-pressed")
                                      : QStringLiteral("list-scroll-down-pressed")));
    // No step is taken here: a short press steps on release, a long one from repeatTick.
    if (max_ == 0) return;
    repeatAction_ = up ? QStringLiteral("UpSmall") : QStringLiteral("DownSmall");
    repeat_->start();
}

void FlatList::arrowReleased(bool up) {
    ListScrollPart* arrow = up ? up_ : down_;
    arrow->setPicture(LoadSkinPart(up ? QStringLiteral("list-scroll-up")
                                      : QStringLiteral("list-scroll-down")));
    if (max_ == 0) return;
    // A press that ended before repeating began moves one step.
    if (repeatCount_ <= RepeatDelayTicks) SetValue(value_ + (up ? -smallChange_ : smallChange_));
    // Must come after the test above, as it zeroes the tick count that tells a short press from a
    // long one.
    stopRepeat();
}

// Unlike the arrows, the track pages at once on the press; holding it goes on paging from
// repeatTick. The track starts at y 0, so y compares directly with the thumb's position.
void FlatList::trackPressed(int y) {
    trackClickY_ = y;
    if (thumb_->y() >= trackClickY_) {
        SetValue(value_ - largeChange_);
        repeatAction_ = QStringLiteral("UpLarge");
    } else {
        SetValue(value_ + largeChange_);
        repeatAction_ = QStringLiteral("DownLarge");
    }
    repeat_->start();
}

void FlatList::stopRepeat() {
    repeat_->stop();
    repeatCount_ = 0;
}

// The first eleven ticks are just counted, so the twelfth is the first to scroll.
void FlatList::repeatTick() {
    if (repeatCount_ <= RepeatDelayTicks) {
        ++repeatCount_;
        return;
    }
    if (repeatAction_ == QStringLiteral("UpSmall")) {
        SetValue(value_ - smallChange_);
    } else if (repeatAction_ == QStringLiteral("DownSmall")) {
        SetValue(value_ + smallChange_);
    } else if (repeatAction_ == QStringLiteral("UpLarge")) {
        // Paging stops once the thumb would pass the pressed point.
        if (ThumbTopFor(value_ - largeChange_) + ThumbTopMin >= trackClickY_) SetValue(value_ - largeChange_);
    } else if (repeatAction_ == QStringLiteral("DownLarge")) {
        // With travel 12 to 112, min 0, max 50, value 20 and a page of 10, the next top is 72; a
        // press at 70 therefore pages no further.
        if (ThumbTopFor(value_ + largeChange_) <= trackClickY_) SetValue(value_ + largeChange_);
    }
}

void FlatList::thumbPressed(int y) {
    // Where in the thumb it was grabbed, so that this point stays under the pointer during the
    // drag.
    grabOffset_ = y;
    dragging_ = true;
    lastThumbTop_ = thumb_->y() + y;
    thumb_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-thumb-pressed")));
}

void FlatList::thumbMoved(int y) {
    if (max_ == 0 || !dragging_) return;
    const int maxTop = MaxThumbTop();
    // y is measured inside the thumb: a thumb at 40 grabbed at 5 and now reporting 9 goes to 44.
    int newTop = thumb_->y() + y - grabOffset_;
    if (newTop >= maxTop) newTop = maxTop;
    if (newTop < ThumbTopMin + 1) newTop = ThumbTopMin;
    if (newTop == lastThumbTop_) return;
    thumb_->move(thumb_->x(), newTop);
    const double share = maxTop == ThumbTopMin ? 0.0
                                                : static_cast<double>(newTop - ThumbTopMin) / (maxTop - ThumbTopMin);
    // The reverse of ThumbTopFor, with halves rounded to even: top 37 of 12 to 112 and max 50
    // gives 12.5, so 12. It bypasses SetValue, whose PlaceThumb would pull the thumb back to 36
    // while it is being dragged.
    value_ = static_cast<int>(platform::RoundHalfEven(share * (static_cast<double>(max_) - min_) + min_));
    lastThumbTop_ = newTop;
    SyncTopIndex();
}

void FlatList::thumbReleased() {
    dragging_ = false;
    thumb_->setPicture(LoadSkinPart(QStringLiteral("list-scroll-thumb")));
}

} // namespace canterel
