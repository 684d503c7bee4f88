#include "platform/midi/FluidSynth.h"

#include "platform/midi/LibraryLoad.h"

#include <dlfcn.h>
#include <memory>

namespace canterel::platform::midi {

namespace {

QByteArray libraryName() {
    const QByteArray chosen = qgetenv("CANTEREL_FLUIDSYNTH_LIBRARY");
    return chosen.isEmpty() ? QByteArrayLiteral(CANTEREL_FLUIDSYNTH_SONAME) : chosen;
}

struct Opened {
    std::unique_ptr<FluidSynth> library;
    QString error;
};

// The handle is never closed: the synthesizer's threads and the functions taken stay valid.
Opened open() {
    const QByteArray name = libraryName();
    // The synthesizer is made while the toolkit loads its plugins (see LoadNeededOneByOne).
    LoadNeededOneByOne(name);
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, QStringLiteral("the synthesizer library %1 cannot be loaded (%2)")
                             .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(dlerror()))};
    auto library = std::make_unique<FluidSynth>();
    QString missing;
#define CANTEREL_FLUIDSYNTH_TAKE(function)                                                         \
    library->function = reinterpret_cast<decltype(library->function)>(dlsym(handle, #function));   \
    if (!library->function && missing.isEmpty()) missing = QStringLiteral(#function);
    CANTEREL_FLUIDSYNTH_FUNCTIONS(CANTEREL_FLUIDSYNTH_TAKE)
#undef CANTEREL_FLUIDSYNTH_TAKE
    if (!missing.isEmpty())
        return {nullptr, QStringLiteral("the synthesizer library %1 has no %2")
                             .arg(QString::fromLocal8Bit(name), missing)};
    return {std::move(library), QString()};
}

} // namespace

// Never destroyed: a performance may outlive every other static (the program's MIDI player is
// one), and its functions must stay reachable to its end.
const FluidSynth* OpenFluidSynth(QString& error) {
    static const Opened* opened = new Opened(open());
    if (!opened->library) error = opened->error;
    return opened->library.get();
}

} // namespace canterel::platform::midi
