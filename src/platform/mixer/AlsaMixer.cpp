/*
 * Reads and sets the levels and switches of the system's sound cards through ALSA's simple mixer.
 * openCard turns a position among the cards present into ALSA's own card number, opens a mixer
 * handle and gives it to a card object that keeps it until destroyed. The card object looks
 * elements up by name at each read or write instead of holding pointers to them. Two templates
 * then choose the playback or capture call and turn a missing element or a failed call into
 * nullopt or false.
 */
#include "platform/mixer/AlsaMixer.h"

#include "platform/mixer/NullMixer.h"

#include <alsa/asoundlib.h>

namespace canterel::platform {

namespace {

// ALSA's numbers of the cards present, in its order.
std::vector<int> cardNumbers() {
    std::vector<int> numbers;
    // Passing -1 asks for the first card. ALSA sets the number back to -1 after the last one,
    // which ends the loop.
    int number = -1;
    while (snd_card_next(&number) == 0 && number >= 0)
        numbers.push_back(number);
    return numbers;
}

// T is long for volumes and int for switches, following the signatures of the ALSA calls passed
// in.
template <class T>
using ChannelGetter = int (*)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, T*);
template <class T> using AllChannelsSetter = int (*)(snd_mixer_elem_t*, T);

// ALSA has one call per direction for each reading and writing; these pick it. Levels are read
// from the first channel and written to all.
template <class T>
std::optional<T> readFirstChannel(snd_mixer_elem_t* e, MixerDirection direction,
                                  ChannelGetter<T> playback, ChannelGetter<T> capture) {
    if (!e) return std::nullopt;
    T value{};
    const ChannelGetter<T> get = direction == MixerDirection::Playback ? playback : capture;
    // ALSA gives the single channel of a mono element the same number as front left, so this reads
    // mono elements too.
    if (get(e, SND_MIXER_SCHN_FRONT_LEFT, &value) != 0) return std::nullopt;
    return value;
}

template <class T>
bool writeAllChannels(snd_mixer_elem_t* e, MixerDirection direction, T value,
                      AllChannelsSetter<T> playback, AllChannelsSetter<T> capture) {
    if (!e) return false;
    return (direction == MixerDirection::Playback ? playback : capture)(e, value) == 0;
}

// Owns the mixer handle, which the destructor closes. Copying is barred because a second owner
// would close the same handle again.
class AlsaMixerCard final : public SimpleMixerCard {
public:
    AlsaMixerCard(snd_mixer_t* mixer, QString name) : mixer_(mixer), name_(std::move(name)) {}
    ~AlsaMixerCard() override { snd_mixer_close(mixer_); }
    AlsaMixerCard(const AlsaMixerCard&) = delete;
    AlsaMixerCard& operator=(const AlsaMixerCard&) = delete;

    QString name() const override { return name_; }

    std::vector<SimpleElement> elements() const override {
        std::vector<SimpleElement> result;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            // find() looks only for index 0, so a further element of the same name, say a second
            // "Mic" with index 1, could not be reached by name and is left out of the list.
            if (snd_mixer_selem_get_index(e) != 0) continue;
            SimpleElement element;
            element.name = QString::fromLocal8Bit(snd_mixer_selem_get_name(e));
            element.playbackVolume = snd_mixer_selem_has_playback_volume(e);
            element.playbackSwitch = snd_mixer_selem_has_playback_switch(e);
            element.captureVolume = snd_mixer_selem_has_capture_volume(e);
            element.captureSwitch = snd_mixer_selem_has_capture_switch(e);
            // A range is asked for only where the matching volume exists; otherwise the element
            // keeps its initial range.
            if (element.playbackVolume)
                snd_mixer_selem_get_playback_volume_range(e, &element.playbackMin,
                                                          &element.playbackMax);
            if (element.captureVolume)
                snd_mixer_selem_get_capture_volume_range(e, &element.captureMin,
                                                         &element.captureMax);
            result.push_back(element);
        }
        return result;
    }

    std::optional<long> volume(const QString& name, MixerDirection direction) const override {
        return readFirstChannel<long>(find(name), direction, snd_mixer_selem_get_playback_volume,
                                      snd_mixer_selem_get_capture_volume);
    }

    bool setVolume(const QString& name, MixerDirection direction, long value) override {
        return writeAllChannels<long>(find(name), direction, value,
                                      snd_mixer_selem_set_playback_volume_all,
                                      snd_mixer_selem_set_capture_volume_all);
    }

    std::optional<bool> switchOn(const QString& name, MixerDirection direction) const override {
        const auto on =
            readFirstChannel<int>(find(name), direction, snd_mixer_selem_get_playback_switch,
                                  snd_mixer_selem_get_capture_switch);
        if (!on) return std::nullopt;
        return *on != 0;
    }

    bool setSwitch(const QString& name, MixerDirection direction, bool on) override {
        return writeAllChannels<int>(find(name), direction, on ? 1 : 0,
                                     snd_mixer_selem_set_playback_switch_all,
                                     snd_mixer_selem_set_capture_switch_all);
    }

private:
    // Returns null when the card has no such element or the identifier cannot be allocated. Both
    // templates check for that, so callers pass the result straight on. The element belongs to the
    // mixer and must not be freed.
    snd_mixer_elem_t* find(const QString& name) const {
        snd_mixer_selem_id_t* id = nullptr;
        if (snd_mixer_selem_id_malloc(&id) != 0) return nullptr;
        const QByteArray bytes = name.toLocal8Bit();
        snd_mixer_selem_id_set_name(id, bytes.constData());
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_elem_t* element = snd_mixer_find_selem(mixer_, id);
        // The identifier is only a search key; the element found does not depend on it.
        snd_mixer_selem_id_free(id);
        return element;
    }

    snd_mixer_t* mixer_;
    QString name_;
};

std::unique_ptr<SimpleMixerCard> openAlsaCard(int number) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0) return nullptr;
    const QByteArray device = QByteArrayLiteral("hw:") + QByteArray::number(number);
    // The order matters: the handle is attached to a card, the simple element class is registered,
    // and only then does loading fill in the elements. No card object owns the handle yet, so a
    // failure has to close it here.
    if (snd_mixer_attach(mixer, device.constData()) != 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) != 0 || snd_mixer_load(mixer) != 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    char* name = nullptr;
    QString cardName = QStringLiteral("Sound card %1").arg(number);
    if (snd_card_get_name(number, &name) == 0 && name) {
        cardName = QString::fromLocal8Bit(name);
        // ALSA allocates the name and leaves it to the caller to free.
        free(name);
    }
    return std::make_unique<AlsaMixerCard>(mixer, cardName);
}

} // namespace

// The argument is a position in the list, not ALSA's number: with ALSA cards 0 and 2 present, card
// 1 opens "hw:2". The list is read again at each call, so a position can mean another card once
// cards come or go.
std::unique_ptr<SimpleMixerCard> AlsaMixerBackend::openCard(int card) {
    const std::vector<int> numbers = cardNumbers();
    if (numbers.empty()) return card == 0 ? std::make_unique<NullMixerCard>() : nullptr;
    if (card < 0 || card >= static_cast<int>(numbers.size())) return nullptr;
    return openAlsaCard(numbers[static_cast<std::size_t>(card)]);
}

} // namespace canterel::platform
