// The player window over the MIDI player: the timer, lamps and tempo label of a MIDI song.
#include "engine/MidiPlayer.h"
#include "player/DisplayLine.h"
#include "player/Player.h"

#include <QTimer>

namespace canterel {

void Player::listenToMidiPlayer() {
    MidiPlayer& midi = UseMidiPlayer();
    connect(&midi, &MidiPlayer::TimerStarted, mmTimer_, [this] { mmTimer_->start(); });
    connect(&midi, &MidiPlayer::SongStarted, this, [this] {
        Light(0, 1);
        Light(1, 0);
        Light(2, 0);
    });
    connect(&midi, &MidiPlayer::TempoShown, this,
            [this](const QString& text) { BitLabel_->setText(text); });
}

} // namespace canterel
