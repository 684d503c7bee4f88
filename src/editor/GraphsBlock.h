#pragma once

#include "lyrics/LyricsModel.h"

#include <QString>

namespace canterel {

// The markers of the display-settings block in media files.
inline constexpr char GraphsBlockStart[] = "#CTRGraphs";
inline constexpr char GraphsBlockEnd[] = "#End CTRGraphs";

// The display-settings block: the start marker, a "#KEY=value" line for each text that is set
// and each number that is not -1, an "#IMAGE=" line per picture 1 to n, an empty line and the
// end marker, every line ended by CR LF.
QString ComposeGraphsBlock(const SongGraphs& graphs, const PictureArray& pictures);

} // namespace canterel
