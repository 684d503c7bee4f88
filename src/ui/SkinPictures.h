#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace canterel {

// The skin's built-in pictures, by what they show.
enum class Skin {
    PlayerNormal,
    PlayerLit,
    PlayerPressed,
    Playlist,
    Controls,        // the MIDI and voice controls window
    VoicePanel,
    MidiChannels,
    ToneAndEffects,
    HorizontalThumb,
    VerticalThumb,
    VolumeBalls,
    DisabledCells,   // the microphone, record and voice buttons when they cannot act
    StatusLightsOff,
    StatusLightsOn,
    KaraokeBackground, // the karaoke window's own background picture
};

// A built-in picture; a null image when the build has none.
QImage LoadSkinPicture(Skin picture);
QPixmap SkinPicture(Skin picture);
// A picture of the skin's own controls (caption buttons, scroll-bar pieces, LEDs, ...) by its
// name, e.g. "caption-close"; a null image when there is none.
QImage LoadSkinPart(const QString& name);
QPixmap SkinPart(const QString& name);

} // namespace canterel
