/*
 * Keeps one list of function names that is expanded twice: here into the pointer members of a
 * struct, and in open() into the dlsym lookups that fill them. A function the performance is to
 * call therefore needs one new X(...) entry and nothing else, and the two expansions can't drift
 * apart. Every entry is also a requirement, because open() gives up the whole library when a
 * single name isn't found, so an entry that some installed library lacks turns MIDI synthesis off
 * there. Callers get the filled struct from OpenFluidSynth and call through its members.
 */
#pragma once

#include <QString>
#include <fluidsynth.h>

namespace canterel::platform::midi {

// The synthesizer library's functions the performance calls.
#define CANTEREL_FLUIDSYNTH_FUNCTIONS(X)                                                           \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_set_log_function)                                                                      \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(new_fluid_defsfloader)                                                                       \
    X(delete_fluid_sfloader)                                                                       \
    X(fluid_sfloader_set_callbacks)                                                                \
    X(fluid_synth_add_sfloader)                                                                    \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_get_sfont_by_id)                                                                 \
    X(fluid_sfont_iteration_start)                                                                 \
    X(fluid_sfont_iteration_next)                                                                  \
    X(fluid_preset_get_banknum)                                                                    \
    X(fluid_preset_get_num)                                                                        \
    X(fluid_synth_pin_preset)                                                                      \
    X(fluid_synth_noteon)                                                                          \
    X(fluid_synth_noteoff)                                                                         \
    X(fluid_synth_key_pressure)                                                                    \
    X(fluid_synth_cc)                                                                              \
    X(fluid_synth_program_change)                                                                  \
    X(fluid_synth_channel_pressure)                                                                \
    X(fluid_synth_pitch_bend)                                                                      \
    X(fluid_synth_handle_midi_event)                                                               \
    X(fluid_synth_get_program)                                                                     \
    X(fluid_synth_get_cc)                                                                          \
    X(fluid_synth_get_active_voice_count)                                                          \
    X(fluid_synth_write_float)                                                                     \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_set_playback_callback)                                                          \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_set_tempo)                                                                      \
    X(fluid_player_seek)                                                                           \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_midi_event_get_type)                                                                   \
    X(fluid_midi_event_get_channel)                                                                \
    X(fluid_midi_event_get_key)                                                                    \
    X(fluid_midi_event_get_velocity)                                                               \
    X(fluid_midi_event_get_control)                                                                \
    X(fluid_midi_event_get_value)                                                                  \
    X(fluid_midi_event_get_program)                                                                \
    X(fluid_midi_event_get_pitch)

// The synthesizer library (FluidSynth), opened when a MIDI song first needs it rather than
// linked: it brings some forty libraries of its own (sound servers, glib, ...) that a start with
// an audio song, or with none, would otherwise load. Its functions under their own names.
struct FluidSynth {
// For fluid_synth_noteon this gives decltype(&::fluid_synth_noteon) fluid_synth_noteon = nullptr.
// The leading :: is needed because the member has the same name as the function: it picks the
// global declaration from fluidsynth.h. decltype doesn't evaluate its operand, so naming the
// function here creates no reference for the linker to resolve. The pointer's type follows the
// header, and open() casts to that same type, but dlsym matches by name alone: the signatures in
// the header compiled against have to agree with those of the library opened at run time.
#define CANTEREL_FLUIDSYNTH_MEMBER(name) decltype(&::name) name = nullptr;
    // Makes one pointer per entry, in list order, all null until open() assigns them. open() looks
    // up the whole list even after a miss, but its error names only the first missing entry, so
    // the order here decides which one is reported. A struct that OpenFluidSynth returns has every
    // pointer set, so callers need to check only the struct pointer, not each member. It's handed
    // out as const and shared by all callers, which keeps them from reassigning a member.
    CANTEREL_FLUIDSYNTH_FUNCTIONS(CANTEREL_FLUIDSYNTH_MEMBER)
#undef CANTEREL_FLUIDSYNTH_MEMBER
};

// The library, opened on the first call and kept for the program's life: the file
// CANTEREL_FLUIDSYNTH_LIBRARY names when set, otherwise the one the program was built against.
// nullptr when it cannot be opened or lacks a function, and then `error` says why (every call).
const FluidSynth* OpenFluidSynth(QString& error);

} // namespace canterel::platform::midi
