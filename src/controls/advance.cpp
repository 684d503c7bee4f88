/*
 * Turns mouse events on picture labels into tone, balance and effect changes. eventFilter receives
 * the events, drag_ turns a move into a place, and MoveTone, MoveBalance or MoveEffect clamps it,
 * moves the thumb and passes the value on. One drag_ serves all the thumbs, as one is dragged at a
 * time. The constructor, the resets and SetEffects move thumbs directly, so they neither emit
 * BalanceChanged nor save a level. The LEDs are not tied to the effect slots, so SetEffects must
 * run again after the slots change elsewhere.
 */
#include "controls/advance.h"

#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/clsVolume.h"
#include "platform/text/LeadingNumber.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

constexpr int AdvanceWidth = 325, AdvanceHeight = 143;
constexpr int ToneTravel = advance::ToneBottom - advance::ToneTop; // 58
constexpr int BalanceTop = 120;
constexpr int LedTops[] = {44, 66, 88, 110};
constexpr int AdvanceEffectTops[] = {44, 65, 88, 110};

// The top that shows a stored tone level (0 to 100; 50 is 59).
int toneTop(qint32 level) {
    // Tops grow downwards, so level 0 gives 88 and level 100 gives 30. The clamp keeps a stored
    // level outside 0 to 100 on the track.
    return std::clamp(platform::RoundToInt(advance::ToneBottom - level / 100.0f * ToneTravel), int(advance::ToneTop),
                      int(advance::ToneBottom));
}

QLabel* deviationLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QStringLiteral("v_lab"));
    label->setGeometry(295, 104, 16, 9);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    small.setBold(true);
    label->setFont(small);
    QPalette look = label->palette();
    look.setColor(QPalette::WindowText, QColor(167, 180, 194));
    label->setPalette(look);
    return label;
}

// The Window colour shows only on a widget that fills its own background, which is why bar_ and
// tip_ both switch autoFillBackground on.
void setColour(QWidget* bar, const QColor& colour) {
    QPalette look = bar->palette();
    look.setColor(QPalette::Window, colour);
    bar->setPalette(look);
}

} // namespace

advance::advance(QWidget* parent)
    : QWidget(parent), lit_(SkinPart(QStringLiteral("led-on"))),
      unlit_(SkinPart(QStringLiteral("led-off"))) {
    setObjectName(QStringLiteral("advan"));
    setFixedSize(AdvanceWidth, AdvanceHeight);
    background_ = SkinPicture(Skin::ToneAndEffects);
    const QPixmap horizontal = SkinPicture(Skin::HorizontalThumb), vertical = SkinPicture(Skin::VerticalThumb);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("bbg"));
    bar_->setGeometry(235, 124, 79, 3);
    bar_->setAutoFillBackground(true);
    setColour(bar_, Qt::black);
    deviation_ = deviationLabel(this);
    bassThumb_ = PanelPart(this, "bass_tmb", 246, ToneMiddle, vertical);
    trebleThumb_ = PanelPart(this, "treble_tmb", 290, ToneMiddle, vertical);
    balanceThumb_ = PanelPart(this, "balance_tmb", BalanceCentre, BalanceTop, horizontal);
    for (size_t i = 0; i < 4; ++i) {
        // The LEDs start with unlit_ itself, the pixmap LedLit compares against. The thumbs stand
        // at level 50 until SetEffects places them from the slots.
        efo_[i] = PanelPart(this, "efo", 9, LedTops[i], unlit_);
        ef_[i] = PanelPart(this, "ef", EffectLeft + 50, AdvanceEffectTops[i], horizontal);
    }
    tip_ = new QWidget(this);
    tip_->setObjectName(QStringLiteral("TIPP"));
    tip_->resize(25, 15);
    tip_->setAutoFillBackground(true);
    setColour(tip_, palette().color(QPalette::ToolTipBase));
    par_ = new QLabel(tip_);
    par_->setObjectName(QStringLiteral("par"));
    par_->setGeometry(0, 0, 25, 15);
    par_->setAlignment(Qt::AlignCenter);
    tip_->hide();

    const clsVolume& mixer = UseVolumeMixer();
    // toneMovable reads a range of 0 as a sound card without that tone control.
    bassRange_ = mixer.VolBassMax() - mixer.VolBassMin();
    trebleRange_ = mixer.VolTrebleMax() - mixer.VolTrebleMin();
    if (Theme) {
        bassThumb_->move(bassThumb_->x(), toneTop(Theme->CustomBass()));
        trebleThumb_->move(trebleThumb_->x(), toneTop(Theme->CustomTreble()));
    }
}

void advance::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, background_);
}

void advance::ResetAll() {
    bassThumb_->move(bassThumb_->x(), ToneMiddle);
    trebleThumb_->move(trebleThumb_->x(), ToneMiddle);
    // Whole-number halves: a range of 65535 gives 32767. The mixer is set whether or not MidiMode
    // is on.
    bassMiddle_ = bassRange_ / 2;
    trebleMiddle_ = trebleRange_ / 2;
    clsVolume& mixer = UseVolumeMixer();
    mixer.SetVolumeLevelBass(bassMiddle_);
    mixer.SetVolumeLevelTreble(trebleMiddle_);
}

void advance::ResetBalance() {
    setColour(bar_, Qt::black);
    deviation_->setText(QStringLiteral("0"));
    balanceThumb_->move(BalanceCentre, BalanceTop);
}

void advance::SetEffects() {
    for (size_t i = 0; i < 4; ++i) {
        ShowLed(efo_[i], VoiceEffectSlots[i].On, lit_, unlit_);
        // A level beyond 0 to 100 rests the thumb at the end of its track; the slot keeps its
        // value.
        ef_[i]->move(std::clamp(EffectLeft + VoiceEffectSlots[i].Level, EffectLeft, EffectRight),
                     AdvanceEffectTops[i]);
    }
}

// A tone thumb moves for audio songs (the song's equaliser) and, for MIDI songs, only when the
// sound card has that tone control.
bool advance::toneMovable(const QLabel* thumb) const {
    return !MidiMode || (thumb == bassThumb_ ? bassRange_ : trebleRange_) > 0;
}

void advance::MoveTone(QLabel* thumb, int top) {
    top = std::clamp(top, int(ToneTop), int(ToneBottom));
    // The clamp comes first, so a pointer dragged on past the end gives the same top again and the
    // action is not repeated.
    if (top == thumb->y()) return;
    thumb->move(thumb->x(), top);
    toneAction(thumb, top);
}

void advance::toneAction(QLabel* thumb, int top) {
    const bool bass = thumb == bassThumb_;
    // The share is 0 at the bottom and 1 at the top. Top 59 gives 29 / 58 = 0.5, so level 50, and
    // with a mixer range of 65535 the value 32767.
    const double share = double(ToneBottom - top) / ToneTravel;
    const auto level = static_cast<qint32>(std::floor(share * 100));
    const qint32 range = bass ? bassRange_ : trebleRange_;
    if (MidiMode && range > 0) {
        const auto value = static_cast<qint32>(std::floor(share * range));
        if (bass)
            UseVolumeMixer().SetVolumeLevelBass(value);
        else
            UseVolumeMixer().SetVolumeLevelTreble(value);
    } else if (Stream != 0) {
        SetToneBand(bass ? BassEqFx : TrebleEqFx, bass ? BassCentre : TrebleCentre, level);
    }
    // The level is saved even when neither the mixer nor a stream took it; the constructor places
    // the thumb from it.
    if (!Theme) return;
    if (bass)
        Theme->SetCustomBass(level);
    else
        Theme->SetCustomTreble(level);
}

void advance::MoveBalance(int left) {
    left = std::clamp(left, int(BalanceLeft), int(BalanceRight));
    if (left == balanceThumb_->x()) return;
    balanceThumb_->move(left, BalanceTop);
    // The distance runs from 0 to 32 and has no sign, so both sides look alike. At left 283 it is
    // 16: red 128, label 5, and (283 - 235) / 64 * 20000 = 15000 emitted. At either end 32 * 8 =
    // 256 is cut to 255 and the label reads 10.
    const int d = std::abs(left - BalanceCentre);
    setColour(bar_, QColor(std::min(255, d * 8), 0, 0));
    deviation_->setText(QString::number(d * 10 / 32));
    emit BalanceChanged((left - BalanceLeft) / 64.0 * 20000);
}

void advance::MoveEffect(int i, int left) {
    // A switched-off effect keeps its level: its thumb does not move, and the slot is left alone.
    if (!LedLit(efo(i), unlit_)) return;
    QLabel* thumb = ef(i);
    left = std::clamp(left, int(EffectLeft), int(EffectRight));
    if (left == thumb->x()) return;
    thumb->move(left, thumb->y());
    const int level = left - EffectLeft;
    par_->setText(QString::number(level));
    SetVoiceEffectLevel(i - 1, level);
    // Keeps the tip at showTip's offset from the thumb while it is dragged; it is not shown from
    // here, so a call without a press leaves it hidden.
    tip_->move(left - 4, thumb->y() - 18);
}

void advance::effectClicked(int i) {
    // The LED shown, not the slot, decides the new state, so a stale LED would make the click set
    // the state the slot already has.
    const bool on = !LedLit(efo(i), unlit_);
    ShowLed(efo(i), on, lit_, unlit_);
    SetVoiceEffectOn(i - 1, on);
}

// A press on the thumb of a switched-on effect shows its level in the tip; the left button
// starts a drag.
void advance::effectPressed(int i, Qt::MouseButton button, double x) {
    if (!LedLit(efo(i), unlit_)) return;
    // Other buttons only show the tip; without Press the moves that follow find no drag and leave
    // the thumb where it is.
    if (button == Qt::LeftButton) drag_.Press(x);
    par_->setText(QString::number(VoiceEffectSlots[size_t(i - 1)].Level));
    showTip(i);
}

void advance::showTip(int i) {
    tip_->move(ef(i)->x() - 4, ef(i)->y() - 18);
    tip_->show();
    tip_->raise();
}

bool advance::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    // The position is relative to the label under the filter, not to the page, as ThumbDrag::Moved
    // expects.
    const QPointF at = mouse->position();
    const bool press = type == QEvent::MouseButtonPress;
    const bool left = mouse->button() == Qt::LeftButton;
    auto* thumb = qobject_cast<QLabel*>(watched);
    // Releasing any button ends the drag and hides the tip. Past this block an event that is not a
    // press is a move.
    if (type == QEvent::MouseButtonRelease) {
        drag_.Release();
        tip_->hide();
        return true;
    }
    if (thumb == bassThumb_ || thumb == trebleThumb_) {
        if (press && left && toneMovable(thumb)) drag_.Press(at.y());
        // A move event carries no button of its own, so `left` is false here and drag_ alone tells
        // that a drag is on. A refused press never reached drag_.Press, which keeps the thumb
        // still.
        if (!press && drag_.Dragging())
            MoveTone(thumb, drag_.Moved(thumb->y(), at.y(), ToneTop, ToneBottom));
        return true;
    }
    if (thumb == balanceThumb_) {
        if (press && left) drag_.Press(at.x());
        if (!press && drag_.Dragging())
            MoveBalance(drag_.Moved(thumb->x(), at.x(), BalanceLeft, BalanceRight));
        return true;
    }
    for (int i = 1; i <= 4; ++i) {
        if (watched == efo(i) && press && left) effectClicked(i);
        // An LED or another effect's thumb goes no further in this pass; the code below is for
        // thumb `i` alone.
        if (watched != ef(i)) continue;
        if (press) effectPressed(i, mouse->button(), at.x());
        if (!press && drag_.Dragging())
            MoveEffect(i, drag_.Moved(thumb->x(), at.x(), EffectLeft, EffectRight));
    }
    // Presses and moves that changed nothing are consumed too, so the label does not handle them.
    return true;
}

} // namespace canterel
