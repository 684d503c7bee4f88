#pragma once

#include "cdg/CdgPacketFile.h"
#include "cdg/CdgScreen.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace canterel {

// What the replay needs of the world around it: a clock, the song's audio, a timer and the
// window. The CD+G window supplies the real ones; tests and the benchmark supply a clock and
// leave out what they do not watch (no audio, nothing to show, no timer, no log).
class CdgReplayHost {
public:
    virtual ~CdgReplayHost() = default;
    // A monotonic 64-bit millisecond clock.
    virtual std::int64_t NowMs() = 0;
    // The song's audio position in seconds of song time while its audio plays; none while it
    // does not (no stream, paused, past its end).
    virtual std::optional<double> AudioPosition() { return std::nullopt; }
    // Starts the song's and the voice's audio, the player's timer and the position clock.
    virtual void StartAudio() {}
    // The black cover over the screen goes away.
    virtual void HideCover() {}
    // Packets changed the screen picture: show it.
    virtual void ScreenChanged() {}
    // Calls Tick once after `delayMs` (0: as soon as pending input has run); -1 cancels.
    virtual void ArmTimer(std::int64_t) {}
    // One information entry in the application's log.
    virtual void LogInformation(const QString&) {}
};

inline const QString ReplayStop = QStringLiteral("stop");
inline const QString ReplayPause = QStringLiteral("pause");
inline const QString ReplayPlay = QStringLiteral("play");

// The replay of a CD+G song: packet n is due n / 300 s into the song. A timer tick applies
// every packet that is due, a few milliseconds of work at a time, and re-arms the timer for
// the next graphics packet; nothing waits or loops inside an event. While the song's audio
// plays, song time is the audio position (between two of its updates it runs on at the
// audio's own rate), so tempo changes, pauses and a busy machine never let the graphics drift;
// without audio the clock set at every start stands in.
class CdgReplay {
public:
    CdgReplay(const CdgPacketFile& file, CdgScreen& screen, CdgReplayHost& host);

    // Starts or resumes from CurrentPacket, which is due now; the audio starts with it.
    void Play();
    // Holds at the next packet; the next Play goes on from there.
    void Pause();
    // Back to the start; the timer stops.
    void Stop();
    // Applies the due packets; the host's timer calls it.
    void Tick();

    const QString& ReplayState() const { return replayState_; }
    std::int32_t CurrentPacket() const { return currentPacket_; }
    void SetCurrentPacket(std::int32_t packet) { currentPacket_ = packet; }
    bool PlayFinished() const { return playFinished_; }
    void SetPlayFinished(bool value) { playFinished_ = value; }
    bool Seeking() const { return seeking_; }
    void SetSeeking(bool value) { seeking_ = value; }
    // The tick count at which packet 0 was due when the clock was last set.
    std::int64_t ClockOrigin() const { return origin_; }
    // Song time in seconds at `nowMs`, and the last packet due by then.
    double SongTime(std::int64_t nowMs);
    std::int64_t DuePacket(std::int64_t nowMs);

    // Seek. The index entry a seek to `seconds` lands on: the first graphics packet due at or
    // after it; none when the graphics end earlier.
    std::optional<CdgTimeIndexEntry> EntryAtOrAfter(float seconds) const;
    // Brings the screen model and picture from CurrentPacket to packet `target` as a replay
    // from the song's start leaves them.
    void SeekRebuild(std::int32_t target);
    // A seek past the last graphics: the screen as every packet leaves it, CurrentPacket past
    // the last one.
    void SeekToEnd();
    // A seek to `seconds` that stops short of the graphics packet `next`, due later: the screen
    // as the packets before `next` leave it, CurrentPacket the packet due at `seconds`.
    void SeekShortOf(std::int32_t next, float seconds);
    void ReplayToPacket(std::int32_t target);
    void RebuildBeforePacket();
    void ApplyNextPacket();
    // Whether a border preset lies before CurrentPacket: the screen has been set up and the
    // cover may go.
    bool BorderShown() const;

private:
    void setClock(double songSeconds, std::int64_t nowMs);
    void followAudio(double position, std::int64_t nowMs);
    void applyPacket(const CdgPacket& packet);
    void armForNextPacket(std::int64_t nowMs);
    std::int32_t lastIndex() const;
    void applyWithoutDrawing(std::int32_t from, std::int32_t to);
    void loadColourTablesBefore(std::int32_t packet);
    void skipToPreset(std::int32_t preset);
    void drawPackets(std::int32_t from, std::int32_t to);
    std::int32_t lastRepaint(std::int32_t from, std::int32_t to) const;
    void setBorderBefore(std::int32_t packet);
    std::int32_t nearestGraphics(std::int32_t from, int instruction) const;

    const CdgPacketFile& file_;
    CdgScreen& screen_;
    CdgReplayHost& host_;
    QString replayState_ = ReplayStop;
    std::int32_t currentPacket_ = 0;
    bool playFinished_ = false;
    bool seeking_ = false;
    bool coverGone_ = false;

    // Song time = clockSong_ + (now - clockMs_) x rate_ / 1000; the audio resets it whenever
    // its position moves on.
    std::int64_t origin_ = 0;
    std::int64_t clockMs_ = 0;
    double clockSong_ = 0;
    double rate_ = 1;
    std::optional<double> lastAudio_;
    std::int64_t lastAudioMs_ = 0;
};

} // namespace canterel
