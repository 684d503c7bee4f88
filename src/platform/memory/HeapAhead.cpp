#include "platform/memory/HeapAhead.h"

#include <cstdint>
#include <cstdlib>

namespace canterel::platform::memory {

namespace {

// Below the C library's threshold for giving an allocation its own mapping, so each piece comes
// from the thread's heap, one after another.
constexpr std::size_t Piece = 120 * 1024;
// What the allocator puts between two pieces that follow one another.
constexpr std::uintptr_t Header = 64;
constexpr std::uintptr_t Huge = PagesAhead::HugePage;

std::uintptr_t Address(const void* piece) {
    return reinterpret_cast<std::uintptr_t>(piece);
}

// The whole huge pages inside the runs of pieces that follow one another. Each is one fault
// where the system offers huge pages; pages an allocator's header already mapped are no bar.
std::vector<PagesAhead::Range> HugeRanges(const std::vector<void*>& pieces) {
    std::vector<PagesAhead::Range> ranges;
    const auto addInner = [&](std::uintptr_t start, std::uintptr_t end) {
        const std::uintptr_t first = (start + Huge - 1) & ~(Huge - 1);
        const std::uintptr_t last = end & ~(Huge - 1);
        if (last > first) ranges.push_back({reinterpret_cast<const void*>(first), last - first});
    };
    std::uintptr_t runStart = 0;
    std::uintptr_t runEnd = 0;
    for (const void* piece : pieces) {
        const std::uintptr_t start = Address(piece);
        if (runEnd == 0 || start < runEnd || start - runEnd > Header) {
            if (runEnd != 0) addInner(runStart, runEnd);
            runStart = start;
        }
        runEnd = start + Piece;
    }
    if (runEnd != 0) addInner(runStart, runEnd);
    return ranges;
}

bool Inside(const void* piece, const std::vector<PagesAhead::Range>& ranges) {
    const std::uintptr_t start = Address(piece);
    for (const PagesAhead::Range& range : ranges)
        if (start >= Address(range.start) && start + Piece <= Address(range.start) + range.bytes)
            return true;
    return false;
}

} // namespace

// Two huge pages more than asked, so the whole ones inside hold `bytes` wherever the first
// piece falls.
HeapAhead::HeapAhead(std::size_t bytes) {
    if (bytes == 0) return;
    std::vector<void*> pieces;
    pieces.reserve((bytes + 2 * Huge) / Piece + 1);
    for (std::size_t made = 0; made < bytes + 2 * Huge; made += Piece) {
        void* piece = std::malloc(Piece);
        if (!piece) break;
        pieces.push_back(piece);
    }
    std::vector<PagesAhead::Range> huge = HugeRanges(pieces);
    for (void* piece : pieces)
        (Inside(piece, huge) ? given_ : kept_).push_back(piece);
    if (given_.empty()) std::swap(given_, kept_); // memory in scattered holes: no huge pages
    if (!given_.empty()) { // the last piece holds the heap's top
        kept_.push_back(given_.back());
        given_.pop_back();
    }
    // The worker touches the pieces' own bytes alone: what lies between them is the allocator's.
    std::vector<PagesAhead::Range> touched;
    touched.reserve(given_.size());
    for (const void* piece : given_)
        touched.push_back({piece, Piece});
    pages_.Prepare(std::move(touched), std::move(huge));
}

HeapAhead::~HeapAhead() {
    Release();
    for (void* piece : kept_)
        std::free(piece);
}

// In the order they were made: each piece joins the free one before it.
void HeapAhead::Release() {
    pages_.Wait();
    for (void* piece : given_)
        std::free(piece);
    given_.clear();
}

} // namespace canterel::platform::memory
