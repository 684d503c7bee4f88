#pragma once

#include <QSize>

class QBackingStore;

namespace canterel::platform::gfx {

// The toolkit makes a window's backing store in the first paint after a show or a resize, and
// that paint is the first to touch its memory: a page fault for each 4 KiB page (at full HD some
// 2000, which cost the window's thread 25-35 ms). This makes the store at `size` at once and has
// the system map its pages in one call, on the calling thread, the window's own. The store is the
// toolkit's: it lets it go and makes it again at moments no other thread could follow (a resize,
// a new pixel ratio or screen, the window's end), so no other thread ever touches it.
// True when the store was made anew: the caller has the whole window painted. False when there is
// no store or it has that size already.
bool MakeBackingStoreAhead(QBackingStore* store, QSize size);

} // namespace canterel::platform::gfx
