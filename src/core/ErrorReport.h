#pragma once

#include <QString>
#include <stdexcept>

namespace canterel {

// The product name; `Main` sets it at start-up. Title of the error box and other message boxes.
extern QString AppName;

// The error box: a modal critical message with an OK button, titled `AppName`, naming the
// failed place and where to send a description. Returns when the user closes it.
void ShowErrorMessage(const QString& location);

// "Object->Procedure at Line N".
QString ErrorLocation(const QString& procedure, int line);

// A failure with a number. Positive numbers are the program's own unexpected failures and are
// reported; zero and negative numbers (failure codes of outside libraries) are not.
class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const std::string& what);
    int number() const { return number_; }

private:
    int number_;
};

// The reporting convention of the program's main procedures: each statement is a numbered step;
// a step that fails is reported as "Object->Procedure at Line N" when its failure number is
// positive, and the procedure goes on with its next step. No failure leaves the scope.
//
//     ErrorReport report(QStringLiteral("Docking->ChangeSong"));
//     report.step(10, [&] { ... });
//     report.step(20, [&] { ... });
class ErrorReport {
public:
    // How a failure is shown: the error box with its support lines, or a critical box holding
    // only the "Object->Procedure at Line N" line.
    enum class Box { Full, LineOnly };

    explicit ErrorReport(QString procedure, Box box = Box::Full);

    // Runs one step; answers false when it failed.
    template <typename Step> bool step(int line, Step&& body) noexcept {
        try {
            body();
            return true;
        } catch (const NumberedError& error) {
            failed(line, error.number());
        } catch (...) {
            failed(line, 1);
        }
        return false;
    }

    // How many steps failed so far.
    int failures() const { return failures_; }

private:
    void failed(int line, int number) noexcept;

    QString procedure_;
    Box box_;
    int failures_ = 0;
};

} // namespace canterel
