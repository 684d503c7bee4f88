#pragma once

#include "core/PrintingDialogs.h"

#include <utility>

namespace canterel::tool {

// Dialogs answered as the command line asks: message boxes printed and answered with their first
// button, the next open dialog with `openFile`, the next save dialog with `saveFile` (when unset,
// the name the dialog proposes is confirmed), the next colour dialog with `colourAnswer`. Each
// answer is used once; a dialog with no answer is cancelled. Error messages are counted.
class AnsweringDialogs : public PrintingDialogs {
public:
    using PrintingDialogs::PrintingDialogs;

    int errorsShown() const { return errors_; }

    QString openFile;
    std::optional<QString> saveFile;
    std::optional<QColor> colourAnswer;

    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return std::exchange(openFile, QString());
    }
    QString saveFileName(QWidget*, const QString&, const QString& path, const QString&) override {
        return std::exchange(saveFile, std::nullopt).value_or(path);
    }
    std::optional<QColor> colour(QWidget*, const QColor&) override {
        return std::exchange(colourAnswer, std::nullopt);
    }
    MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                             MessageIcon icon, MessageButtons buttons) override {
        if (icon == MessageIcon::Critical) ++errors_;
        return PrintingDialogs::messageBox(parent, title, text, icon, buttons);
    }

private:
    int errors_ = 0;
};

} // namespace canterel::tool
