#pragma once

#include <QString>

class QWidget;

namespace canterel {

// A status picture of the karaoke and CD+G windows (recording, voice): the skin part inside the
// outline of its region, hidden at first.
QWidget* MakeIndicator(QWidget* parent, const QString& part, int region);

inline constexpr int RecordIndicatorRegion = 140;
inline constexpr int VoiceIndicatorRegion = 141;
// The recording indicator blinks at this pace.
inline constexpr int RecBlinkMs = 800;

} // namespace canterel
