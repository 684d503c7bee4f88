#pragma once

#include <QString>
#include <QUrl>

namespace canterel {

// The program's web addresses. Each is a setting under the program's key, so a packager or a
// user can point it elsewhere; the defaults stand here and nowhere else.
QString HomePageAddress(); // "home page", or "home page polish" under the Polish interface
QString SupportAddress();  // "support address": the error box and the support links
QString TutorialAddress(); // "tutorial page", or "tutorial page polish" under the Polish interface
QString ReleasePageAddress(); // "release page": where the latest version is found

// The support address as a mail link for the user's mail program.
QUrl SupportMailLink();

} // namespace canterel
