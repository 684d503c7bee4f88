/*
 * Shows failures in critical boxes and counts them. ErrorReport::step catches what its body throws
 * and hands the line and number to failed, which builds the place text and picks the box by the
 * kind chosen at construction.
 */
#include "core/ErrorReport.h"

#include "core/Dialogs.h"
#include "core/WebAddresses.h"

namespace canterel {

QString AppName = QStringLiteral("Canterel");

void ShowErrorMessage(const QString& location) {
    const QString text = location +
                         QStringLiteral("\r\nIf you want to learn more about this error"
                                        "\r\nsend error description to ") +
                         SupportAddress();
    CurrentDialogs().messageBox(nullptr, AppName, text, MessageIcon::Critical, MessageButtons::Ok);
}

QString ErrorLocation(const QString& procedure, int line) {
    return procedure + QStringLiteral(" at Line ") + QString::number(line);
}

NumberedError::NumberedError(int number, const std::string& what)
    : std::runtime_error(what), number_(number) {}

ErrorReport::ErrorReport(QString procedure, Box box)
    : procedure_(std::move(procedure)), box_(box) {}

void ErrorReport::failed(int line, int number) noexcept {
    // Counted before the number is looked at, so a step that fails with zero or a negative number
    // opens no box but still adds to failures().
    ++failures_;
    if (number <= 0) return;
    try {
        const QString location = ErrorLocation(procedure_, line);
        if (box_ == Box::Full)
            ShowErrorMessage(location);
        else
            CurrentDialogs().messageBox(nullptr, AppName, location, MessageIcon::Critical,
                                        MessageButtons::Ok);
    } catch (...) {
        // The error box is the last resort; a failure showing it must not leave the procedure.
    }
}

} // namespace canterel
