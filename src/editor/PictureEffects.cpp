/*
 * Holds two fixed tables: the effect tree as it is displayed, and the direction buttons that
 * belong to each effect. The full effect name links them: the tree builds it from group and text,
 * and the direction lookup compares it exactly. A new effect therefore needs an entry in both.
 */
#include "editor/PictureEffects.h"

namespace canterel {
namespace {

// The stored name is group, blank and text: "Slide" with "Barn Door" gives "Slide Barn Door".
// "Poker" in "Custom" is the exception and stays "Poker".
EffectGroup group(const QString& name, std::initializer_list<const char*> texts) {
    EffectGroup g{name, {}};
    for (const char* text : texts) {
        const QString shown = QString::fromLatin1(text);
        g.effects.push_back({shown, name == QLatin1String("Custom") && shown == QLatin1String("Poker")
                                        ? shown
                                        : name + QLatin1Char(' ') + shown});
    }
    return g;
}

// Effects that share the same set of buttons share one row.
struct DirectionRow {
    std::vector<const char*> names;
    DirectionSet set;
};

DirectionSet set(int count, std::array<DirectionButton, 4> buttons) {
    return {count, buttons};
}

// Built on first use and kept. Sets with two directions leave the last two buttons empty, and the
// row with count 0 has no direction names at all.
const std::vector<DirectionRow>& directionTable() {
    static const std::vector<DirectionRow> table = {
        {{"Slide Bar", "Slide Barn Door", "Stretch Barn Door", "Wipe Barn Door"},
         set(4, {{{"Horizontal1", 8}, {"Horizontal2", 9}, {"Vertical1", 10}, {"Vertical2", 11}}})},
        {{"Push Side", "Slide Side", "Stretch Side", "Wipe Side", "Custom Checkboard"},
         set(4, {{{"Right", 1}, {"Left", 0}, {"Bottom", 2}, {"Top", 3}}})},
        {{"Slide Diagonal", "Stretch Diagonal", "Wipe Diagonal"},
         set(4, {{{"Bottom Right", 4}, {"Bottom Left", 5}, {"Right Top", 6}, {"Left Top", 7}}})},
        {{"Slide Cross", "Wipe Cross"}, set(2, {{{"Outside", 17}, {"Inside", 16}, {}, {}}})},
        {{"Stretch Box", "Wipe Box"}, set(2, {{{"Outside", 18}, {"Inside", 19}, {}, {}}})},
        {{"Push Bar", "Push Strips", "Wipe Bar", "Wipe Strips", "Poker"},
         set(2, {{{"Horizontal", 9}, {"Vertical", 11}, {}, {}}})},
        {{"Wipe Blinds"}, set(2, {{{"Horizontal", 0}, {"Vertical", 3}, {}, {}}})},
        {{"Stretch Zoom", "Push", "Slide", "Stretch", "Wipe"}, set(0, {})},
    };
    return table;
}

} // namespace

const std::vector<EffectGroup>& EffectTree() {
    static const std::vector<EffectGroup> tree = {
        group(QStringLiteral("Push"), {"Bar", "Side", "Strips"}),
        group(QStringLiteral("Slide"), {"Bar", "Barn Door", "Cross", "Diagonal", "Side"}),
        group(QStringLiteral("Stretch"), {"Barn Door", "Box", "Diagonal", "Side", "Zoom"}),
        group(QStringLiteral("Wipe"), {"Bar", "Barn Door", "Box", "Blinds", "Cross", "Diagonal", "Side", "Strips"}),
        group(QStringLiteral("Custom"), {"Checkboard", "Poker"}),
    };
    return tree;
}

// An exact comparison, which separates the group "Push" from the effect "Push Bar".
bool IsEffectGroup(const QString& name) {
    for (const EffectGroup& g : EffectTree())
        if (g.name == name) return true;
    return false;
}

// The first matching row wins, and the comparison is case-sensitive. A known effect without
// directions gives a set with count 0, which differs from no result.
std::optional<DirectionSet> DirectionsOf(const QString& name) {
    for (const DirectionRow& row : directionTable())
        for (const char* known : row.names)
            if (name == QLatin1String(known)) return row.set;
    return std::nullopt;
}

} // namespace canterel
