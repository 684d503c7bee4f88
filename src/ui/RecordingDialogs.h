#pragma once

#include "core/Dialogs.h"

#include <deque>
#include <vector>

namespace canterel {

// Dialogs for tests: every call is recorded and answered from the queue of answers the test
// gave; with an empty queue a message box answers Ok and every other dialog is cancelled.
class RecordingDialogs final : public Dialogs {
public:
    enum class Kind { Message, OpenFile, OpenFiles, SaveFile, Folder, Colour, Font };

    struct Call {
        Kind kind;
        QString title;
        QString text; // message text, or the folder, path or filter the dialog was opened with
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        const QWidget* parent = nullptr; // the window a message box stands over
    };

    std::vector<Call> calls;
    std::deque<MessageAnswer> messageAnswers;
    std::deque<QStringList> fileAnswers; // for file and folder dialogs; an empty list cancels
    std::deque<QColor> colourAnswers;    // an invalid colour cancels
    std::deque<QFont> fontAnswers;

    // How many message boxes were shown.
    int messageCount() const;

    MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                             MessageIcon icon, MessageButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                         const QString& filter) override;
    // Each answer is a path confirmed in the dialog: one that is no folder goes to `missing`,
    // and while that keeps the dialog open the next answer is taken.
    QString folderName(QWidget* parent, const QString& title, const QString& folder,
                       const MissingFolder& missing) override;
    std::optional<QColor> colour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial) override;

private:
    QStringList nextFiles();
};

} // namespace canterel
