/*
 * Opens a C library at run time and looks up its functions by name, keeping the reason for a
 * failure as text.
 */
#include "platform/audio/OnDemandLibrary.h"

#include <cstdio>
#include <dlfcn.h>

namespace canterel::platform::audio {

// name_ is declared before handle_, so it is already set when dlopen reads it.
OnDemandLibrary::OnDemandLibrary(const char* soname, const char* chosen)
    : name_(qEnvironmentVariableIsSet(chosen) ? qgetenv(chosen) : QByteArray(soname)),
      handle_(dlopen(name_.constData(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        error_ = QStringLiteral("the library %1 cannot be loaded (%2)")
                     .arg(QString::fromLocal8Bit(name_), QString::fromLocal8Bit(dlerror()));
}

void* OnDemandLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    // The first failure stays: with two functions missing, the message names the one asked for
    // first.
    if (!found && error_.isEmpty())
        error_ = QStringLiteral("the library %1 has no %2")
                     .arg(QString::fromLocal8Bit(name_), QString::fromLatin1(name));
    return found;
}

void TellMissing(const char* feature, const QString& why) {
    std::fprintf(stderr, "canterel: %s: %s\n", feature, qPrintable(why));
}

} // namespace canterel::platform::audio
