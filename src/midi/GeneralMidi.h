#pragma once

#include <QString>
#include <QStringList>

namespace canterel {

// The 128 instrument names in program order (program 0 first).
const QStringList& GmInstrumentNames();

// The name that stands for the drum kit, outside the program range.
inline constexpr int PercussionProgram = 128;

// The name of a program, "Percussion" for 128, "" for any other number.
QString GeneralMidiPatchName(int program);

} // namespace canterel
