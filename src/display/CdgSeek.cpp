// The seek: a CD+G screen is the sum of every instruction since the last full-screen preset, so
// a jump rebuilds the screen model for the target with drawing off and draws it once.
#include "display/CdgReplay.h"

#include <algorithm>

namespace canterel {
namespace {

constexpr int AnyInstruction = -1;

// A full-screen preset; its repeats (data[1] not 0) do not count.
bool isMemoryPreset(const CdgPacket& packet) {
    return packet.Command() == CdgGraphicsCommand &&
           packet.Instruction() == MemoryPresetInstruction && packet.Data(1) == 0;
}

} // namespace

std::optional<CdgTimeIndexEntry> CdgReplay::EntryAtOrAfter(float seconds) const {
    const auto& index = file_.CdgTimeIndex;
    const auto found =
        std::lower_bound(index.begin(), index.end(), seconds,
                         [](const CdgTimeIndexEntry& entry, float t) { return entry.Time < t; });
    if (found == index.end()) return std::nullopt;
    return *found;
}

// The nearest graphics packet with this instruction at or before `from`; -1 when there is none.
std::int32_t CdgReplay::nearestGraphics(std::int32_t from, int instruction) const {
    for (std::int32_t p = std::min(from, lastIndex()); p >= 0; --p) {
        const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(p)];
        if (packet.Command() != CdgGraphicsCommand) continue;
        if (instruction == AnyInstruction || packet.Instruction() == instruction) {
            if (instruction != MemoryPresetInstruction || isMemoryPreset(packet)) return p;
        }
    }
    return -1;
}

// The colour tables in force at `packet`: those of the last colour-table packets at or before
// it, black where there is none.
void CdgReplay::loadColourTablesBefore(std::int32_t packet) {
    const CdgPacket none{};
    const std::int32_t lo = nearestGraphics(packet, LoadColorTableLow);
    const std::int32_t hi = nearestGraphics(packet, LoadColorTableHigh);
    screen_.LoadColorTable(lo < 0 ? none : file_.CdgPackets[static_cast<size_t>(lo)], true, false);
    screen_.LoadColorTable(hi < 0 ? none : file_.CdgPackets[static_cast<size_t>(hi)], false, false);
}

// The border colour at `packet`: the entry the last border preset names, in the colour table
// loaded before that preset. Set in the model only; the redraw at the end paints it.
void CdgReplay::setBorderBefore(std::int32_t packet) {
    const std::int32_t border = nearestGraphics(packet, BorderPresetInstruction);
    const int colour = border < 0 ? 0 : file_.CdgPackets[static_cast<size_t>(border)].Data(0) & 15;
    const std::int32_t table = nearestGraphics(std::max(border, 0),
                                               colour < 8 ? LoadColorTableLow : LoadColorTableHigh);
    if (table < 0) return;
    const CdgPacket& entries = file_.CdgPackets[static_cast<size_t>(table)];
    const int e = colour % 8;
    screen_.SetBorderColor(CdgScreen::CDGColorIndex(entries.Data(2 * e), entries.Data(2 * e + 1)));
}

bool CdgReplay::BorderShown() const {
    return nearestGraphics(currentPacket_ - 1, BorderPresetInstruction) >= 0;
}

void CdgReplay::SeekRebuild(std::int32_t target) {
    const std::int32_t cur = currentPacket_;
    if (target == cur) return;
    if (target < cur) {
        currentPacket_ = target;
        RebuildBeforePacket();
        ApplyNextPacket();
        return;
    }
    setBorderBefore(target);
    const std::int32_t preset = nearestGraphics(target, MemoryPresetInstruction);
    if (preset > cur) {
        // A full-screen preset lies between: the model starts again there.
        currentPacket_ = preset;
        loadColourTablesBefore(preset);
    }
    ReplayToPacket(target);
}

void CdgReplay::SeekToEnd() {
    const std::int32_t last = lastIndex();
    if (currentPacket_ > last) return;
    if (currentPacket_ < last)
        SeekRebuild(last);
    else
        ReplayToPacket(last);
}

void CdgReplay::applyWithoutDrawing(std::int32_t from, std::int32_t to) {
    to = std::min(to, lastIndex());
    for (std::int32_t i = std::max(from, 0); i <= to; ++i) {
        const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(i)];
        if (packet.Command() != CdgGraphicsCommand) continue;
        switch (packet.Instruction()) {
        case BorderPresetInstruction:
        case TransparentColour:
            break; // the border was set before the rebuild
        default:
            screen_.Execute(packet, false);
        }
    }
}

void CdgReplay::ReplayToPacket(std::int32_t target) {
    applyWithoutDrawing(currentPacket_, target);
    currentPacket_ = std::max(currentPacket_, target + 1);
    screen_.RedrawScreen();
}

void CdgReplay::RebuildBeforePacket() {
    currentPacket_ -= 2;
    setBorderBefore(currentPacket_);
    const std::int32_t q = nearestGraphics(currentPacket_, AnyInstruction);
    if (q >= 0) currentPacket_ = q;
    if (currentPacket_ < 0 || q < 0) {
        // Nothing lies before the target: the screen is as the song starts it.
        currentPacket_ = 0;
        screen_.ResetModel();
        screen_.RedrawScreen();
        return;
    }
    const std::int32_t preset = nearestGraphics(currentPacket_, MemoryPresetInstruction);
    // Without a full-screen preset the rebuild runs from the start of an empty screen.
    if (preset < 0) screen_.ResetModel();
    const std::int32_t from = std::max(preset, 0);
    loadColourTablesBefore(from);
    applyWithoutDrawing(from, currentPacket_);
    currentPacket_ += 1;
    screen_.RedrawScreen();
}

void CdgReplay::ApplyNextPacket() {
    for (std::int32_t i = std::max(currentPacket_, 0); i <= lastIndex(); ++i) {
        const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(i)];
        if (packet.Command() != CdgGraphicsCommand) continue;
        if (packet.Instruction() != TransparentColour) screen_.Execute(packet, true);
        currentPacket_ = i + 1;
        return;
    }
}

} // namespace canterel
