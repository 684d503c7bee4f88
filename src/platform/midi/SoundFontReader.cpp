/*
 * Lets FluidSynth read files through a ReadAheadFile. The pointer openFile returns is an opaque
 * handle to the library, which passes it back to the read, seek, tell and close callbacks. The
 * library therefore holds the file from a successful open until closeFile deletes it.
 */
#include "platform/midi/SoundFontReader.h"

#include "platform/audio/ReadAheadFile.h"

#include <QFile>
#include <cstdio>

namespace canterel::platform::midi {

namespace {

using audio::ReadAheadFile;

ReadAheadFile& fileOf(void* handle) {
    return *static_cast<ReadAheadFile*>(handle);
}

void* openFile(const char* name) {
    return ReadAheadFile::open(QFile::decodeName(name)).release();
}

// The library asks for exactly `count` bytes.
int readFile(void* to, fluid_long_long_t count, void* handle) {
    if (count < 0) return FLUID_FAILED;
    // A short read counts as a failure, not as a partial success: 3 bytes where 4 were asked for
    // gives FLUID_FAILED.
    return fileOf(handle).read(to, static_cast<size_t>(count)) == static_cast<ssize_t>(count)
               ? FLUID_OK
               : FLUID_FAILED;
}

int seekFile(void* handle, fluid_long_long_t offset, int origin) {
    return fileOf(handle).seek(static_cast<off_t>(offset), origin) < 0 ? FLUID_FAILED : FLUID_OK;
}

fluid_long_long_t tellFile(void* handle) {
    // Seeking by zero from the current place moves nothing and yields the position.
    return fileOf(handle).seek(0, SEEK_CUR);
}

int closeFile(void* handle) {
    delete &fileOf(handle);
    return FLUID_OK;
}

} // namespace

void UseSoundFontReader(const FluidSynth& fluid, fluid_settings_t* settings, fluid_synth_t* synth) {
    fluid_sfloader_t* loader = fluid.new_fluid_defsfloader(settings);
    if (!loader) return;
    if (fluid.fluid_sfloader_set_callbacks(loader, openFile, readFile, seekFile, tellFile,
                                           closeFile) != FLUID_OK) {
        // The loader has not been added to a synthesizer yet, so it must be freed here.
        fluid.delete_fluid_sfloader(loader);
        return;
    }
    // Tried before the library's own loader; the synthesizer deletes it with itself.
    fluid.fluid_synth_add_sfloader(synth, loader);
}

} // namespace canterel::platform::midi
