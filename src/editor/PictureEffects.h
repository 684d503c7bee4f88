#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace canterel {

// The transition effects the picture-details dialog offers, in its tree's order: five groups,
// each with its effects (the text shown and the effect name stored).
struct EffectNode {
    QString text;
    QString key;
};
struct EffectGroup {
    QString name;
    std::vector<EffectNode> effects;
};
const std::vector<EffectGroup>& EffectTree();
bool IsEffectGroup(const QString& name);

// The direction buttons an effect shows: how many (0, 2 or 4) and each button's direction name
// and icon cell.
struct DirectionButton {
    QString tag;
    qint16 sign = 0;
};
struct DirectionSet {
    int count = 0;
    std::array<DirectionButton, 4> buttons{};
};
// Nothing for a name the table does not know (the buttons are left as they are).
std::optional<DirectionSet> DirectionsOf(const QString& name);

} // namespace canterel
