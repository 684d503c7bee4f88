#pragma once

#include <QString>

namespace canterel {

// The General MIDI name of a program, "Percussion" for 128, "" for any other number.
QString GeneralMidiPatchName(int program);

} // namespace canterel
