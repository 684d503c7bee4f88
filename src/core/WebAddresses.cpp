/*
 * Looks up each address in the settings and falls back to a built-in default. Nothing is stored
 * here, so each call asks the settings again and follows the current interface language where an
 * address depends on it.
 */
#include "core/WebAddresses.h"

#include "core/LanguageTexts.h"
#include "core/Registry.h"

namespace canterel {
namespace {

QString setting(const QString& name, const QString& fallback) {
    // Trimming makes a value of blanks count as unset, so the default applies.
    const QString value = GetRegString(ProgramKey, name).trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString HomePageAddress() {
    if (PolishUI)
        return setting(QStringLiteral("home page polish"), QStringLiteral("https://example.org/canterel/pl/"));
    return setting(QStringLiteral("home page"), QStringLiteral("https://example.org/canterel/"));
}

QString SupportAddress() {
    return setting(QStringLiteral("support address"), QStringLiteral("support@example.org"));
}

QString TutorialAddress() {
    if (PolishUI)
        return setting(QStringLiteral("tutorial page polish"),
                       QStringLiteral("https://example.org/canterel/pl/tutorial/"));
    return setting(QStringLiteral("tutorial page"), QStringLiteral("https://example.org/canterel/tutorial/"));
}

QString ReleasePageAddress() {
    return setting(QStringLiteral("release page"), QStringLiteral("https://example.org/canterel/releases/"));
}

// With the address set as the path, OpenUrl can show it alone if no mail program takes the link.
QUrl SupportMailLink() {
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(SupportAddress());
    return link;
}

} // namespace canterel
