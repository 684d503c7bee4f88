#pragma once

// Procedures of the media engine that set the player and controls windows for the open song.
namespace canterel {

// The player's song display: the title (the file's base name when the tag has none) over the
// artist of CurrentTag.
void SetSongTitle();

// The tempo and transposition knobs back to neutral (the MIDI player keeps where they stand).
void ResetTempoKnobs();

// The sound card's bass and treble follow the tone preferences, as a share of each control's
// span; nothing when the card reports no tone controls.
void ApplyMixerTone();

} // namespace canterel
