#include "core/Dialogs.h"

#include "core/PrintingDialogs.h"

namespace canterel {

namespace {

Dialogs*& installed() {
    static Dialogs* current = nullptr;
    return current;
}

} // namespace

Dialogs& CurrentDialogs() {
    // Never destroyed: a session saved from an exit handler may still print through it.
    static auto& printed = *new PrintingDialogs;
    Dialogs* current = installed();
    return current ? *current : printed;
}

ScopedDialogs::ScopedDialogs(Dialogs& dialogs) : previous_(installed()) {
    installed() = &dialogs;
}

ScopedDialogs::~ScopedDialogs() {
    installed() = previous_;
}

} // namespace canterel
