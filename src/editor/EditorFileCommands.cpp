// The File menu's file work: saving into the song, lyrics and text files, export and import.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/LyricsImport.h"
#include "editor/MediaSave.h"

#include <QLabel>
#include <QTimer>
#include <utility>

namespace canterel {
namespace {

// The action timer's task that saves into the song.
const QString SaveMP3 = QStringLiteral("SaveMP3");

} // namespace

void Editor::OpenLyricsFile() {
    const QString path = canterel::OpenLyricsFile(EditorDialog(), this);
    if (path.isEmpty()) return;
    EditFile = path;
    // Without a song the status bar shows the lyrics file; with one, the song they now belong to.
    if (IsMediaOpen()) UpdatePlayerLyrics();
    FillListFromLyrics();
    RowsKept();
}

void Editor::ImportLyrics() {
    if (ImportKaraoke(EditorDialog(), this).isEmpty()) return;
    if (IsMediaOpen()) UpdatePlayerLyrics();
    FillListFromLyrics();
    RowsKept();
}

void Editor::SaveCommand() {
    if (!EditSyllables.HasItems()) {
        CurrentDialogs().messageBox(this, AppName, GetText(QStringLiteral("MsgSave")),
                                    MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    EditFile = status_->text();
    if (!EditFile.isEmpty()) QueueSaveToMedia();
}

void Editor::QueueSaveToMedia() {
    // Run once the menu has closed and the window has repainted.
    connect(actionTimer_, &QTimer::timeout, this, &Editor::ActionTimer_Timer, Qt::UniqueConnection);
    actionTimer_->setProperty("Tag", SaveMP3);
    actionTimer_->start();
}

void Editor::ActionTimer_Timer() {
    actionTimer_->stop();
    if (actionTimer_->property("Tag").toString() != SaveMP3 ||
        !SaveLyricsToMedia(EditSyllables, EditFile, this))
        return;
    RowsKept();
    SongRowsSaved();
}

void Editor::SaveLyricsFile() {
    if (EditSyllables.HasItems()) EditFile = status_->text();
    if (canterel::SaveLyricsFile(EditSyllables, EditFile, EditorDialog(), this)) RowsKept();
}

void Editor::ExportLrc() {
    canterel::ExportLrc(EditSyllables, EditorDialog(), this);
}

void Editor::ExportKok() {
    canterel::ExportKok(EditSyllables, EditorDialog(), this);
}

void Editor::OpenTextFile() {
    if (const auto text = canterel::OpenTextFile(EditorDialog(), this)) SetLyricsText(std::move(*text));
}

void Editor::SaveTextFile() {
    if (canterel::SaveTextFile(LyricsText(), status_->text(), EditorDialog(), this)) TextKept();
}

} // namespace canterel
