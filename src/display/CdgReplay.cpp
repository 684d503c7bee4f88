#include "display/CdgReplay.h"

#include "platform/text/LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace canterel {
namespace {

// One tick works at most this long before it lets pending input run.
constexpr std::int64_t BatchMs = 4;
// How often a batch looks at the clock, in packets applied.
constexpr std::int32_t BatchCheckEvery = 32;
// The longest wait for the next packet: a clock jump cannot freeze the window.
constexpr std::int64_t MaxWaitMs = 999;
// Song time runs on from the audio's last position at most this long: audio that stalls holds
// the graphics with it.
constexpr std::int64_t MaxAudioGapMs = 100;
// The audio's rate (the tempo) as measured from its positions, within these bounds.
constexpr double MinRate = 0.25;
constexpr double MaxRate = 4.0;

} // namespace

CdgReplay::CdgReplay(const CdgPacketFile& file, CdgScreen& screen, CdgReplayHost& host)
    : file_(file), screen_(screen), host_(host) {}

std::int32_t CdgReplay::lastIndex() const {
    return static_cast<std::int32_t>(file_.CdgPackets.size()) - 1;
}

void CdgReplay::Play() {
    replayState_ = ReplayPlay;
    const std::int64_t now = host_.NowMs();
    playFinished_ = false;
    // The tick count at which packet 0 was due, so that CurrentPacket is due now.
    origin_ = now - static_cast<std::int64_t>(platform::RoundHalfEven(currentPacket_ * 10.0 / 3));
    setClock(0, origin_);
    lastAudio_.reset();
    host_.StartAudio();
    coverGone_ = false;
    Tick();
}

void CdgReplay::Pause() {
    replayState_ = ReplayPause;
    host_.ArmTimer(-1);
}

void CdgReplay::Stop() {
    currentPacket_ = 0;
    replayState_ = ReplayStop;
    host_.ArmTimer(-1);
}

void CdgReplay::setClock(double songSeconds, std::int64_t nowMs) {
    clockSong_ = songSeconds;
    clockMs_ = nowMs;
}

// A new audio position becomes song time; the pace between two positions gives the rate at
// which song time runs on until the next one.
void CdgReplay::followAudio(double position, std::int64_t nowMs) {
    if (lastAudio_ && *lastAudio_ == position) return;
    if (lastAudio_ && position > *lastAudio_ && nowMs > lastAudioMs_) {
        const double measured = (position - *lastAudio_) * 1000.0 / double(nowMs - lastAudioMs_);
        rate_ = std::clamp(0.75 * rate_ + 0.25 * measured, MinRate, MaxRate);
    }
    lastAudio_ = position;
    lastAudioMs_ = nowMs;
    setClock(position, nowMs);
}

double CdgReplay::SongTime(std::int64_t nowMs) {
    if (const std::optional<double> audio = host_.AudioPosition()) {
        followAudio(*audio, nowMs);
        const std::int64_t gap = std::min(nowMs - clockMs_, MaxAudioGapMs);
        return clockSong_ + double(gap) * rate_ / 1000.0;
    }
    if (lastAudio_) {
        // The audio stopped (its end): the clock goes on from where the audio left it.
        setClock(clockSong_ + double(std::min(nowMs - clockMs_, MaxAudioGapMs)) * rate_ / 1000.0,
                 nowMs);
        lastAudio_.reset();
    }
    return clockSong_ + double(nowMs - clockMs_) / 1000.0;
}

std::int64_t CdgReplay::DuePacket(std::int64_t nowMs) {
    // The small allowance keeps a packet due exactly now from rounding down to the one before.
    return static_cast<std::int64_t>(
        std::floor(SongTime(nowMs) * CdgPacketsPerSecond + 1e-6));
}

void CdgReplay::Tick() {
    if (replayState_ != ReplayPlay || seeking_) return;
    const std::int64_t start = host_.NowMs();
    const std::int32_t last = lastIndex();
    const std::int64_t due = std::min<std::int64_t>(DuePacket(start), last);
    bool drew = false;
    try {
        while (currentPacket_ <= due) {
            const CdgPacket& packet = file_.CdgPackets[static_cast<size_t>(currentPacket_)];
            if (packet.Command() == CdgGraphicsCommand) {
                applyPacket(packet);
                drew = true;
            }
            ++currentPacket_;
            if (currentPacket_ % BatchCheckEvery == 0 && host_.NowMs() - start >= BatchMs) {
                // A long catch-up goes on in the next tick, after pending input.
                if (drew) host_.ScreenChanged();
                host_.ArmTimer(0);
                return;
            }
        }
    } catch (const std::exception& error) {
        if (drew) host_.ScreenChanged();
        host_.ArmTimer(-1);
        host_.LogInformation(
            QStringLiteral("frmMain:ProcessInstruction failed at line# %1. Error given is: %2")
                .arg(currentPacket_)
                .arg(QString::fromLocal8Bit(error.what())));
        return;
    }
    if (drew) host_.ScreenChanged();
    if (currentPacket_ > last) {
        playFinished_ = true;
        host_.ArmTimer(-1);
        return;
    }
    armForNextPacket(host_.NowMs());
}

void CdgReplay::applyPacket(const CdgPacket& packet) {
    screen_.Execute(packet, true);
    if (packet.Instruction() == BorderPresetInstruction && !coverGone_) {
        host_.HideCover();
        coverGone_ = true;
    }
}

// Sleeps until the next graphics packet is due; the packets without graphics before it only
// take their time.
void CdgReplay::armForNextPacket(std::int64_t nowMs) {
    const auto& index = file_.CdgTimeIndex;
    const auto next =
        std::lower_bound(index.begin(), index.end(), currentPacket_,
                         [](const CdgTimeIndexEntry& entry, std::int32_t p) { return entry.Packet < p; });
    const std::int32_t target = next == index.end() ? lastIndex() : next->Packet;
    const double rate = lastAudio_ ? rate_ : 1.0;
    const double waitMs =
        (double(target) / CdgPacketsPerSecond - SongTime(nowMs)) * 1000.0 / rate;
    host_.ArmTimer(std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(waitMs)), 1,
                                            MaxWaitMs));
}

} // namespace canterel
