/*
 * Drives the voice panel: it lays out skin labels on a fixed background, turns mouse input on them
 * into mixer, capture and playback calls, and shows the levels read back. eventFilter sends a
 * thumb drag through MoveThumb to thumbAction, and an LED click to SetMicro, effectClicked or
 * removerClicked. Code that only reflects an outside level moves the thumb directly, so nothing is
 * written back. The lit pixmap is itself the state of the microphone and effect switches, while
 * the remover's state lives in VocalCut. Monitor keeps the last levels between buffers so that the
 * meter falls gradually.
 */
#include "controls/equalizer.h"

#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "settings/VoiceEffectSlots.h"
#include "engine/AudioStartup.h"
#include "engine/CentreCancel.h"
#include "engine/MicrophoneCapture.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "engine/RecordingInputChoice.h"
#include "engine/VoicePlayback.h"
#include "engine/VoiceRecorder.h"
#include "engine/clsVolume.h"
#include "controls/MidiEq.h"
#include "platform/mixer/RecordingInputs.h"
#include "platform/text/LeadingNumber.h"
#include "player/Player.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace canterel {

namespace {

constexpr int PanelWidth = 325, PanelHeight = 143;
constexpr int EffectTops[] = {29, 49, 69, 89};
constexpr int Travel = equalizer::ThumbBottom - equalizer::ThumbTop; // 58
// The meter's rows fall by this much amplitude per buffer; they rise at once.
constexpr qint32 FallOff = 500;

// The top of an IN or OUT thumb that shows a level of 0 to 100.
int levelTop(int level) {
    // Level 0 sits at ThumbBottom and 100 at ThumbTop; level 50 gives floor(0.5 * 58) = 29 pixels
    // above the bottom. Callers limit the level first, as one over 100 would leave the track.
    return equalizer::ThumbBottom - static_cast<int>(std::floor(level / 100.0 * Travel));
}

} // namespace

equalizer::equalizer(QWidget* parent)
    : QWidget(parent), micOn_(SkinPart(QStringLiteral("led-on"))),
      micOff_(SkinPart(QStringLiteral("led-off"))) {
    setObjectName(QStringLiteral("Equ"));
    setFixedSize(PanelWidth, PanelHeight);
    setFocusPolicy(Qt::ClickFocus);
    background_ = SkinPicture(Skin::VoicePanel);
    met_ = new LevelMeter(this);
    met_->setObjectName(QStringLiteral("met"));
    met_->setGeometry(21, 36, 8, LevelMeter::Rows);
    mic_ = PanelPart(this, "mic", 21, 113, micOff_);
    for (int i = 0; i < 4; ++i)
        efo_[size_t(i)] = PanelPart(this, "efo", 155, EffectTops[i], micOff_);
    remver_ = PanelPart(this, "remver", 281, 114, micOff_);
    const QPixmap thumb = SkinPicture(Skin::VerticalThumb);
    inThumb_ = PanelPart(this, "in_tmb", 58, ThumbBottom, thumb);
    outThumb_ = PanelPart(this, "out_tmb", 98, ThumbBottom, thumb);
    volThumb_ = PanelPart(this, "vol_tmb", 248, ThumbTop, thumb);
    timeThumb_ = PanelPart(this, "time_tmb", 288, SyncCentre, thumb);
    // The setting holds a thumb position in pixels, not a volume, hence the clamp to the track.
    if (Theme)
        volThumb_->move(volThumb_->x(), std::clamp<int>(Theme->VoiceVolume(), ThumbTop, ThumbBottom));
    // Comes last because it moves the IN and OUT thumbs and asks mic_ whether it is lit.
    ChangeSource();
}

void equalizer::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, background_);
}

void equalizer::MuteMicro(bool vval) {
    // The qualification reaches the namespace's function; without it this method would call
    // itself.
    canterel::MuteMicro(vval);
}

void equalizer::SetMicro() {
    if (IsRecording) return;
    Player& player = form<Player>();
    // The LED decides the direction, so it has to change together with MicrophoneOn in both
    // branches.
    if (!MicrophoneShownOn()) {
        mic_->setPixmap(micOn_);
        MicrophoneOn = true;
        player.Light(3, 1);
        player.SetButton(0, 12);
        MuteMicro(false);
        const CaptureFormat format = SettingsCaptureFormat();
        StartWaveIn(format.rate, format.stereo);
        return;
    }
    mic_->setPixmap(micOff_);
    MicrophoneOn = false;
    player.Light(3, 0);
    player.LightOut(2);
    MuteMicro(true);
    StopWaveIn();
    // Without this reset the next capture's meter would fall from the old level in steps of 500
    // instead of starting from silence.
    previousLeft_ = previousRight_ = 0;
    met_->SetLitRows(0);
}

void equalizer::Monitor(const void* pWave, qint32 Largo) {
    if (!pWave || Largo < 4) return;
    const auto* head = static_cast<const quint8*>(pWave);
    qint32 left = std::abs(Amplitud(head[0], head[1]));
    qint32 right = std::abs(Amplitud(head[2], head[3]));
    // Each channel falls on its own: after 8000, buffers at 2000 are shown as 7500, then 7000,
    // while a louder one is taken as it is.
    if (previousLeft_ - left > FallOff) left = previousLeft_ - FallOff;
    if (previousRight_ - right > FallOff) right = previousRight_ - FallOff;
    changeVolume(left + right);
    previousLeft_ = left;
    previousRight_ = right;
}

void equalizer::changeVolume(qint32 value) {
    met_->SetLitRows(static_cast<int>(std::floor(value / 65000.0 * LevelMeter::Rows)));
}

qint32 equalizer::Amplitud(quint8 lo, quint8 hi) {
    const qint32 sample = hi * 256 + lo;
    // Bytes 0 and 128 give 32768 - 65536 = -32768. Its absolute value does not fit in 16 signed
    // bits, so Monitor needs the 32-bit result.
    return hi >= 128 ? sample - 65536 : sample;
}

void equalizer::SetRemover(bool vval) {
    ShowLed(remver_, vval, micOn_, micOff_);
}

void equalizer::ChangeCard() {
    if (!Theme) return;
    UseVolumeMixer().SetMixerSelect(Theme->AudioDevice());
    SelectAudioDevice();
    platform::SetRecordCard(Theme->AudioDevice());
    // The scan goes on past a match: the last microphone input wins.
    for (int i = 0; platform::RecordInputName(i); ++i) {
        const auto settings = static_cast<quint32>(platform::RecordGetInput(i));
        if ((settings & platform::InputTypeMask) == platform::InputTypeMic)
            Theme->SetRecordDevice(i);
    }
    ChangeSource();
}

void equalizer::ChangeSource() {
    SwitchToRecordingInput();
    if (!Theme) return;
    setRecordLevel();
    ReadOutputLevel();
    // The monitor line follows the switch as SetMicro sets it: heard while the microphone is on.
    MuteMicro(!MicrophoneShownOn());
}

void equalizer::resetSynchro() {
    timeThumb_->move(timeThumb_->x(), SyncCentre);
}

void equalizer::setRecordLevel() {
    if (!Theme) return;
    const qint32 x = platform::RecordGetInput(Theme->RecordDevice());
    if (x == -1) return; // an input that cannot be read leaves the thumb where it is
    // Only the low 16 bits are the level; the same value also carries the input's type, which
    // ChangeCard tests.
    inThumb_->move(inThumb_->x(), levelTop(std::min(x & 0xFFFF, 100)));
}

void equalizer::ReadOutputLevel() {
    outThumb_->move(outThumb_->x(), levelTop(std::clamp(UseVolumeMixer().VolumeCurrent(), 0, 100)));
}

qint16 equalizer::readVol() const {
    return VoiceVolumeAt(volThumb_->y());
}

void equalizer::ReadEffects() {
    for (size_t i = 0; i < efo_.size(); ++i)
        ShowLed(efo_[i], VoiceEffectSlots[i].On, micOn_, micOff_);
}

void equalizer::MoveThumb(QLabel* thumb, int top) {
    top = std::clamp(top, int(ThumbTop), int(ThumbBottom));
    // An unchanged place ends here, so a drag held against the end of the track does not repeat
    // the action.
    if (top == thumb->y()) return;
    // The move comes before the action because the VOL branch of thumbAction reads the thumb's
    // place back through readVol.
    thumb->move(thumb->x(), top);
    thumbAction(thumb, top);
}

void equalizer::thumbAction(QLabel* thumb, int top) {
    if (thumb == inThumb_ && Theme) {
        // Floored here but rounded for OUT: 11 pixels above the bottom is 18.97 percent, so IN
        // sets 18 and OUT sets 19.
        const auto level = static_cast<quint32>(std::floor(float(ThumbBottom - top) / Travel * 100));
        platform::RecordSetInput(Theme->RecordDevice(), platform::InputLevel + level);
    } else if (thumb == outThumb_) {
        UseVolumeMixer().SetVolumeCurrent(
            static_cast<qint32>(platform::RoundHalfEven((ThumbBottom - top) / double(Travel) * 100)));
    } else if (thumb == volThumb_) {
        // Stores the thumb's top, which the constructor reads back; a playing voice gets the
        // volume worked out from it.
        if (Theme) Theme->SetVoiceVolume(qint16(top));
        if (VoicePlaying) SetVoiceVolume(readVol());
    } else if (thumb == timeThumb_) {
        moveSync(top);
    }
}

// The voice's offset against the song: 0 in the middle, up to the SYNC range ahead at the top
// and behind at the bottom.
void equalizer::moveSync(int top) {
    const float range = Theme ? Theme->RecordSynchro() : 1;
    // 29 pixels is half the travel: with a range of 2, a thumb 29 pixels above SyncCentre gives +2
    // and one 29 below gives -2.
    const float offset = float(SyncCentre - top) / 29 * range;
    if (offset == VoiceOffset) return;
    VoiceOffset = offset;
    // A voice that is not playing picks the offset up when it starts.
    if (VoicePlaying) AlignVoice();
}

void equalizer::effectClicked(int i) {
    const bool on = !LedLit(efo_[size_t(i)], micOff_);
    ShowLed(efo_[size_t(i)], on, micOn_, micOff_);
    SetVoiceEffectOn(i, on);
}

void equalizer::removerClicked() {
    if (Stream == 0 || !VocalCutAvailable) return;
    // The switch flips VocalCut rather than the LED, because SetRemover can change the LED alone.
    const bool on = !VocalCut;
    SetRemover(on);
    VocalCut = on;
}

bool equalizer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const bool click = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    auto* thumb = qobject_cast<QLabel*>(watched);
    if (thumb == inThumb_ || thumb == outThumb_ || thumb == volThumb_ || thumb == timeThumb_) {
        if (click) drag_.Press(mouse->position().y());
        if (type == QEvent::MouseButtonRelease) drag_.Release();
        // The pointer position is relative to the thumb, which itself moves, so the thumb's
        // current y is passed along with it.
        if (type == QEvent::MouseMove && drag_.Dragging())
            MoveThumb(thumb, drag_.Moved(thumb->y(), mouse->position().y(), ThumbTop, ThumbBottom));
        return true;
    }
    if (!click) return QWidget::eventFilter(watched, event);
    if (watched == mic_) SetMicro();
    if (watched == remver_) removerClicked();
    for (int i = 0; i < 4; ++i)
        if (watched == efo_[size_t(i)]) effectClicked(i);
    return true;
}

void equalizer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_M && !IsRecording) {
        SetMicro();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace canterel
