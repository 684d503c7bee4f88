// reg get|set HIVE KEY NAME [DATA]: reads or writes a text value of the settings store.
#include "core/Registry.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

// The argument count must fit the verb, four for get and five for set; the hive is looked up only
// when a second argument exists, so an empty list ends at the usage text with 2.
int cmdReg(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool get = args.size() == 4 && args[0] == QStringLiteral("get");
    const bool set = args.size() == 5 && args[0] == QStringLiteral("set");
    const auto hive = args.size() > 1 ? platform::HiveFromName(args[1]) : std::nullopt;
    if ((!get && !set) || !hive) {
        err << "usage: canterel-tool reg get|set HKEY_CURRENT_USER|HKEY_CLASSES_ROOT KEY NAME "
               "[DATA]\n";
        return 2;
    }
    if (get) {
        out << ReadHiveValue(*hive, args[2], args[3]) << '\n';
        return 0;
    }
    WriteHiveValue(*hive, args[2], args[3], args[4]);
    // The value is read back to prove the write, so text that returns changed counts as failure
    // too.
    if (ReadHiveValue(*hive, args[2], args[3]) != args[4]) {
        err << "the value could not be written to " << platform::HiveFilePath(*hive) << '\n';
        return 1;
    }
    return 0;
}

} // namespace canterel::tool
