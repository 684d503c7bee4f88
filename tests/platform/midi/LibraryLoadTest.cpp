// The libraries a shared object needs, read from its file, and their load one at a time.
#include "platform/midi/FluidSynth.h"
#include "platform/midi/LibraryLoad.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace canterel::platform::midi {
namespace {

// dladdr finds the loaded object whose mapped memory holds the address and gives the path it was
// loaded from. The result is an empty string when no loaded object holds the address or it has no
// file name.
QString FileOfFunction(void* function) {
    Dl_info info{};
    if (!dladdr(function, &info) || !info.dli_fname) return {};
    return QFile::decodeName(info.dli_fname);
}

bool Loaded(const QByteArray& library) {
    // RTLD_NOLOAD gives a handle only for a library that is already in the process, so asking does
    // not load it. A handle that does come back counts as one more reference, which dlclose gives
    // up again.
    void* handle = dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(LibraryLoad, TheSynthesizersNeedsAreReadFromItsFileAndAreLoadedWithIt) {
    QString error;
    const FluidSynth* fluid = OpenFluidSynth(error);
    ASSERT_TRUE(fluid) << error.toStdString();
    const QString file = FileOfFunction(reinterpret_cast<void*>(fluid->new_fluid_synth));
    const QList<QByteArray> needed = NeededLibraries(file);
    EXPECT_TRUE(needed.contains("libc.so.6")) << file.toStdString();
    for (const QByteArray& library : needed)
        EXPECT_TRUE(Loaded(library)) << library.constData();
    LoadNeededOneByOne(QFile::encodeName(file)); // all there already: nothing to do
    // No expectation follows: a name that cannot be found passes if the call simply returns.
    LoadNeededOneByOne("libcanterel-no-such-library.so.1");
}

TEST(LibraryLoad, WhatIsNoLibraryNeedsNothing) {
    QTemporaryDir dir;
    const QString library = FileOfFunction(reinterpret_cast<void*>(&dlopen));
    QFile real(library);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray image = real.readAll();
    ASSERT_FALSE(NeededLibraries(library).isEmpty()) << "the C library needs the loader";
    // The first 64 bytes are the whole ELF header of a 64-bit file. Bytes 32 to 39 hold the offset
    // of the program headers, lowest byte first, so these eight become 0x0fffffffffffffff,
    // positive as a signed number but far beyond the 64 bytes present.
    QByteArray pastTheEnd = image.left(64);
    pastTheEnd.replace(32, 8, QByteArray("\xff\xff\xff\xff\xff\xff\xff\x0f", 8)); // e_phoff
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", "not a library\n"},
        {"empty", {}},
        {"its header cut short", image.left(40)},
        {"the header alone", image.left(64)},
        {"program headers past the end", pastTheEnd},
        {"its tables cut off", image.left(4096)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_TRUE(NeededLibraries(path).isEmpty()) << c.name;
    }
    EXPECT_TRUE(NeededLibraries(dir.path()).isEmpty()) << "a folder";
    EXPECT_TRUE(NeededLibraries(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
} // namespace canterel::platform::midi
