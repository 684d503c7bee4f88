/*
 * Simulates sound cards with maps in memory. addCard creates a record with one entry for each
 * volume and switch its elements declare, and openCard returns a card object that shares that
 * record. Writes through an opened card are therefore visible to the backend and to other openings
 * of the same card. Whether a key is present decides whether a control exists, so entries are
 * created only in addCard.
 */
#include "platform/mixer/FakeMixer.h"

namespace canterel::platform {

namespace {

// The key of an element's volume or switch in the card's maps.
QString slot(const QString& element, MixerDirection direction) {
    return element + (direction == MixerDirection::Playback ? QStringLiteral("/playback")
                                                            : QStringLiteral("/capture"));
}

// A card holds only the volumes and switches its elements have: others read and write as absent.
template <class T> std::optional<T> readSlot(const QMap<QString, T>& values, const QString& key) {
    const auto found = values.constFind(key);
    if (found == values.cend()) return std::nullopt;
    return *found;
}

template <class T> bool writeSlot(QMap<QString, T>& values, const QString& key, T value) {
    // Looks the key up with find because operator[] would insert a missing one and so create a
    // control the element was not described with.
    const auto found = values.find(key);
    if (found == values.end()) return false;
    *found = value;
    return true;
}

class FakeMixerCard final : public SimpleMixerCard {
public:
    explicit FakeMixerCard(std::shared_ptr<FakeMixerBackend::Card> card) : card_(std::move(card)) {}

    QString name() const override { return card_->name; }
    std::vector<SimpleElement> elements() const override { return card_->elements; }

    std::optional<long> volume(const QString& element, MixerDirection direction) const override {
        return readSlot(card_->volumes, slot(element, direction));
    }

    bool setVolume(const QString& element, MixerDirection direction, long value) override {
        // The value is stored as given, without being limited to the element's range.
        return writeSlot(card_->volumes, slot(element, direction), value);
    }

    std::optional<bool> switchOn(const QString& element, MixerDirection direction) const override {
        return readSlot(card_->switches, slot(element, direction));
    }

    bool setSwitch(const QString& element, MixerDirection direction, bool on) override {
        return writeSlot(card_->switches, slot(element, direction), on);
    }

private:
    // Shared ownership keeps the record alive even if the backend is destroyed first.
    std::shared_ptr<FakeMixerBackend::Card> card_;
};

} // namespace

// An element "Mic" with a capture volume of 3..20 and a playback switch gets the volume
// "Mic/capture" = 3 and the switch "Mic/playback" = true, and no other entries. Elements of the
// same name share their entries.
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
    // The number is the position in cards_, so the first card gets 0, and it stays valid because
    // cards are only appended.
    return static_cast<int>(cards_.size()) - 1;
}

std::unique_ptr<SimpleMixerCard> FakeMixerBackend::openCard(int card) {
    if (card < 0 || card >= static_cast<int>(cards_.size())) return nullptr;
    return std::make_unique<FakeMixerCard>(cards_[static_cast<std::size_t>(card)]);
}

} // namespace canterel::platform
