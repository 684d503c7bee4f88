/*
 * Turns the picture list into a time-sorted timeline whose entries point back to their pictures by
 * 1-based index.
 */
#include "lyrics/PictureTimelineBuilder.h"

#include "lyrics/LyricsModel.h"

#include <algorithm>

namespace canterel {

void BuildPictureTimeline() {
    const int count = Pictures.UpperBound();
    PictureTimeline.Clear();
    PictureTimeline.Resize(count);
    for (int i = 1; i <= count; ++i)
        PictureTimeline.Writable(i) =
            PictureTimelineEntry{std::max(Pictures[i].Time, 0), static_cast<qint16>(i)};
    auto& entries = PictureTimeline.WritableElements();
    // Times -50 and 0 both became 0 above, so only a stable sort keeps those two in list order.
    std::stable_sort(entries.begin() + 1, entries.end(),
                     [](const PictureTimelineEntry& a, const PictureTimelineEntry& b) {
                         return a.Time < b.Time;
                     });
}

} // namespace canterel
