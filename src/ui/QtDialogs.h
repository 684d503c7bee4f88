/*
 * Implements the Dialogs interface with real Qt dialogs, each call holding its caller in the
 * dialog's own event loop until the user answers. A cancelled dialog gives an empty string, an
 * empty list or nullopt.
 */
#pragma once

#include "core/Dialogs.h"

namespace canterel {

// The dialogs the user sees: Qt's modal message box and its file, folder, colour and font
// dialogs.
class QtDialogs final : public Dialogs {
public:
    MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                             MessageIcon icon, MessageButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                         const QString& filter) override;
    // A typed folder that does not exist goes to `missing`: true keeps the dialog open with that
    // folder selected, false cancels it.
    QString folderName(QWidget* parent, const QString& title, const QString& folder,
                       const MissingFolder& missing) override;
    std::optional<QColor> colour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override;
};

} // namespace canterel
