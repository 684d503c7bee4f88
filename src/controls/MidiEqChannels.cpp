// The controls window over the MIDI player: the strips and the key thumb show the player's song,
// and the MIDI menu's settings commands go to the player.
#include "controls/MidiEq.h"
#include "controls/MidiPanel.h"
#include "controls/advance.h"
#include "engine/MidiPlayer.h"

#include <QLabel>

namespace canterel {

void MidiEq::listenToPlayer() {
    MidiPlayer& player = UseMidiPlayer();
    connect(&player, &MidiPlayer::StripsCleared, panel_, &MidiPanel::Reset);
    connect(&player, &MidiPlayer::StripShown, this, &MidiEq::showStrip);
    connect(&player, &MidiPlayer::InstrumentShown, panel_, &MidiPanel::InstrumentTooltip);
    connect(&player, &MidiPlayer::TransposeShown, this, &MidiEq::showTranspose);
    connect(&player, &MidiPlayer::KnobsReset, this, &MidiEq::ResetTempoKnobs);
    connect(&player, &MidiPlayer::BalanceReset, advan_, &advance::ResetBalance);
}

// A window made while a song plays shows its channels and both thumbs where the player has them;
// else every strip is unavailable and the thumbs rest at the centre.
void MidiEq::showPlayer() {
    panel_->Reset();
    const MidiPlayer& player = UseMidiPlayer();
    for (int c = 0; c < MidiChannelCount; ++c) {
        const MidiPlayer::Strip& strip = player.ChannelStrip(c);
        if (!strip.available) continue;
        showStrip(c, true, strip.on, strip.volume, strip.balance);
        panel_->InstrumentTooltip(c, player.GetInstrument(c));
    }
    showThumbs(player.TransposeOffset, player.TempoOffset);
}

void MidiEq::showStrip(int channel, bool available, bool on, qint16 volume, qint16 balance) {
    panel_->SetChannelEnabled(channel, available);
    panel_->SetChannelSwitch(channel, on);
    panel_->SetChannelVolume(channel, volume);
    panel_->SetChannelBalance(channel, balance);
}

void MidiEq::showTranspose(qint16 offset) {
    trn_->move(ThumbCentre + offset, trn_->y());
    labTone_->setText(QString::number(MidiSemitones(offset)));
}

bool MidiEq::SaveMidi() {
    return UseMidiPlayer().SaveMidi();
}

bool MidiEq::RemoveSettings() {
    return UseMidiPlayer().RemoveSettings();
}

void MidiEq::RestoreMidi() {
    UseMidiPlayer().RestoreMidi();
}

} // namespace canterel
