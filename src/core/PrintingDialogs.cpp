/*
 * Answers message boxes without a user: the text is printed on one line and the default button's
 * answer is returned at once.
 */
#include "core/PrintingDialogs.h"

#include <QTextStream>

namespace canterel {
namespace {

MessageAnswer defaultButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Abort;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo:
        return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Retry;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageAnswer::Ok;
}

} // namespace

MessageAnswer PrintingDialogs::messageBox(QWidget*, const QString& title, const QString& text,
                                          MessageIcon, MessageButtons buttons) {
    QString flat = text;
    // The pair goes first, so that "a\r\nb" prints as "a / b"; otherwise each CR LF would leave
    // two separators.
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
        .replace(u'\r', QStringLiteral(" / "))
        .replace(u'\n', QStringLiteral(" / "));
    // The temporary stream flushes when it is destroyed at the end of the statement, before the
    // answer is returned.
    QTextStream(messages_) << "message: " << title << ": " << flat << '\n';
    return defaultButton(buttons);
}

} // namespace canterel
