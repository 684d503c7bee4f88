/*
 * Sends addresses to a replaceable opener, and falls back to a message box when that opener
 * reports failure. One pointer, shared by the whole program, decides which opener is used.
 */
#include "core/UrlOpener.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"

#include <QDesktopServices>

namespace canterel {
namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// Returns the pointer itself by reference, so that ScopedUrlOpener can exchange it. It starts out
// at the desktop opener, on first use.
UrlOpener*& current() {
    static DesktopUrlOpener desktop;
    static UrlOpener* opener = &desktop;
    return opener;
}

} // namespace

UrlOpener& CurrentUrlOpener() {
    return *current();
}

ScopedUrlOpener::ScopedUrlOpener(UrlOpener& opener) : previous_(current()) {
    current() = &opener;
}

// Nested scopes must end in reverse order, or an older opener is put back too early.
ScopedUrlOpener::~ScopedUrlOpener() {
    current() = previous_;
}

void OpenUrl(const QUrl& url) {
    if (CurrentUrlOpener().open(url)) return;
    // Without a browser or mail program the user still gets the address to use elsewhere.
    const bool mail = url.scheme() == QStringLiteral("mailto");
    // For a mail link path() is the bare address, without "mailto:".
    const QString text = mail ? QStringLiteral("No mail program could take this address:\n\n%1")
                                    .arg(url.path())
                              : QStringLiteral("No web browser could open this page:\n\n%1")
                                    .arg(url.toString());
    CurrentDialogs().messageBox(nullptr, AppName, text, MessageIcon::Information, MessageButtons::Ok);
}

} // namespace canterel
