/*
 * Numbers the attached screens and turns a stored monitor name back into a screen area. The build
 * functions pass each screen through MonitorEnumProc(), which appends to the shared MonitorList;
 * MonitorArea() looks numbers up there, so the list has to be built first.
 */
#include "core/MonitorList.h"

#include "platform/text/LeadingNumber.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace canterel {

std::vector<MonitorEntry> MonitorList(1);

namespace {

QRect areaOf(const MonitorEntry& entry) {
    // This constructor counts the bottom-right corner as inside the rectangle, while Right and
    // Bottom are exclusive: Left 0 and Right 1920 give corner 1919 and width 1920.
    return QRect(QPoint(entry.Left, entry.Top), QPoint(entry.Right - 1, entry.Bottom - 1));
}

QRect primaryArea() {
    const auto primary = std::find_if(MonitorList.begin(), MonitorList.end(),
                                      [](const MonitorEntry& e) { return e.Primary; });
    if (primary != MonitorList.end()) return areaOf(*primary);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
    return {};
}

} // namespace

int MonitorEnumProc(const MonitorInfo& monitor) {
    // Element 0 already counts in the size, so the first monitor gets number 1, equal to its
    // index.
    const auto k = static_cast<qint64>(MonitorList.size());
    MonitorEntry entry;
    entry.Name = QStringLiteral("Monitor ") + QString::number(k);
    entry.Left = monitor.area.left();
    entry.Top = monitor.area.top();
    entry.Right = monitor.area.left() + monitor.area.width();
    entry.Bottom = monitor.area.top() + monitor.area.height();
    entry.Primary = monitor.primary;
    if (monitor.primary)
        entry.Name += QStringLiteral(" (primary)");
    else
        entry.Name +=
            QStringLiteral("  (%1x%2)").arg(entry.Right - entry.Left).arg(entry.Bottom - entry.Top);
    MonitorList.push_back(entry);
    return 1;
}

void BuildMonitorList(const std::vector<MonitorInfo>& monitors) {
    MonitorList.assign(1, MonitorEntry{});
    for (const MonitorInfo& monitor : monitors)
        MonitorEnumProc(monitor);
}

void BuildMonitorList() {
    std::vector<MonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back({screen->geometry(), screen == primary});
    BuildMonitorList(monitors);
}

QRect MonitorArea(const QString& name) {
    // This name follows the Primary flag, whichever entry now carries it, not entry 1.
    if (name == QStringLiteral("Monitor 1 (primary)")) return primaryArea();
    const double number = platform::LeadingNumber(QStringView(name).mid(8));
    // With two monitors the size is 3, so 1 and 2 pass; 0, 3 and 1.5 fall to the primary monitor.
    if (number >= 1 && number < static_cast<double>(MonitorList.size()) &&
        number == std::floor(number))
        return areaOf(MonitorList[static_cast<std::size_t>(number)]);
    return primaryArea();
}

} // namespace canterel
