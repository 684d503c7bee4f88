/*
 * Hands out the dialogs in use, the Qt ones unless a ScopedDialogs has installed others; nested
 * scopes must end in reverse order, as each restores the pointer it found.
 */
#include "core/Dialogs.h"

#include "ui/QtDialogs.h"

namespace canterel {

namespace {

Dialogs*& installed() {
    static Dialogs* current = nullptr;
    return current;
}

} // namespace

Dialogs& CurrentDialogs() {
    static QtDialogs qtDialogs;
    Dialogs* current = installed();
    return current ? *current : qtDialogs;
}

ScopedDialogs::ScopedDialogs(Dialogs& dialogs) : previous_(installed()) {
    installed() = &dialogs;
}

ScopedDialogs::~ScopedDialogs() {
    installed() = previous_;
}

} // namespace canterel
