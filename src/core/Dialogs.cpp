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
    static PrintingDialogs printed;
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
