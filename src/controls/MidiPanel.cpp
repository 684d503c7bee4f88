/*
 * Shows the MIDI channel strips and turns mouse work on them into signals. The Set methods bring
 * values in: they store them and move the parts without emitting anything. The mouse takes the
 * other way, through eventFilter to the drag and click handlers, which update the strip, emit
 * chVolume or chBalance for the sound and then StripChanged with the strip's whole state. A strip
 * must be enabled before its switch, volume and balance are set, because the parts of a disabled
 * strip do not move.
 */
#include "controls/MidiPanel.h"

#include "core/LanguageTexts.h"
#include "ui/SkinPictures.h"
#include "controls/Instrum.h"
#include "engine/MidiPlayer.h"
#include "platform/text/LeadingNumber.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

constexpr int MidiPanelWidth = 323, MidiPanelHeight = 143;
constexpr int StripWidth = 20;
constexpr int TickTop = 15, LabelTop = 96, SwitchTop = 109, InstrumentTop = 122;
// The balance tick's steps, left to right; the rightmost is 128, as the strips have always sent.
constexpr std::array<qint16, 13> BalanceSteps = {0,  10, 21, 32,  42,  53, 64,
                                                 75, 85, 96, 106, 117, 128};
const QColor LitLabel(198, 210, 223), DimLabel(134, 148, 164);

// One pixel is one balance step: channel 2 at step 6 gives 20 * 2 + 4 + 6 = 50.
int tickLeft(int channel, int step) {
    return StripWidth * channel + 4 + step;
}

// Step 6 is the middle of the 13 steps and stands for balance 64.
int centreStep() {
    return 6;
}

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette look = label->palette();
    look.setColor(QPalette::WindowText, colour);
    label->setPalette(look);
}

} // namespace

MidiPanel::MidiPanel(QWidget* parent)
    : QWidget(parent), background_(SkinPicture(Skin::MidiChannels)),
      pon_(SkinPart(QStringLiteral("midi-switch-on"))), off_(SkinPart(QStringLiteral("midi-switch-off"))),
      out_(SkinPart(QStringLiteral("midi-switch-out"))), ion_(SkinPart(QStringLiteral("midi-instrument-on"))),
      ioff_(SkinPart(QStringLiteral("midi-instrument-off"))), enb_(SkinPart(QStringLiteral("midi-thumb"))),
      dis_(SkinPart(QStringLiteral("midi-thumb-disabled"))), tick_(SkinPart(QStringLiteral("midi-balance-tick"))) {
    setObjectName(QStringLiteral("panel"));
    setFixedSize(MidiPanelWidth, MidiPanelHeight);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6);
    // Channels count from 0 in the code and the signals, but from 1 on the labels and in the
    // tooltips.
    for (int n = 0; n < Channels; ++n) {
        Strip& strip = strips_[n];
        const int x = StripWidth * n;
        strip.label = new QLabel(QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')), this);
        strip.label->setFont(small);
        strip.label->setGeometry(x + 7, LabelTop, 10, 10);
        strip.volumeThumb = part(x + 7, VolumeBottom, enb_);
        strip.balanceTick = part(tickLeft(n, centreStep()), TickTop, tick_);
        strip.onoff = part(x + 5, SwitchTop, off_);
        strip.instrument = part(x + 5, InstrumentTop, ioff_);
        const QString number = QStringLiteral(" %1").arg(n + 1);
        strip.onoff->setToolTip(GetText(QStringLiteral("ChannelSwitch")) + number);
        strip.instrument->setToolTip(GetText(QStringLiteral("ChannelInstrument")) + number);
        strip.volumeThumb->setToolTip(GetText(QStringLiteral("ChannelVolume")) + number);
    }
    // Leaves the strips disabled until SetChannelEnabled is called for a channel.
    Reset();
}

// Parts made here send their mouse events to eventFilter; the number labels are made without it
// and take no clicks.
QLabel* MidiPanel::part(int left, int top, const QPixmap& picture) {
    auto* label = new QLabel(this);
    label->setPixmap(picture);
    label->setGeometry(left, top, picture.width(), picture.height());
    label->installEventFilter(this);
    return label;
}

void MidiPanel::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, background_);
}

// The flag is kept in the player alone, so the panel has no copy that could differ.
bool MidiPanel::Mute() const {
    return UseMidiPlayer().Mute;
}

// Sets the flag only; no volume is sent from here.
void MidiPanel::SetMute(bool on) {
    UseMidiPlayer().Mute = on;
}

void MidiPanel::InstrumentTooltip(int index, const QString& tip) {
    strips_[index].instrument->setToolTip(tip);
}

// Resets how the strips look. Their stored volume and balance and the instrument tooltips stay as
// they were.
void MidiPanel::Reset() {
    for (int n = 0; n < Channels; ++n)
        SetChannelEnabled(n, false);
}

// The look is kept as well as drawn, because later drags and clicks decide by it what to send.
void MidiPanel::showSwitch(int channel, SwitchLook look) {
    Strip& strip = strips_[channel];
    strip.look = look;
    strip.onoff->setPixmap(look == SwitchLook::On ? pon_ : look == SwitchLook::Off ? off_ : out_);
}

// Enabling turns the switch on but leaves the thumb and tick where they are, so the volume and
// balance must be set afterwards. Disabling puts the thumb at the bottom and the tick at the
// centre.
void MidiPanel::SetChannelEnabled(int channel, bool value) {
    Strip& strip = strips_[channel];
    strip.enabled = value;
    if (value) {
        showSwitch(channel, SwitchLook::On);
        strip.volumeThumb->setPixmap(enb_);
        setLabelColour(strip.label, LitLabel);
        strip.instrument->setPixmap(ion_);
        return;
    }
    strip.volumeThumb->move(strip.volumeThumb->x(), VolumeBottom);
    strip.volumeThumb->setPixmap(dis_);
    showSwitch(channel, SwitchLook::Out);
    setLabelColour(strip.label, DimLabel);
    strip.balanceTick->move(tickLeft(channel, centreStep()), TickTop);
    strip.instrument->setPixmap(ioff_);
}

void MidiPanel::SetChannelSwitch(int channel, bool on) {
    if (strips_[channel].enabled) showSwitch(channel, on ? SwitchLook::On : SwitchLook::Off);
}

// The value is stored for a disabled strip too; only the thumb stays put.
void MidiPanel::SetChannelVolume(int channel, qint16 volume) {
    Strip& strip = strips_[channel];
    strip.volume = volume;
    if (strip.enabled) strip.volumeThumb->move(strip.volumeThumb->x(), TopOfVolume(volume));
}

void MidiPanel::SetChannelBalance(int channel, qint16 balance) {
    Strip& strip = strips_[channel];
    strip.balance = balance;
    // A balance that is not one of the steps, such as 50, is stored but leaves the tick where it
    // was.
    const int step = StepOfBalance(balance);
    if (strip.enabled && step >= 0) strip.balanceTick->move(tickLeft(channel, step), TickTop);
}

// 56 pixels of travel stand for 128: a thumb 28 pixels above the bottom reads 64.
qint16 MidiPanel::VolumeAtTop(int top) {
    return static_cast<qint16>(std::floor((VolumeBottom - top) / 56.0 * 128));
}

// Not an exact inverse of VolumeAtTop, as both round down: one pixel up reads 2, yet volume 2 puts
// the thumb at the bottom. Keep the stored volume rather than reading it back from the thumb.
int MidiPanel::TopOfVolume(int volume) {
    return VolumeBottom - static_cast<int>(std::floor(volume / 128.0 * 56));
}

qint16 MidiPanel::BalanceOfStep(int step) {
    return step >= 0 && step < int(BalanceSteps.size()) ? BalanceSteps[size_t(step)] : qint16(-1);
}

// Only exact matches count: 64 gives step 6, 65 gives -1.
int MidiPanel::StepOfBalance(int balance) {
    const auto at = std::find(BalanceSteps.begin(), BalanceSteps.end(), balance);
    return at == BalanceSteps.end() ? -1 : int(at - BalanceSteps.begin());
}

bool MidiPanel::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    for (int n = 0; n < Channels; ++n) {
        const Strip& strip = strips_[n];
        const bool click = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
        if (watched == strip.onoff && click) switchClicked(n);
        if (watched == strip.instrument && click) instrumentClicked(n);
        // Clicks on the switch and the instrument are acted on but not consumed, while thumb and
        // tick events end here.
        if (watched != strip.volumeThumb && watched != strip.balanceTick) continue;
        if (type == QEvent::MouseButtonPress) {
            if (mouse->button() != Qt::LeftButton || !strip.enabled) return true;
            // The point held within the part. One pair serves all the strips, since Qt sends the
            // moves to the part that was pressed.
            pressX_ = at.x();
            pressY_ = at.y();
            dragging_ = true;
        } else if (type == QEvent::MouseButtonRelease) {
            dragging_ = false;
        } else if (dragging_ && watched == strip.volumeThumb) {
            thumbMoved(n, at.y());
        } else if (dragging_) {
            tickMoved(n, at.x());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MidiPanel::thumbMoved(int channel, int y) {
    Strip& strip = strips_[channel];
    // The pointer's position is relative to the thumb, which moves along. A thumb at 60, held at
    // 4, with the pointer now at 7 goes to 60 - (4 - 7) = 63, then is kept within its travel.
    const int top =
        std::clamp(platform::RoundToInt(strip.volumeThumb->y() - (pressY_ - y)), VolumeTop, VolumeBottom);
    if (top == strip.volumeThumb->y()) return;
    strip.volumeThumb->move(strip.volumeThumb->x(), top);
    strip.volume = VolumeAtTop(top);
    // A switched-off channel stays silent, as its switch shows: the drag sets the volume it comes
    // back at.
    if (!Mute() && strip.look == SwitchLook::On) emit chVolume(qint16(channel), strip.volume);
    tellStrip(channel);
}

void MidiPanel::tickMoved(int channel, int x) {
    Strip& strip = strips_[channel];
    const int left = std::clamp(platform::RoundToInt(strip.balanceTick->x() - (pressX_ - x)),
                                tickLeft(channel, 0), tickLeft(channel, 12));
    if (left == strip.balanceTick->x()) return;
    strip.balanceTick->move(left, TickTop);
    // The clamp keeps the step within 0 to 12, so -1 cannot come back. On channel 1 a tick at 34
    // is step 34 - 24 = 10, balance 106.
    strip.balance = BalanceOfStep(left - tickLeft(channel, 0));
    emit chBalance(qint16(channel), strip.balance);
    tellStrip(channel);
}

// Switching off sends volume 0 but keeps the stored one: a channel at 100 sends 0, then 100 again
// when switched on, unless the player is muted.
void MidiPanel::switchClicked(int channel) {
    Strip& strip = strips_[channel];
    if (!strip.enabled) return;
    if (strip.look != SwitchLook::Off) {
        showSwitch(channel, SwitchLook::Off);
        emit chVolume(qint16(channel), 0);
    } else {
        showSwitch(channel, SwitchLook::On);
        if (!Mute()) emit chVolume(qint16(channel), strip.volume);
    }
    tellStrip(channel);
}

// Reports the stored volume even for a switched-off channel, with the switch state beside it.
void MidiPanel::tellStrip(int channel) {
    const Strip& strip = strips_[channel];
    emit StripChanged(qint16(channel), strip.look == SwitchLook::On, strip.volume, strip.balance);
}

void MidiPanel::instrumentClicked(int channel) {
    // Shuts out disabled strips as well as switched-off ones, as neither has the On look.
    if (strips_[channel].look != SwitchLook::On) return;
    // Set before the window opens, because Open takes no channel.
    UseMidiPlayer().SelectedMidiChannel = qint16(channel);
    Instrum::Open();
}

} // namespace canterel
