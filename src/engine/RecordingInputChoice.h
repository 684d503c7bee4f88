#pragma once

namespace canterel {

// The recording input at start: the card of the "audio device" setting; the first microphone
// input when the "record device" setting names none; every other input switched off and the
// chosen one on; the mixer's current line bound to it.
void ChooseRecordingInput();

// Every recording input switched off but the one of the "record device" setting, which is
// switched on, and the mixer's current line bound to it; nothing when the setting names no
// input of the card.
void SwitchToRecordingInput();

} // namespace canterel
