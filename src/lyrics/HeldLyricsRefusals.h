#pragma once

#include <QStringList>

namespace canterel {

// While one is alive (a song's open), a lyrics file refused for its size, or a MIDI file whose
// lyrics cannot be walked, is not told in a box, which would hold the song's start until someone
// clicks: each refusal is kept instead, for the open to tell the host where nothing waits.
// Holders nest; the innermost keeps.
class HeldLyricsRefusals {
public:
    HeldLyricsRefusals();
    ~HeldLyricsRefusals();
    HeldLyricsRefusals(const HeldLyricsRefusals&) = delete;
    HeldLyricsRefusals& operator=(const HeldLyricsRefusals&) = delete;

    // Each refused file's name and why, in the order met.
    const QStringList& Refusals() const { return refusals_; }

    // Keeps the refusal of the file at `path` in the innermost holder; false when none is alive.
    static bool Keep(const QString& path, const QString& refusal);

private:
    HeldLyricsRefusals* outer_;
    QStringList refusals_;
};

} // namespace canterel
