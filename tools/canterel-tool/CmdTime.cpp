// time SECONDS [--ms] [--seconds-only]: the time as the player (or, with --ms, the lyrics
// editor) writes it.
#include "core/TimeHelpers.h"
#include "platform/text/LeadingNumber.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdTime(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList rest = args;
    const bool ms = rest.removeAll(QStringLiteral("--ms")) > 0;
    const bool secondsOnly = rest.removeAll(QStringLiteral("--seconds-only")) > 0;
    if (rest.size() != 1) {
        err << "usage: canterel-tool time SECONDS [--ms] [--seconds-only]\n";
        return 2;
    }
    const double seconds = platform::LeadingNumber(rest.first());
    out << (ms || secondsOnly ? FormatTimeMs(seconds, secondsOnly) : FormatTime(seconds)) << '\n';
    return 0;
}

} // namespace canterel::tool
