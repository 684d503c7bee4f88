#pragma once

#include <QRect>
#include <QString>
#include <vector>

namespace canterel {

struct MonitorEntry {
    QString Name;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0; // exclusive
    qint32 Bottom = 0;
    bool Primary = false;
};

// The attached monitors as entries 1 to n, in the order the platform lists them; element 0 is
// never filled. Built once per run, by the settings load.
extern std::vector<MonitorEntry> MonitorList;

// What the platform tells of one monitor: its whole area in virtual-screen pixels.
struct MonitorInfo {
    QRect area;
    bool primary = false;
};

// Resets MonitorList to element 0 and enters every screen the platform reports.
void BuildMonitorList();
// The same from a given list of monitors.
void BuildMonitorList(const std::vector<MonitorInfo>& monitors);

// Enters one monitor as the next entry: "Monitor k (primary)" or "Monitor k  (WxH)". Answers 1
// so that the enumeration goes on.
int MonitorEnumProc(const MonitorInfo& monitor);

// The area of the monitor a stored name chooses: the primary one for "Monitor 1 (primary)",
// otherwise the entry whose number the name carries from its ninth character. A number that
// is not an entry of the list (the monitor was detached) gives the primary monitor; no monitor
// at all gives an empty rectangle.
QRect MonitorArea(const QString& name);

} // namespace canterel
