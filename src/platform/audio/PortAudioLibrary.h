#pragma once

namespace canterel::platform::audio {

// Pa_Initialize with the JACK probe's noise kept off stderr; each success is matched by one
// Pa_Terminate.
bool StartPortAudio();

} // namespace canterel::platform::audio
