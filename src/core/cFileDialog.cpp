/*
 * Wraps the program's file, font and colour choosers in one object: a caller fills in the fields,
 * calls a Show method and reads the answer from the same fields. On a cancel the file choosers
 * leave Filename alone and throw if CancelError was set beforehand, while the font and colour
 * choosers report it by setting CancelError themselves. A successful file choice also changes the
 * process's current folder. After a multiple choice, ChosenFiles takes apart the packed Filename
 * that ShowOpen built.
 */
#include "core/cFileDialog.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/SystemHelpers.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>

namespace canterel {

namespace {

// A dialog that returns a file leaves the process in that file's folder, as the platform's
// own dialogs do: callers take the chosen folder from the current folder.
void EnterFolderOf(const QString& path) {
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

void Cancelled(bool cancelError) {
    if (cancelError) throw NumberedError(cFileDialog::CancelErrorNumber, "User selected cancel.");
}

} // namespace

QString cFileDialog::QtFilter() const {
    return QtFilterOf(Filter);
}

// Takes description and pattern parts in pairs and joins the results with ";;", the separator Qt
// expects; a last part without a partner is dropped. "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" becomes
// "Pictures (*.bmp *.jpg)", and a description that is empty or merely repeats the patterns leaves
// the patterns alone.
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

// Filename holds either one path or a folder followed by file names, with a null character after
// each entry. The empty parts at the end are dropped first, so an empty Filename gives an empty
// list. A single path is returned without a look at the disk; names in a folder are kept only
// where the file exists.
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

void cFileDialog::ShowOpen() {
    Dialogs& dialogs = CurrentDialogs();
    if (flags & AllowMultiSelect) {
        const QStringList chosen = dialogs.openFileNames(hWnd, DialogTitle, InitDir, QtFilter());
        if (chosen.isEmpty()) return Cancelled(CancelError);
        EnterFolderOf(chosen.first());
        if (chosen.size() == 1) {
            // The closing null matches the layout of a multiple choice; ChosenFiles strips it
            // again.
            Filename = chosen.first() + QChar(0);
            return;
        }
        // Only the first file's folder is stored, so the names that follow are all read as lying
        // in it.
        Filename = QFileInfo(chosen.first()).absolutePath() + QChar(0);
        for (const QString& path : chosen)
            Filename += QFileInfo(path).fileName() + QChar(0);
        return;
    }
    const QString chosen = dialogs.openFileName(hWnd, DialogTitle, InitDir, QtFilter());
    if (chosen.isEmpty()) return Cancelled(CancelError);
    EnterFolderOf(chosen);
    Filename = chosen;
}

void cFileDialog::ShowSave() {
    // QDir::filePath returns an absolute Filename unchanged; a bare name is placed in InitDir.
    const QString start = Filename.isEmpty() ? InitDir : QDir(InitDir).filePath(Filename);
    const QString chosen = CurrentDialogs().saveFileName(hWnd, DialogTitle, start, QtFilter());
    if (chosen.isEmpty()) return Cancelled(CancelError);
    EnterFolderOf(chosen);
    Filename = chosen;
}

void cFileDialog::ShowFont() {
    QFont initial(FontName);
    // QFont accepts only point sizes above zero, so any other value leaves the default size.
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
    // QFont::pointSize() is -1 for a font whose size was set in pixels, and FontSize then takes
    // that value.
    FontSize = static_cast<qint16>(chosen->pointSize());
}

void cFileDialog::ShowColor() {
    // Red sits in the lowest byte, then green, then blue: 33023 is 255 + 256 * 128, so it unpacks
    // to red 255, green 128, blue 0. The sum at the end packs the choice the same way.
    const QColor initial(RGBColor & 0xFF, (RGBColor >> 8) & 0xFF, (RGBColor >> 16) & 0xFF);
    const std::optional<QColor> chosen = CurrentDialogs().colour(hWnd, initial);
    if (!chosen) {
        CancelError = true;
        return;
    }
    RGBColor = chosen->red() + 256 * chosen->green() + 65536 * chosen->blue();
}

} // namespace canterel
