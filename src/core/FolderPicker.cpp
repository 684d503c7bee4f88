/*
 * Runs the folder dialog in a loop until it yields an existing folder, a newly created one or
 * nothing.
 */
#include "core/FolderPicker.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/ThemeClass.h"

#include <QDir>
#include <QFileInfo>

namespace canterel {

QString BrowseForFolder(QWidget* owner, const QString& title) {
    const QString start = Theme ? Theme->VoiceDirectory() : QString();
    Dialogs& dialogs = CurrentDialogs();
    for (;;) {
        const QString chosen = dialogs.folderName(owner, title, start);
        if (chosen.isEmpty() || QFileInfo(chosen).isDir()) return chosen;
        const MessageAnswer create =
            dialogs.messageBox(owner, AppName,
                               QStringLiteral("The Path You Typed Does Not Exist!\r\nWould you like to create it?"),
                               MessageIcon::Question, MessageButtons::YesNo);
        // CreateFolderPath may append a slash to its argument, so it gets a copy and the caller
        // receives the path as it was chosen.
        QString path = chosen;
        if (create == MessageAnswer::Yes && CreateFolderPath(path)) return chosen;
    }
}

bool CreateFolderPath(QString& path) {
    if (!path.endsWith(u'/')) path += u'/';
    // mkpath also answers true for a path that already exists, so only a real failure reaches the
    // message.
    if (QDir().mkpath(path)) return true;
    CurrentDialogs().messageBox(nullptr, AppName, QStringLiteral("Could not Create Destination Folder."),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

} // namespace canterel
