#pragma once

#include <QString>

class QWidget;

namespace canterel {

// Asks for a folder, starting at the voice folder setting. A typed folder that does not exist
// is offered for creation: made on Yes, and the browser stays open on it for the user to
// confirm; on No the browser stays as it was. The chosen folder's path, or the empty text when
// the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title);

// Creates every missing level of `path`, outermost first; appends "/" to `path` when it lacks
// one. True when the whole path exists at the end; otherwise tells the user and answers false
// (folders made before the failure stay).
bool CreateFolderPath(QString& path);

} // namespace canterel
