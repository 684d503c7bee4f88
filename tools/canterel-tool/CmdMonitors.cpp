// monitors: the monitor list, one "k<TAB>name<TAB>left,top,right,bottom" line per monitor.
#include "core/MonitorList.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdMonitors(const QStringList& args) {
    if (!args.isEmpty()) {
        QTextStream(stderr) << "usage: canterel-tool monitors\n";
        return 2;
    }
    QTextStream out(stdout);
    BuildMonitorList();
    // The walk begins at 1, so entry 0 is not printed and k is the entry's own index in
    // MonitorList; a list of one entry or none prints nothing and still returns 0.
    for (std::size_t k = 1; k < MonitorList.size(); ++k) {
        const MonitorEntry& e = MonitorList[k];
        out << k << '\t' << e.Name << '\t' << e.Left << ',' << e.Top << ',' << e.Right << ','
            << e.Bottom << '\n';
    }
    return 0;
}

} // namespace canterel::tool
