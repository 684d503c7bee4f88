#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace canterel::tool {

struct Command {
    QString word;
    int (*run)(const QStringList& args);
};

// Every command the tool knows, in file-name order.
const std::vector<Command>& commands();

} // namespace canterel::tool
