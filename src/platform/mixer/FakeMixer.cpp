#include "platform/mixer/FakeMixer.h"

namespace canterel::platform {

namespace {

class FakeMixerCard final : public SimpleMixerCard {
public:
    explicit FakeMixerCard(std::shared_ptr<FakeMixerBackend::Card> card) : card_(std::move(card)) {}

    QString name() const override { return card_->name; }
    std::vector<SimpleElement> elements() const override { return card_->elements; }

    std::optional<long> volume(const QString& element, MixerDirection direction) const override {
        const QString key = FakeMixerBackend::slot(element, direction);
        if (!card_->volumes.contains(key)) return std::nullopt;
        return card_->volumes.value(key);
    }

    bool setVolume(const QString& element, MixerDirection direction, long value) override {
        const QString key = FakeMixerBackend::slot(element, direction);
        if (!card_->volumes.contains(key)) return false;
        card_->volumes[key] = value;
        return true;
    }

    std::optional<bool> switchOn(const QString& element, MixerDirection direction) const override {
        const QString key = FakeMixerBackend::slot(element, direction);
        if (!card_->switches.contains(key)) return std::nullopt;
        return card_->switches.value(key);
    }

    bool setSwitch(const QString& element, MixerDirection direction, bool on) override {
        const QString key = FakeMixerBackend::slot(element, direction);
        if (!card_->switches.contains(key)) return false;
        card_->switches[key] = on;
        return true;
    }

private:
    std::shared_ptr<FakeMixerBackend::Card> card_;
};

} // namespace

QString FakeMixerBackend::slot(const QString& element, MixerDirection direction) {
    return element + (direction == MixerDirection::Playback ? QStringLiteral("/playback")
                                                            : QStringLiteral("/capture"));
}

int FakeMixerBackend::addCard(const QString& name, const std::vector<SimpleElement>& elements) {
    auto card = std::make_shared<Card>();
    card->name = name;
    card->elements = elements;
    for (const SimpleElement& e : elements) {
        if (e.playbackVolume) card->volumes[slot(e.name, MixerDirection::Playback)] = e.playbackMin;
        if (e.captureVolume) card->volumes[slot(e.name, MixerDirection::Capture)] = e.captureMin;
        if (e.playbackSwitch) card->switches[slot(e.name, MixerDirection::Playback)] = true;
        if (e.captureSwitch) card->switches[slot(e.name, MixerDirection::Capture)] = true;
    }
    cards_.push_back(card);
    return static_cast<int>(cards_.size()) - 1;
}

std::unique_ptr<SimpleMixerCard> FakeMixerBackend::openCard(int card) {
    if (card < 0 || card >= static_cast<int>(cards_.size())) return nullptr;
    return std::make_unique<FakeMixerCard>(cards_[static_cast<std::size_t>(card)]);
}

} // namespace canterel::platform
