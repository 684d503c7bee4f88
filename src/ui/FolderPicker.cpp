#include "ui/FolderPicker.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "settings/ThemeClass.h"

#include <QDir>

namespace canterel {

QString BrowseForFolder(QWidget* owner, const QString& title) {
    const QString start = Theme ? Theme->VoiceDirectory() : QString();
    // A typed folder that does not exist: on Yes it is made and the browser stays open on it for
    // the user to confirm; on No the browser stays as it was.
    const auto offerToCreate = [owner](const QString& typed) {
        const MessageAnswer create = CurrentDialogs().messageBox(
            owner, AppName,
            QStringLiteral("The Path You Typed Does Not Exist!\r\nWould you like to create it?"),
            MessageIcon::Question, MessageButtons::YesNo);
        if (create != MessageAnswer::Yes) return true;
        if (typed.isEmpty()) return false;
        QString path = typed;
        CreateFolderPath(path);
        return true;
    };
    return CurrentDialogs().folderName(owner, title, start, offerToCreate);
}

bool CreateFolderPath(QString& path) {
    if (!path.endsWith(u'/')) path += u'/';
    if (QDir().mkpath(path)) return true;
    CurrentDialogs().messageBox(nullptr, AppName, QStringLiteral("Could not Create Destination Folder."),
                                MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
}

} // namespace canterel
