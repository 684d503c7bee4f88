// The seek: a CD+G screen is the sum of every instruction since the song's start, most of it
// since the last full-screen preset, so a jump rebuilds the screen model for the target with
// drawing off, and draws the packets since the last repaint of the whole screen as the replay
// draws them, so that the picture is the replay's to the pixel.
#include "display/CdgReplay.h"

#include <algorithm>
#include <cmath>

namespace canterel {
namespace {

constexpr int AnyInstruction = -1;
// The most packets a seek draws one by one (ten minutes of song); from further back it draws
// the rebuilt screen once, so a seek in a huge file stays short.
constexpr std::int32_t MostDrawnPackets = 10 * 60 * CdgPacketsPerSecond;

// A full-screen preset; its repeats (data[1] not 0) do not count.
bool isMemoryPreset(const CdgPacket& packet) {
    return packet.Command() == CdgGraphicsCommand &&
           packet.Instruction() == MemoryPresetInstruction && packet.Data(1) == 0;
}

bool isScroll(const CdgPacket& packet) {
    return packet.Command() == CdgGraphicsCommand &&
           (packet.Instruction() == ScrollPresetInstruction ||
            packet.Instruction() == ScrollCopyInstruction);
}

// A scroll that moves the tile columns or rows, not only the offsets.
bool movesTiles(const CdgPacket& packet) {
    const auto moves = [](std::uint8_t data) {
        const int command = (data >> 4) & 3;
        return command == 1 || command == 2;
    };
    return isScroll(packet) && (moves(packet.Data(1)) || moves(packet.Data(2)));
}

// A tile block on tile row 0 or 17 or tile column 0 or 49, which a full-screen preset keeps.
bool onBorderTile(const CdgPacket& packet) {
    if (packet.Command() != CdgGraphicsCommand ||
        (packet.Instruction() != TileBlockNormal && packet.Instruction() != TileBlockXor))
        return false;
    const int row = packet.Data(2);
    const int column = packet.Data(3);
    return row == 0 || row == CdgScreen::TileRows - 1 || column == 0 ||
           column == CdgScreen::TileColumns - 1;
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

// The border colour at `packet`: the entry the last border painting names (a border preset, or
// a transparent colour, which paints entry 0), in the colour table loaded before it; black before
// any painting or table, as a song starts. Set in the model only; the next full redraw paints it.
void CdgReplay::setBorderBefore(std::int32_t packet) {
    const std::int32_t border = std::max(nearestGraphics(packet, BorderPresetInstruction),
                                         nearestGraphics(packet, TransparentColour));
    if (border < 0) {
        screen_.SetBorderColor(0);
        return;
    }
    const CdgPacket& painting = file_.CdgPackets[static_cast<size_t>(border)];
    const int colour = painting.Instruction() == TransparentColour ? 0 : painting.Data(0) & 15;
    const std::int32_t table =
        nearestGraphics(border, colour < 8 ? LoadColorTableLow : LoadColorTableHigh);
    if (table < 0) {
        screen_.SetBorderColor(0);
        return;
    }
    const CdgPacket& entries = file_.CdgPackets[static_cast<size_t>(table)];
    const int e = colour % 8;
    screen_.SetBorderColor(CdgScreen::CDGColorIndex(entries.Data(2 * e), entries.Data(2 * e + 1)));
}

// Brings the model from CurrentPacket to the full-screen preset at `preset` the short way when
// it can: the preset covers the inner area, so of the packets between only what lies beside it
// counts, the tile blocks on the border tiles, the scroll offsets and the colour tables. A scroll
// that moves the tiles carries the inner area into the border tiles: then every packet is run.
void CdgReplay::skipToPreset(std::int32_t preset) {
    const auto packetAt = [this](std::int32_t p) -> const CdgPacket& {
        return file_.CdgPackets[static_cast<size_t>(p)];
    };
    for (std::int32_t p = currentPacket_; p < preset; ++p)
        if (movesTiles(packetAt(p))) return;
    for (std::int32_t p = currentPacket_; p < preset; ++p)
        if (onBorderTile(packetAt(p)) || isScroll(packetAt(p))) screen_.Execute(packetAt(p), false);
    loadColourTablesBefore(preset);
    currentPacket_ = preset;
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
    const std::int32_t preset = nearestGraphics(target, MemoryPresetInstruction);
    // A full-screen preset lies between: the model goes there the short way.
    if (preset > cur) skipToPreset(preset);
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

void CdgReplay::SeekShortOf(std::int32_t next, float seconds) {
    const std::int32_t before = nearestGraphics(next - 1, AnyInstruction);
    if (currentPacket_ > next) {
        // The screen shows `next` or later: rebuilt up to the packet before it.
        currentPacket_ = before + 2;
        RebuildBeforePacket();
    } else if (currentPacket_ < before) {
        SeekRebuild(before);
    } else if (currentPacket_ == before) {
        ReplayToPacket(before);
    }
    // The packets up to `next` draw nothing: the replay goes on from the time asked.
    const auto due = static_cast<std::int32_t>(std::ceil(seconds * CdgPacketsPerSecond - 1e-3));
    currentPacket_ = std::clamp(due, before + 1, next);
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

void CdgReplay::drawPackets(std::int32_t from, std::int32_t to) {
    for (std::int32_t i = std::max(from, 0); i <= to; ++i)
        screen_.Execute(file_.CdgPackets[static_cast<size_t>(i)], true);
}

// The last packet from `from` to `to` after which the screen picture holds the model and nothing
// older: a full-screen preset fills it, a colour table or a move of the tiles redraws it.
std::int32_t CdgReplay::lastRepaint(std::int32_t from, std::int32_t to) const {
    for (std::int32_t p = to; p >= std::max(from, 0); --p) {
        const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(p)];
        if (isMemoryPreset(packet) || movesTiles(packet) ||
            (packet.Command() == CdgGraphicsCommand &&
             (packet.Instruction() == LoadColorTableLow ||
              packet.Instruction() == LoadColorTableHigh)))
            return p;
    }
    return -1;
}

// The picture at CurrentPacket is the replay's, or a repaint lies ahead. From the last repaint
// on, the packets are drawn as the replay draws them: the border's edge, which reaches into the
// inner area, and a preset's fill of the border keep what the replay left there. Beyond a bound
// of packets to draw, the model is rebuilt and drawn once.
void CdgReplay::ReplayToPacket(std::int32_t target) {
    target = std::min(target, lastIndex());
    const std::int32_t repaint = lastRepaint(currentPacket_, target);
    const std::int32_t drawFrom = repaint < 0 ? currentPacket_ : repaint;
    if (target - drawFrom <= MostDrawnPackets) {
        setBorderBefore(drawFrom);
        applyWithoutDrawing(currentPacket_, drawFrom - 1);
        drawPackets(drawFrom, target);
    } else {
        setBorderBefore(target);
        applyWithoutDrawing(currentPacket_, target);
        screen_.RedrawScreen();
    }
    currentPacket_ = std::max(currentPacket_, target + 1);
}

// The model and the picture before the target are rebuilt from the song's start as its load
// leaves them, never on what a later moment drew: a full-screen preset keeps the border tiles,
// and the colour tables, the offsets and the border outlive it.
void CdgReplay::RebuildBeforePacket() {
    const std::int32_t q = nearestGraphics(currentPacket_ - 2, AnyInstruction);
    screen_.ResetModel();
    screen_.ClearScreen();
    currentPacket_ = 0;
    if (q < 0) return; // nothing lies before the target: the screen is as the load leaves it
    const std::int32_t preset = nearestGraphics(q, MemoryPresetInstruction);
    if (preset > 0) skipToPreset(preset);
    ReplayToPacket(q);
}

void CdgReplay::ApplyNextPacket() {
    for (std::int32_t i = std::max(currentPacket_, 0); i <= lastIndex(); ++i) {
        const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(i)];
        if (packet.Command() != CdgGraphicsCommand) continue;
        screen_.Execute(packet, true);
        currentPacket_ = i + 1;
        return;
    }
}

} // namespace canterel
