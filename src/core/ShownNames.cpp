#include "core/ShownNames.h"

#include "core/LanguageTexts.h"

#include <QLocale>

namespace canterel {

namespace {

// A name on one line, cut short: a line break shows as "\n".
QString OneLine(const QString& whole) {
    constexpr qsizetype LongestShown = 100;
    QString name = whole.left(LongestShown);
    if (whole.size() > LongestShown) name += QStringLiteral("...");
    return name.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// A count as the language of the user interface writes it: 19,990 in English.
QString CountText(qsizetype count) {
    const QLocale language(PolishUI   ? QLocale::Polish
                           : FrenchUI ? QLocale::French
                                      : QLocale::English);
    return language.toString(qint64(count));
}

QString FolderOf(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

void ShownNames::Add(const QString& name, const QString& why) {
    if (++count_ > Shown) return;
    kept_ << (why.isEmpty() ? OneLine(name) : OneLine(name) + QStringLiteral(": ") + why);
}

QStringList ShownNames::Lines() const {
    QStringList lines = kept_;
    if (count_ > Shown)
        lines << GetText(QStringLiteral("NamesMore")).arg(CountText(count_ - Shown));
    return lines;
}

void ShownFiles::Add(const QString& path) {
    if (names_.IsEmpty()) folder_ = FolderOf(path);
    // The shared folder shrinks to the one that holds this path too.
    while (!path.startsWith(folder_))
        folder_ = FolderOf(folder_.chopped(1));
    if (names_.Count() < ShownNames::Shown) paths_ << path;
    names_.Add(path);
}

QStringList ShownFiles::Lines() const {
    if (Count() <= 1) return names_.Lines();
    QStringList lines{OneLine(folder_)};
    for (const QString& path : paths_)
        lines << QStringLiteral("    ") + OneLine(path.mid(folder_.size()));
    if (Count() > ShownNames::Shown) lines << names_.Lines().constLast();
    return lines;
}

} // namespace canterel
