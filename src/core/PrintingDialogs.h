#pragma once

#include "core/Dialogs.h"

#include <cstdio>

namespace canterel {

// For a program without a user (the tool, or any program that has put no other dialogs in place):
// a message box is printed (to stderr unless told otherwise) and answered at once with its default
// button (the first, unless the box names another), and every other dialog is cancelled.
class PrintingDialogs : public Dialogs {
public:
    explicit PrintingDialogs(FILE* messages = stderr) : messages_(messages) {}

    MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                             MessageIcon icon, MessageButtons buttons) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString folderName(QWidget*, const QString&, const QString&, const MissingFolder&) override {
        return {};
    }
    std::optional<QColor> colour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QFont> font(QWidget*, const QFont&) override { return std::nullopt; }

private:
    FILE* messages_;
};

} // namespace canterel
