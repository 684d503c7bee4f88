// What the controls window does with its key and tempo thumbs and with the strips' and the tone
// page's moves: the MIDI song's channels, transposition and tempo, or the audio song's pitch,
// tempo and pan.
#include "controls/MidiEq.h"
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "engine/MidiPlayer.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "platform/audio/AudioEngine.h"
#include "platform/text/LeadingNumber.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace canterel {

namespace {

// The audio song's key change for a thumb offset k (-32 to 32): up to 6 semitones each way, cut
// off right of the centre and rounded left of it.
int audioSemitones(int k) {
    if (k > 0) return static_cast<int>(std::floor(k / 32.0 * 6));
    return platform::RoundToInt(k / 32.0 * 6);
}

// The audio song's tempo change in percent for a thumb offset k: up to 30 each way.
int audioTempoPercent(int k) {
    if (k >= 0) return platform::RoundToInt(k / 32.0 * 30);
    return -platform::RoundToInt(-k / 32.0 * 30);
}

} // namespace

// The MIDI song's tempo factor for a tempo thumb at `left`: 1.0 at the centre, else steps of
// 1/15 from 1/15 to 2. The three leftmost places, where the steps would reach 0, give 1/15.
double MidiTempoFactor(int left) {
    if (left == MidiEq::ThumbCentre) return 1.0;
    const int b = (left - MidiEq::ThumbLeftmost) * 2;
    const int n = std::max(1, b * 30 / 127);
    return n * 2.0 / 30;
}

void MidiEq::ResetTempoKnobs() {
    showThumbs(0, 0);
}

// The key label says semitones: of the MIDI song's key, or of the audio song's pitch.
void MidiEq::showThumbs(qint16 keyOffset, qint16 tempoOffset) {
    trn_->move(ThumbCentre + keyOffset, trn_->y());
    tmp_->move(ThumbCentre + tempoOffset, tmp_->y());
    const int semitones = Stream != 0 ? audioSemitones(keyOffset) : MidiSemitones(keyOffset);
    labTone_->setText(QString::number(semitones));
    labTmp_->setText(QString::number(tempoOffset));
}

bool MidiEq::thumbAllowed(const QLabel* thumb) const {
    if (thumb == trn_) return !VoicePlaying;
    return !CdgMode && !VoicePlaying && !IsRecording && (Stream != 0 || MidiMode);
}

bool MidiEq::eventFilter(QObject* watched, QEvent* event) {
    auto* thumb = qobject_cast<QLabel*>(watched);
    const QEvent::Type type = event->type();
    if ((thumb != trn_ && thumb != tmp_) ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
         type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        thumbAllowed(thumb)) {
        dragging_ = true;
        pressX_ = platform::RoundToInt(mouse->position().x());
    } else if (type == QEvent::MouseMove && dragging_) {
        thumbDragged(thumb, platform::RoundToInt(thumb->x() + mouse->position().x() - pressX_));
    } else if (type == QEvent::MouseButtonRelease) {
        dragging_ = false;
    }
    return true;
}

void MidiEq::thumbDragged(QLabel* thumb, int left) {
    if (thumb == trn_)
        MoveTranspose(left);
    else
        MoveTempo(left);
}

void MidiEq::MoveTranspose(int left) {
    const int l = std::clamp(left, ThumbLeftmost, ThumbRightmost);
    if (l == trn_->x()) return;
    trn_->move(l, trn_->y());
    const int k = l - ThumbCentre;
    // The player shows the key the song moved by on the label, not how far the thumb went.
    MidiPlayer& player = UseMidiPlayer();
    if (player.DeviceOpen)
        player.SetTranspose(qint16(k));
    else
        player.TransposeOffset = qint16(k);
    if (Stream != 0) {
        const int semitones = audioSemitones(k);
        if (platform::audio::SetPitch(Stream, semitones))
            labTone_->setText(QString::number(semitones));
        else
            tellNoTempoOrKey();
    }
}

void MidiEq::MoveTempo(int left) {
    if (IsRecording || VoicePlaying) return;
    const int l = std::clamp(left, ThumbLeftmost, ThumbRightmost);
    if (l == tmp_->x()) return;
    tmp_->move(l, tmp_->y());
    const int k = l - ThumbCentre;
    labTmp_->setText(QString::number(k));
    MidiPlayer& player = UseMidiPlayer();
    player.TempoOffset = qint16(k);
    if (player.DeviceOpen && MidiMode) player.SetMasterTempo(MidiTempoFactor(l));
    if (Stream != 0 && !platform::audio::SetTempo(Stream, 100 + audioTempoPercent(k)))
        tellNoTempoOrKey();
}

// Once: a thumb dragged on would ask again at every step.
void MidiEq::tellNoTempoOrKey() {
    if (toldNoTempoOrKey_) return;
    toldNoTempoOrKey_ = true;
    // The box takes the mouse: the thumb would never see its button's release.
    dragging_ = false;
    CurrentDialogs().messageBox(this, AppName,
                                QStringLiteral("The song's tempo and key cannot change: %1")
                                    .arg(platform::audio::TempoAndKeyProblem()),
                                MessageIcon::Exclamation, MessageButtons::Ok);
}

void MidiEq::BalanceChanged(double value) {
    UseMidiPlayer().SetBalance(value);
    if (Stream != 0)
        SetChannelAttribute(Stream, value == 10000 ? 0 : platform::RoundToInt((value - 10000) / 100));
}

} // namespace canterel
