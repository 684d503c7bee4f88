#pragma once

#include <QString>
#include <QtGlobal>

namespace canterel {

// Physical memory in bytes, 64-bit so that no machine's figures overflow.
struct MemoryFigures {
    quint64 total = 0;
    quint64 available = 0;
};

// The figures of a /proc/meminfo text ("MemTotal:", "MemAvailable:", in kB); missing lines give 0.
MemoryFigures ParseMemInfo(const QString& text);
// This machine's figures; zeros when /proc/meminfo cannot be read.
MemoryFigures ReadMemoryFigures();

// "512 MB (50 %) Free physical memory": whole megabytes available, and the available bytes over
// the total's hundredth rounded half to even; a total under one hundredth gives 0 %.
QString MemoryLine(const MemoryFigures& memory);

// The distribution's pretty name and a blank, two blanks, and the kernel's major.minor.patch
// ("6.1.0-18-amd64" gives "6.1.0"; missing parts are 0).
QString SystemLine(const QString& prettyName, const QString& kernelRelease);
// The PRETTY_NAME of an os-release text, unquoted; "Linux" when it has none.
QString PrettyNameOf(const QString& osRelease);
// This machine's line, from /etc/os-release (or /usr/lib/os-release) and the running kernel.
QString ReadSystemLine();

} // namespace canterel
