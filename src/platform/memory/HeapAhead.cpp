#include "platform/memory/HeapAhead.h"

#include <algorithm>
#include <cstdlib>

namespace canterel::platform::memory {

namespace {

// Below the C library's threshold for giving an allocation its own mapping, so each piece comes
// from the thread's heap, one after another.
constexpr std::size_t Piece = 120 * 1024;
// Touching pages scales with threads on such a machine; two keep up with a library's load.
constexpr std::size_t Workers = 2;

} // namespace

HeapAhead::HeapAhead(std::size_t bytes) {
    pieces_.reserve(bytes / Piece + 1);
    for (std::size_t made = 0; made < bytes; made += Piece) {
        void* piece = std::malloc(Piece);
        if (!piece) break;
        pieces_.push_back(piece);
    }
    const std::size_t share = (pieces_.size() + Workers - 1) / Workers;
    for (std::size_t first = 0; first < pieces_.size(); first += share) {
        std::vector<PagesAhead::Range> ranges;
        for (std::size_t i = first; i < std::min(first + share, pieces_.size()); ++i)
            ranges.push_back({pieces_[i], Piece});
        pages_.Prepare(std::move(ranges));
    }
}

HeapAhead::~HeapAhead() {
    Release();
    for (void* piece : pieces_)
        std::free(piece);
}

// In the order they were made: each piece joins the free one before it rather than the heap's
// top, which the allocator would give back to the system once it is large.
void HeapAhead::Release() {
    pages_.Wait();
    if (pieces_.size() < 2) return;
    for (std::size_t i = 0; i + 1 < pieces_.size(); ++i)
        std::free(pieces_[i]);
    pieces_.erase(pieces_.begin(), pieces_.end() - 1);
}

} // namespace canterel::platform::memory
