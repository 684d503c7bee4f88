#pragma once

#include <QString>

class QWidget;

namespace canterel {

// Asks for a folder, starting at the voice folder setting. A chosen folder that does not exist
// is offered for creation; declined, or when it cannot be created, the browser comes back. The
// chosen folder's path, or the empty text when the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title);

// Creates every missing level of `path`, outermost first; appends "/" to `path` when it lacks
// one. True when the whole path exists at the end; otherwise tells the user and answers false
// (folders made before the failure stay).
bool CreateFolderPath(QString& path);

} // namespace canterel
