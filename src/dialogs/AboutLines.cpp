/*
 * Produces the two system lines of the about window, free memory and the operating system.
 * Functions that read files are kept apart from those that work on given text: ReadMemoryFigures
 * feeds ParseMemInfo, and ReadSystemLine feeds PrettyNameOf and SystemLine. Nothing here reports
 * an error; unreadable or odd input ends in zeros or a default name.
 */
#include "dialogs/AboutLines.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

namespace canterel {
namespace {

constexpr quint64 BytesPerKb = 1024;
constexpr quint64 BytesPerMb = 1048576;

// Reads at most 65536 bytes. A file that cannot be opened gives an empty text, the same as an
// empty file.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(1 << 16));
}

// Half to even, in whole numbers.
quint64 hundredth(quint64 total) {
    const quint64 whole = total / 100;
    const quint64 rest = total % 100;
    if (rest > 50 || (rest == 50 && whole % 2 == 1)) return whole + 1;
    return whole;
}

} // namespace

MemoryFigures ParseMemInfo(const QString& text) {
    MemoryFigures figures;
    static const QRegularExpression line(QStringLiteral("^(MemTotal|MemAvailable):\\s*(\\d+)"),
                                         QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        bool ok = false;
        const quint64 kb = match.captured(2).toULongLong(&ok);
        // A number that does not fit, or would overflow once multiplied by 1024, is skipped and
        // its figure stays as it was. Of repeated lines the last one counts.
        if (!ok || kb > UINT64_MAX / BytesPerKb) continue;
        (match.captured(1) == QLatin1String("MemTotal") ? figures.total : figures.available) =
            kb * BytesPerKb;
    }
    return figures;
}

MemoryFigures ReadMemoryFigures() {
    return ParseMemInfo(readText(QStringLiteral("/proc/meminfo")));
}

QString MemoryLine(const MemoryFigures& memory) {
    const quint64 r = hundredth(memory.total);
    // Dividing by the hundredth avoids multiplying available by 100, which could overflow. A total
    // of 1073741824 has the hundredth 10737418, and 536870912 available bytes over that give 50.
    // The test for zero keeps an unread total from dividing by zero.
    const quint64 percent = r == 0 ? 0 : memory.available / r;
    return QStringLiteral("%1 MB (%2 %) Free physical memory")
        .arg(memory.available / BytesPerMb)
        .arg(percent);
}

QString SystemLine(const QString& prettyName, const QString& kernelRelease) {
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto match = numbers.match(kernelRelease);
    QStringList parts;
    for (int i = 1; i <= 3; ++i) {
        const QString part = match.captured(i);
        // A release that does not start with a digit matches nothing, so all three parts become 0.
        parts << (part.isEmpty() ? QStringLiteral("0") : part);
    }
    return prettyName + QStringLiteral(" ") + QStringLiteral("  ") + parts.join(QLatin1Char('.'));
}

QString PrettyNameOf(const QString& osRelease) {
    static const QRegularExpression line(QStringLiteral("^PRETTY_NAME=(.*)$"),
                                         QRegularExpression::MultilineOption);
    QString name = line.match(osRelease).captured(1).trimmed();
    // Quotes are removed only as a matching pair; a single quote character on its own stays part
    // of the name.
    if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\'')) &&
        name.back() == name.front())
        name = name.mid(1, name.size() - 2);
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString ReadSystemLine() {
    QString release = readText(QStringLiteral("/etc/os-release"));
    // The second file is tried only when the first gives no text, not when it merely lacks a
    // PRETTY_NAME.
    if (release.isEmpty()) release = readText(QStringLiteral("/usr/lib/os-release"));
    return SystemLine(PrettyNameOf(release), QSysInfo::kernelVersion());
}

} // namespace canterel
