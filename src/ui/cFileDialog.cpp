#include "ui/cFileDialog.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/SystemHelpers.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <cmath>

namespace canterel {

namespace {

// A dialog that returns a file leaves the process in that file's folder, as the platform's
// own dialogs do: callers take the chosen folder from the current folder.
void EnterFolderOf(const QString& path) {
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

// The character sets of the font dialog, each with the writing system it names.
struct Charset {
    qint32 number;
    QFontDatabase::WritingSystem system;
};
constexpr Charset Charsets[] = {
    {0, QFontDatabase::Latin},       {238, QFontDatabase::Latin},
    {186, QFontDatabase::Latin},     {162, QFontDatabase::Latin},
    {161, QFontDatabase::Greek},     {204, QFontDatabase::Cyrillic},
    {177, QFontDatabase::Hebrew},    {178, QFontDatabase::Arabic},
    {222, QFontDatabase::Thai},      {163, QFontDatabase::Vietnamese},
    {128, QFontDatabase::Japanese},  {129, QFontDatabase::Korean},
    {134, QFontDatabase::SimplifiedChinese}, {136, QFontDatabase::TraditionalChinese},
    {2, QFontDatabase::Symbol},
};

// The character set the dialog gives for a chosen font: the one it was opened with when the
// font writes it, else the first the font writes (as the dialog's script list then shows).
qint32 CharsetOfFont(const QString& family, qint32 opened) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    for (const Charset& charset : Charsets) {
        if (charset.number == opened && systems.contains(charset.system)) return opened;
    }
    for (const QFontDatabase::WritingSystem system : systems) {
        for (const Charset& charset : Charsets) {
            if (charset.system == system) return charset.number;
        }
    }
    return opened;
}

void Cancelled(bool cancelError) {
    if (cancelError) throw NumberedError(cFileDialog::CancelErrorNumber, "User selected cancel.");
}

} // namespace

QString cFileDialog::QtFilter() const {
    return QtFilterOf(Filter);
}

QString cFileDialog::QtFilterOf(const QString& filter) {
    static const QRegularExpression separator(QStringLiteral("[|:]"));
    static const QRegularExpression patternBreak(QStringLiteral("[;,\\s]+"));
    static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(separator);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts[i + 1].split(patternBreak, Qt::SkipEmptyParts).join(u' ');
        // A description that lists the patterns itself would name them twice.
        QString description = parts[i];
        description.remove(ownPatterns);
        const QString describedPatterns =
            description.split(patternBreak, Qt::SkipEmptyParts).join(u' ');
        if (description.trimmed().isEmpty() ||
            describedPatterns.compare(patterns, Qt::CaseInsensitive) == 0)
            filters << patterns;
        else
            filters << description.trimmed() + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QStringList cFileDialog::ChosenFiles() const {
    QStringList parts = Filename.split(QChar(0));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() <= 1) return parts;
    const QDir folder(parts.first());
    QStringList files;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) continue;
        const QString path = QDir::cleanPath(folder.filePath(parts[i]));
        if (FileExists(path)) files << path;
    }
    return files;
}

QString ExistingFolder(const QString& folder) {
    return QFileInfo(folder).isDir() ? folder : QString();
}

// The initial folder with the preset name in it, which the dialog then offers.
QString cFileDialog::StartPath() const {
    return Filename.isEmpty() ? InitDir : QDir(InitDir).filePath(Filename);
}

void cFileDialog::ShowOpen() {
    Dialogs& dialogs = CurrentDialogs();
    const QString start = StartPath();
    if (flags & AllowMultiSelect) {
        const QStringList chosen = dialogs.openFileNames(hWnd, DialogTitle, start, QtFilter());
        if (chosen.isEmpty()) return Cancelled(CancelError);
        EnterFolderOf(chosen.first());
        if (chosen.size() == 1) {
            Filename = chosen.first() + QChar(0);
            return;
        }
        Filename = QFileInfo(chosen.first()).absolutePath() + QChar(0);
        for (const QString& path : chosen)
            Filename += QFileInfo(path).fileName() + QChar(0);
        return;
    }
    const QString chosen = dialogs.openFileName(hWnd, DialogTitle, start, QtFilter());
    if (chosen.isEmpty()) return Cancelled(CancelError);
    EnterFolderOf(chosen);
    Filename = chosen;
}

void cFileDialog::ShowSave() {
    const QString chosen = CurrentDialogs().saveFileName(hWnd, DialogTitle, StartPath(), QtFilter());
    if (chosen.isEmpty()) return Cancelled(CancelError);
    EnterFolderOf(chosen);
    Filename = chosen;
}

void cFileDialog::ShowFont() {
    QFont initial(FontName);
    if (FontSize > 0) initial.setPointSize(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    const std::optional<QFont> chosen = CurrentDialogs().font(hWnd, initial);
    if (!chosen) {
        CancelError = true;
        return;
    }
    FontName = chosen->family();
    FontBold = chosen->bold();
    FontItalic = chosen->italic();
    FontUnderline = chosen->underline();
    // Whole points, cut: 10.5 points are 10. A size in pixels leaves the size as it was.
    if (chosen->pointSizeF() > 0) FontSize = static_cast<qint16>(std::floor(chosen->pointSizeF()));
    FontCharset = CharsetOfFont(chosen->family(), FontCharset);
}

void cFileDialog::ShowColor() {
    const QColor initial(RGBColor & 0xFF, (RGBColor >> 8) & 0xFF, (RGBColor >> 16) & 0xFF);
    const std::optional<QColor> chosen = CurrentDialogs().colour(hWnd, initial);
    if (!chosen) {
        CancelError = true;
        return;
    }
    RGBColor = chosen->red() + 256 * chosen->green() + 65536 * chosen->blue();
}

} // namespace canterel
