#pragma once

namespace canterel {

// Rebuilds PictureTimeline from Pictures: one entry per picture, in ascending time, negative
// times standing at 0. Pictures of equal time keep their list order.
void BuildPictureTimeline();

} // namespace canterel
