#pragma once

#include <QtGlobal>

namespace canterel {

// Bass and treble as percent of their ranges.
struct ToneLevels {
    qint32 Bass = 50;
    qint32 Treble = 50;
};

} // namespace canterel
