#pragma once

#include "platform/audio/AudioTypes.h"

#include <QString>

// Procedures of the media engine around the current song (`Stream`, PlaybackState.h).
namespace canterel {

// The length of `Stream` in bytes (0 without a stream).
qint32 StreamLength();

// The position of `Stream` in seconds, with the precision of a 32-bit float (0 without one).
double GetAudioPosition();

// How the song stream's run stands: it plays (or stands where a stop left it), it ran to its
// end, or it ran out short of its length (a file cut or damaged while it plays).
enum class StreamRun { Going, Ended, CutShort };
StreamRun SongStreamRun();

// Sets the channel's pan (-100 left .. 100 right), keeping its frequency and volume.
void SetChannelAttribute(platform::audio::Handle channel, qint32 pan);

// The temporary folder, with its trailing separator; empty when there is none.
QString GetTempFolder();

// The short form of an existing path: the path itself (no short names here); empty when the
// path does not exist.
QString GetShortPath(const QString& path);

// A tone value 0..100 (50 neutral) as equaliser gain in whole dB, -15..15.
qint32 SliderToGain(qint32 value);

// The song's bass and treble bands of the equaliser, 18 semitones wide.
inline constexpr float BassCentre = 125;
inline constexpr float TrebleCentre = 10000;
// Sets equaliser band `band` at `centre` Hz to the gain of tone value `tone` (0..100).
bool SetToneBand(platform::audio::Handle band, float centre, qint32 tone);

} // namespace canterel
