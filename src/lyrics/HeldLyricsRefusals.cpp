/*
 * Holders form a stack linked through outer_, so they must be destroyed in the reverse order of
 * their making; the static Keep reaches the innermost without being handed one.
 */
#include "lyrics/HeldLyricsRefusals.h"

#include <QFileInfo>

namespace canterel {

namespace {
HeldLyricsRefusals* innermostRefusals = nullptr;
} // namespace

HeldLyricsRefusals::HeldLyricsRefusals() : outer_(innermostRefusals) {
    innermostRefusals = this;
}

HeldLyricsRefusals::~HeldLyricsRefusals() {
    innermostRefusals = outer_;
}

bool HeldLyricsRefusals::Keep(const QString& path, const QString& refusal) {
    if (!innermostRefusals) return false;
    innermostRefusals->refusals_ << QFileInfo(path).fileName() + QStringLiteral(": ") + refusal;
    return true;
}

} // namespace canterel
