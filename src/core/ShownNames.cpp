#include "core/ShownNames.h"

namespace canterel {

namespace {

// A name on one line, cut short: a line break shows as "\n".
QString OneLine(const QString& whole) {
    constexpr qsizetype LongestShown = 100;
    QString name = whole.left(LongestShown);
    if (whole.size() > LongestShown) name += QStringLiteral("...");
    return name.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

void ShownNames::Add(const QString& name, const QString& why) {
    if (++count_ > Shown) return;
    kept_ << (why.isEmpty() ? OneLine(name) : OneLine(name) + QStringLiteral(": ") + why);
}

QStringList ShownNames::Lines() const {
    QStringList lines = kept_;
    if (count_ > Shown) lines << QStringLiteral("... (%1)").arg(count_);
    return lines;
}

} // namespace canterel
