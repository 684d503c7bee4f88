#include "lyrics/HeldLyricsRefusals.h"

#include <QFileInfo>

namespace canterel {

namespace {
HeldLyricsRefusals* innermost = nullptr;
} // namespace

HeldLyricsRefusals::HeldLyricsRefusals() : outer_(innermost) {
    innermost = this;
}

HeldLyricsRefusals::~HeldLyricsRefusals() {
    innermost = outer_;
}

bool HeldLyricsRefusals::Keep(const QString& path, const QString& refusal) {
    if (!innermost) return false;
    innermost->refusals_ << QFileInfo(path).fileName() + QStringLiteral(": ") + refusal;
    return true;
}

} // namespace canterel
