#pragma once

#include <QByteArray>
#include <QString>

namespace canterel::platform::audio {

// A C library opened when a feature first needs it rather than linked: every linked library loads
// before main() at each start, with the libraries it brings. The handle is never closed, so the
// functions taken stay valid to the process's end.
class OnDemandLibrary {
public:
    // Opens `soname`, or the file the environment variable `chosen` names when it is set.
    OnDemandLibrary(const char* soname, const char* chosen);

    // The function `name`; a missing one is told by error().
    template <class Function>
    void take(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    // Why the library cannot be used, for the user; empty when it opened with every function
    // taken.
    const QString& error() const { return error_; }

private:
    void* symbol(const char* name);

    QByteArray name_;
    void* handle_ = nullptr;
    QString error_;
};

// Prints once that `feature` is missing, and why.
void TellMissing(const char* feature, const QString& why);

// The functions of `Functions` (each taken by its takeFrom) from the library opened at the first
// call; null when it cannot be used, and `error` (when given) says why. The user is told then
// that `feature` is missing.
template <class Functions>
const Functions* OpenOnDemand(const char* soname, const char* chosen, const char* feature,
                              QString* error) {
    struct Opened {
        Functions functions;
        QString error;
    };
    // Never destroyed: what uses the library may end after every other static.
    static const Opened* opened = [soname, chosen, feature] {
        auto* result = new Opened;
        OnDemandLibrary library(soname, chosen);
        result->functions.takeFrom(library);
        result->error = library.error();
        if (!result->error.isEmpty()) TellMissing(feature, result->error);
        return result;
    }();
    if (error) *error = opened->error;
    return opened->error.isEmpty() ? &opened->functions : nullptr;
}

} // namespace canterel::platform::audio
