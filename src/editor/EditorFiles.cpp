/*
 * Opens, saves and exports the editor's lyrics and plain text through a file dialog the caller
 * lends. Every path to open or save comes from ChooseFile, where an empty result means that
 * nothing was chosen and ends the operation. Files to open are read by ReadSmallFile, which checks
 * the size before decoding; lyrics then go on to the parser, plain text back to the caller. Saves
 * and exports compose their text first and end in WriteTextFile. Problems in reading and writing
 * are shown to the user here, so callers only have to look at the result. A proposed name must be
 * put into the dialog before ChooseFile runs, as that leaves Filename alone.
 */
#include "editor/EditorFiles.h"

#include "ui/BusyPointer.h"
#include "core/DecimalSeparator.h"
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "ui/cFileDialog.h"
#include "editor/LrcExport.h"
#include "editor/LyricsBlock.h"
#include "editor/lrcForm.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "lyrics/EditorLyrics.h"
#include "lyrics/LyricsText.h"
#include "platform/shell/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace canterel {
namespace {

// Files above these sizes in thousands of bytes are not opened.
constexpr qint64 LyricsFileLimit = 300;
constexpr qint64 TextFileLimit = 500;

void ShowMessage(QWidget* owner, const QString& text, MessageIcon icon) {
    CurrentDialogs().messageBox(owner, AppName, text, icon, MessageButtons::Ok);
}

void NothingToSave(QWidget* owner) {
    ShowMessage(owner, GetText(QStringLiteral("MsgSave")), MessageIcon::Information);
}

QString WithExtension(const QString& name, const QString& extension) {
    // The last four characters are compared, so the extension must be passed with its dot and
    // three letters. With ".lrs", "song.LRS" stays as it is and "song.txt" becomes "song.txt.lrs".
    return name.right(4).compare(extension, Qt::CaseInsensitive) == 0 ? name : name + extension;
}

// The whole text of a file to open, when it is no larger than `limit` thousands of bytes.
std::optional<QString> ReadSmallFile(const QString& path, qint64 limit, QWidget* owner) {
    QFile file;
    QString why;
    if (!platform::OpenUserFile(file, path, &why)) {
        ShowMessage(owner, GetText(QStringLiteral("ErrorReadFile")).arg(path + QStringLiteral(": ") + why),
                    MessageIcon::Critical);
        return std::nullopt;
    }
    // The division drops the remainder: with a limit of 300, a file of 300,999 bytes is still read
    // and one of 301,000 is refused. Checking here keeps a large file from being loaded at all.
    if (file.size() / 1000 > limit) {
        ShowMessage(owner, GetText(QStringLiteral("ErrorFilesize")), MessageIcon::Critical);
        return std::nullopt;
    }
    return DecodeLyricsText(file.readAll());
}

// The export's default name: the open song's with the given extension.
void ProposeSongName(cFileDialog& dialog, const QString& extension) {
    // Without an open song the dialog keeps the name it already had.
    if (CurrentTag && !CurrentTag->Filename().isEmpty())
        dialog.Filename = CompanionPath(CurrentTag->Filename(), extension);
}

void Export(const QString& text, cFileDialog& dialog, QWidget* owner, const QString& extension,
            const QString& title) {
    ProposeSongName(dialog, extension);
    // For "lrc" this gives "*.LRC;|*.lrc;": the part before the bar is the caption shown, the part
    // after it the pattern.
    const QString filter = QStringLiteral("*.%1;|*.%2;").arg(extension.toUpper(), extension);
    const QString path = ChooseFile(dialog, owner, FileChoice::Save, title, filter);
    if (path.isEmpty()) return;
    // Made only after the dialog has closed, and in force until the function returns, so it covers
    // the writing and not the user's choosing.
    const BusyPointer busy;
    WriteTextFile(path, text, owner);
}

} // namespace

QString ChooseFile(cFileDialog& dialog, QWidget* owner, FileChoice choice, const QString& title,
                   const QString& filter) {
    dialog.hWnd = owner;
    dialog.InitDir = QDir::currentPath();
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    // A cancel must be told from a confirmed proposal, which leaves the same name behind.
    const bool cancelError = dialog.CancelError;
    dialog.CancelError = true;
    QString chosen;
    // With CancelError set, a cancel arrives as a NumberedError. Catching it skips the assignment,
    // so `chosen` stays empty, whatever name the dialog still holds.
    try {
        choice == FileChoice::Open ? dialog.ShowOpen() : dialog.ShowSave();
        chosen = dialog.Filename;
    } catch (const NumberedError&) {
    }
    dialog.CancelError = cancelError;
    return chosen;
}

bool WriteTextFile(const QString& path, const QString& text, QWidget* owner) {
    const QByteArray bytes = EncodeLyricsText(text);
    const MediaWriteResult result = WriteMediaFile(path, {bytes});
    if (!result.ok)
        ShowMessage(owner, GetText(QStringLiteral("ErrorSaveFile")).arg(result.error),
                    MessageIcon::Critical);
    // The caller clears its unsaved mark only on true, so a failed write leaves the work counted
    // as unsaved.
    return result.ok;
}

bool SaveLyricsFile(const SyllableArray& syllables, const QString& statusPath, cFileDialog& dialog,
                    QWidget* owner) {
    if (!syllables.HasItems()) {
        NothingToSave(owner);
        return false;
    }
    // A status path that already ends in "lrs" leaves the dialog's name as it is; for a song's
    // path, the matching lyrics name is proposed.
    if (!statusPath.isEmpty() && !statusPath.endsWith(QStringLiteral("lrs"), Qt::CaseInsensitive))
        dialog.Filename = CompanionPath(statusPath, QStringLiteral("lrs"));
    const QString name = ChooseFile(
        dialog, owner, FileChoice::Save,
        QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogSaveLyrics")),
        GetText(QStringLiteral("FilterOpenLyrics")) + QStringLiteral(" (*.lrs)|*.lrs"));
    if (name.isEmpty()) return false;
    // Numbers in the block are written with the user's decimal separator, which is handed in
    // because the composing does not choose one here.
    return WriteTextFile(WithExtension(name, QStringLiteral(".lrs")),
                         ComposeLyricsBlock(syllables, UserDecimalSeparator()), owner);
}

QString OpenLyricsFile(cFileDialog& dialog, QWidget* owner) {
    const QString path = ChooseFile(
        dialog, owner, FileChoice::Open,
        QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogOpenLyrics")),
        GetText(QStringLiteral("FilterOpenLyrics")) + QStringLiteral(" (*.lrs)|*.lrs"));
    if (path.isEmpty()) return {};
    const std::optional<QString> text = ReadSmallFile(path, LyricsFileLimit, owner);
    // The tests run in this order, so the parser is reached only with a text that was read and is
    // not empty. An empty path tells the caller to leave its list and EditFile unchanged.
    if (!text || text->isEmpty() || !ParseEditorText(*text)) return {};
    return path;
}

std::optional<QString> OpenTextFile(cFileDialog& dialog, QWidget* owner) {
    const QString path =
        ChooseFile(dialog, owner, FileChoice::Open,
               QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogOpenText")),
               GetText(QStringLiteral("FilterText")) + QStringLiteral(" (*.txt)|*.txt"));
    // No value stands for a cancel as well as a failed read, and in both cases the editor keeps
    // its present text.
    if (path.isEmpty()) return std::nullopt;
    return ReadSmallFile(path, TextFileLimit, owner);
}

bool SaveTextFile(const QString& text, const QString& statusPath, cFileDialog& dialog,
                  QWidget* owner) {
    // Checked before the dialog opens, so the user is not asked for a name in vain.
    if (text.isEmpty()) {
        NothingToSave(owner);
        return false;
    }
    if (!statusPath.isEmpty()) dialog.Filename = CompanionPath(statusPath, QStringLiteral("txt"));
    const QString name =
        ChooseFile(dialog, owner, FileChoice::Save,
               QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogSaveText")),
               GetText(QStringLiteral("FilterText")) + QStringLiteral(" (*.txt)|*.txt"));
    if (name.isEmpty()) return false;
    // The box ends its lines with LF alone; the file with CR LF.
    QString lines = text;
    // Existing CR LF pairs are reduced first; otherwise the next step would turn them into CR CR
    // LF. So "a\nb" and "a\r\nb" both become "a\r\nb", and the write below adds a closing line
    // break.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\n', QStringLiteral("\r\n"));
    return WriteTextFile(WithExtension(name, QStringLiteral(".txt")),
                         lines + QStringLiteral("\r\n"), owner);
}

void ExportLrc(const SyllableArray& syllables, cFileDialog& dialog, QWidget* owner) {
    if (!syllables.HasItems()) return NothingToSave(owner);
    // The mode is asked for before the file name, so backing out here ends the export without a
    // file dialog.
    const LrcExportMode mode = lrcForm::Ask(owner);
    if (mode == LrcExportMode::NotChosen) return;
    Export(ComposeLrc(syllables, mode), dialog, owner, QStringLiteral("lrc"),
           QStringLiteral("CTR: Export LRC"));
}

void ExportKok(const SyllableArray& syllables, cFileDialog& dialog, QWidget* owner) {
    // Works as the LRC export does, but with no mode to choose it goes straight to the file
    // dialog.
    if (!syllables.HasItems()) return NothingToSave(owner);
    Export(ComposeKok(syllables), dialog, owner, QStringLiteral("kok"),
           QStringLiteral("CTR: Export KOK"));
}

} // namespace canterel
