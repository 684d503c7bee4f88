#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace canterel::platform {

enum class MixerDirection { Playback, Capture };

// One element of a sound card's simple mixer ("Master", "PCM", "Mic", "Capture", ...), with the
// volume ranges and switches it has in each direction. A switch that is on lets sound through.
struct SimpleElement {
    QString name;
    bool playbackVolume = false;
    bool playbackSwitch = false;
    bool captureVolume = false;
    bool captureSwitch = false;
    long playbackMin = 0;
    long playbackMax = 0;
    long captureMin = 0;
    long captureMax = 0;
};

// The open simple mixer of one sound card. Volumes are read from the first channel and written
// to all channels.
class SimpleMixerCard {
public:
    virtual ~SimpleMixerCard() = default;
    virtual QString name() const = 0;
    virtual std::vector<SimpleElement> elements() const = 0;
    virtual std::optional<long> volume(const QString& element, MixerDirection direction) const = 0;
    virtual bool setVolume(const QString& element, MixerDirection direction, long value) = 0;
    virtual std::optional<bool> switchOn(const QString& element,
                                         MixerDirection direction) const = 0;
    virtual bool setSwitch(const QString& element, MixerDirection direction, bool on) = 0;
};

// Where sound cards come from: the system's (ALSA), or a fake one in tests.
class SimpleMixerBackend {
public:
    virtual ~SimpleMixerBackend() = default;
    // The mixer of the card-th sound card (from 0); nothing when there is no such card.
    virtual std::unique_ptr<SimpleMixerCard> openCard(int card) = 0;
};

// The backend in use: ALSA unless a test has put another in place.
SimpleMixerBackend& CurrentMixerBackend();

// Puts `backend` in place for the life of the scope.
class ScopedMixerBackend {
public:
    explicit ScopedMixerBackend(SimpleMixerBackend& backend);
    ~ScopedMixerBackend();
    ScopedMixerBackend(const ScopedMixerBackend&) = delete;
    ScopedMixerBackend& operator=(const ScopedMixerBackend&) = delete;

private:
    SimpleMixerBackend* previous_;
};

} // namespace canterel::platform
