/*
 * Lists, reads and changes the recording inputs of the selected card. Each of the input functions
 * opens the card afresh through openInputs, which separates the "Capture" element from the other
 * capturing ones, and lets it go on return. An input's number is its position in that list, so it
 * holds only while the card reports the same elements in the same order. When the list is empty,
 * the microphone state kept here serves as input 0.
 */
#include "platform/mixer/RecordingInputs.h"

#include "platform/mixer/SimpleMixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canterel::platform {

namespace {

// Not checked when set: a number that opens no card leads to the lone microphone.
int recordCard = 0;

// The input of a card without capture elements.
struct LoneMicrophone {
    // Kept across calls and shared by all cards; switching the lone microphone off changes this
    // flag and nothing on the card.
    bool on = true;
    int level = 100;
} microphone;

const QString CaptureElement = QStringLiteral("Capture");

// Matches the start of the name, ignoring case: "Mic Boost" gives InputTypeMic, while "Headphone"
// matches no entry and stays undefined.
quint32 typeOf(const QString& name) {
    const struct {
        const char* start;
        quint32 type;
    } kinds[] = {{"Mic", InputTypeMic},         {"Front Mic", InputTypeMic},
                 {"Rear Mic", InputTypeMic},    {"Internal Mic", InputTypeMic},
                 {"Headset Mic", InputTypeMic}, {"Line", InputTypeLine},
                 {"CD", InputTypeCd},           {"Aux", InputTypeAux},
                 {"IEC958", InputTypeDigital},  {"Digital", InputTypeDigital},
                 {"Phone", InputTypePhone},     {"Synth", InputTypeSynth},
                 {"Master", InputTypeSpeaker},  {"Analog", InputTypeAnalog}};
    for (const auto& kind : kinds) {
        if (name.startsWith(QLatin1String(kind.start), Qt::CaseInsensitive)) return kind.type;
    }
    return InputTypeUndefined;
}

struct CardInputs {
    std::unique_ptr<SimpleMixerCard> card;
    std::vector<SimpleElement> inputs;
    std::optional<SimpleElement> master; // the "Capture" element
};

// The lone microphone's level is the master capture level where the card has one.
bool masterLevel(const CardInputs& card) {
    // A flat range such as the null mixer's 0..0 does not count as a level. percentOf would read
    // it as 100 whatever was set, so the level remembered in microphone is used instead.
    return card.master && card.master->captureVolume &&
           card.master->captureMax > card.master->captureMin;
}

// If no card opens, card is null and both inputs and master are empty. Callers must therefore test
// inputs, or masterLevel, before using the card.
CardInputs openInputs() {
    CardInputs result;
    result.card = CurrentMixerBackend().openCard(recordCard);
    if (!result.card) return result;
    for (const SimpleElement& e : result.card->elements()) {
        if (e.name.compare(CaptureElement, Qt::CaseInsensitive) == 0)
            result.master = e;
        else if (e.captureVolume || e.captureSwitch)
            result.inputs.push_back(e);
    }
    return result;
}

int percentOf(const SimpleElement& e, long value) {
    const long span = e.captureMax - e.captureMin;
    // Avoids dividing by zero: an element with a single possible value reads as full level.
    if (span <= 0) return 100;
    return static_cast<int>(std::lround(100.0 * static_cast<double>(value - e.captureMin) /
                                        static_cast<double>(span)));
}

// The inverse of percentOf, rounded to the element's steps, so a level may not read back exactly:
// 50 on a range of 0..31 is 15.5, set as 16, which reads as 52.
void setLevel(SimpleMixerCard& card, const SimpleElement& e, int level) {
    const double span = static_cast<double>(e.captureMax - e.captureMin);
    card.setVolume(e.name, MixerDirection::Capture, e.captureMin + std::lround(level / 100.0 * span));
}

} // namespace

void SetRecordCard(int card) {
    recordCard = card;
}

int RecordCard() {
    return recordCard;
}

std::optional<QString> RecordInputName(int input) {
    const CardInputs card = openInputs();
    if (card.inputs.empty()) {
        if (input == 0) return QStringLiteral("Microphone");
        return std::nullopt;
    }
    if (input < 0 || input >= static_cast<int>(card.inputs.size())) return std::nullopt;
    return card.inputs[static_cast<size_t>(input)].name;
}

qint32 RecordGetInput(int input) {
    const CardInputs card = openInputs();
    if (card.inputs.empty()) {
        if (input != 0) return -1;
        int level = microphone.level;
        if (masterLevel(card)) {
            if (const auto value = card.card->volume(CaptureElement, MixerDirection::Capture))
                level = percentOf(*card.master, *value);
        }
        return static_cast<qint32>(InputTypeMic | (microphone.on ? 0 : InputOff) |
                                   static_cast<quint32>(level));
    }
    if (input < 0 || input >= static_cast<int>(card.inputs.size())) return -1;
    const SimpleElement& e = card.inputs[static_cast<size_t>(input)];
    quint32 word = typeOf(e.name);
    // The comparison holds only when the switch was read and is off; a switch that cannot be read
    // counts as on.
    if (e.captureSwitch && card.card->switchOn(e.name, MixerDirection::Capture) == false)
        word |= InputOff;
    // An input without a volume, or whose volume cannot be read, reports full level.
    int level = 100;
    if (e.captureVolume) {
        if (const auto value = card.card->volume(e.name, MixerDirection::Capture))
            level = percentOf(e, *value);
    }
    return static_cast<qint32>(word | static_cast<quint32>(std::clamp(level, 0, 100)));
}

bool RecordSetInput(int input, quint32 setting) {
    // A larger low word is cut to 100. For example, 0x40032 is InputLevel with level 50.
    const int level = std::min<int>(static_cast<int>(setting & 0xFFFF), 100);
    const CardInputs card = openInputs();
    if (card.inputs.empty()) {
        if (input != 0) return false;
        if (setting & InputOff) microphone.on = false;
        // Tested after InputOff, so a setting with both flags ends up on; the same order is kept
        // for card inputs below.
        if (setting & InputOn) microphone.on = true;
        if (setting & InputLevel) {
            // Remembered even when the card has a master level, as RecordGetInput falls back on it
            // if that level cannot be read.
            microphone.level = level;
            if (masterLevel(card)) setLevel(*card.card, *card.master, level);
        }
        return true;
    }
    if (input < 0 || input >= static_cast<int>(card.inputs.size())) return false;
    const SimpleElement& e = card.inputs[static_cast<size_t>(input)];
    if (e.captureSwitch) {
        if (setting & InputOff) card.card->setSwitch(e.name, MixerDirection::Capture, false);
        if (setting & InputOn) card.card->setSwitch(e.name, MixerDirection::Capture, true);
    }
    if ((setting & InputLevel) && e.captureVolume) setLevel(*card.card, e, level);
    // True says that the input exists: flags for a switch or volume it lacks are ignored, and the
    // results of the card's writes are not passed on.
    return true;
}

} // namespace canterel::platform
