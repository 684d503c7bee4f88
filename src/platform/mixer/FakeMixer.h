#pragma once

#include "platform/mixer/SimpleMixer.h"

#include <QMap>

namespace canterel::platform {

// Sound cards held in memory, for tests: the test describes the cards' elements and reads back
// what was written to them. Every element starts with its volumes at their minimum and its
// switches on.
class FakeMixerBackend final : public SimpleMixerBackend {
public:
    struct Card {
        QString name;
        std::vector<SimpleElement> elements;
        QMap<QString, long> volumes;  // by "Element/playback" or "Element/capture"
        QMap<QString, bool> switches; // the same keys
    };

    // Adds a card; answers its number.
    int addCard(const QString& name, const std::vector<SimpleElement>& elements);
    Card& card(int number) { return *cards_.at(static_cast<std::size_t>(number)); }

    std::unique_ptr<SimpleMixerCard> openCard(int card) override;

private:
    std::vector<std::shared_ptr<Card>> cards_;
};

} // namespace canterel::platform
