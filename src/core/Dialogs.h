#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace canterel {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
// YesNoDefaultNo: Yes and No with No the default, for a question whose Yes loses the user's work.
enum class MessageButtons {
    Ok,
    OkCancel,
    AbortRetryIgnore,
    YesNoCancel,
    YesNo,
    YesNoDefaultNo,
    RetryCancel
};
enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Every message box, file, folder, colour and font dialog of the program goes through this
// seam, so tests can answer them without a window ever blocking.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer messageBox(QWidget* parent, const QString& title, const QString& text,
                                     MessageIcon icon, MessageButtons buttons) = 0;
    // Empty text (or list) when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                                 const QString& filter) = 0;
    // Called when the user confirms a typed folder that does not exist, with the typed path:
    // true keeps the folder dialog open on it, false closes the dialog as cancelled.
    using MissingFolder = std::function<bool(const QString& typed)>;
    virtual QString folderName(QWidget* parent, const QString& title, const QString& folder,
                               const MissingFolder& missing) = 0;
    virtual std::optional<QColor> colour(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial) = 0;
};

// The dialogs in use: those put in place last (the program puts Qt's own in place for its life,
// tests their stand-ins); without any, a message is printed and every dialog cancelled.
Dialogs& CurrentDialogs();

// Puts `dialogs` in place for the life of the scope and restores the previous ones after.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& dialogs);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

} // namespace canterel
