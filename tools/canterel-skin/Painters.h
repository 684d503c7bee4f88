#pragma once

#include "SkinWriter.h"

// Each painter draws the faces of one window (or one family of small pictures) and the region
// data that goes with them.
namespace canterel::skin {

void paintPlayer(SkinWriter& out);
void paintPlaylist(SkinWriter& out);
void paintControls(SkinWriter& out);
void paintPanels(SkinWriter& out);
void paintKaraokeFrames(SkinWriter& out);
void paintSmallControls(SkinWriter& out);
void paintDirectionStrip(SkinWriter& out);
void paintIcons(SkinWriter& out);
void paintBackgrounds(SkinWriter& out);

} // namespace canterel::skin
