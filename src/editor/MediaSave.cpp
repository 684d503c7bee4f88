#include "editor/MediaSave.h"

#include "ui/BusyPointer.h"
#include "core/DecimalSeparator.h"
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "core/SystemHelpers.h"
#include "editor/GraphsBlock.h"
#include "editor/LyricsBlock.h"
#include "engine/MP3Class.h"
#include "engine/MediaFileWriter.h"
#include "engine/PlaybackState.h"
#include "lyrics/LyricsText.h"

#include <QFileInfo>

namespace canterel {
namespace {

void ShowSaveMessage(QWidget* owner, const QString& text, MessageIcon icon) {
    CurrentDialogs().messageBox(owner, AppName, text, icon, MessageButtons::Ok);
}

bool SongIsOpen() {
    return Stream != 0 || MidiMode;
}

bool UserConfirmsOtherSong(const QString& rowsFile, const QString& target, QWidget* owner) {
    if (rowsFile.isEmpty() || SameFile(rowsFile, target)) return true;
    const QString text = GetText(QStringLiteral("MsgSaveOtherSong")).arg(rowsFile, target);
    return CurrentDialogs().messageBox(owner, AppName, text, MessageIcon::Question,
                                       MessageButtons::YesNo) == MessageAnswer::Yes;
}

// The block in place of the song's last one. An audio file must be one the player reads, and
// keeps its ID3v1 tag as its last bytes; a MIDI file has no tag step. The busy pointer shows
// while the song is rewritten.
bool WriteIntoSong(const QString& target, const char* start, const char* end,
                   const QString& block, QWidget* owner) {
    const BusyPointer busy;
    if (!MidiMode) {
        MP3Class check;
        check.setFilename(target);
        if (!check.ReadFile()) {
            ShowSaveMessage(owner, GetText(QStringLiteral("ErrorAudioFile")), MessageIcon::Critical);
            return false;
        }
    }
    const MediaWriteResult result =
        WriteTailBlock(target, start, end, EncodeLyricsText(block),
                       MidiMode ? TrailingTag::None : TrailingTag::Id3v1);
    if (!result.ok)
        ShowSaveMessage(owner, GetText(QStringLiteral("ErrorSaveFile")).arg(result.error),
                    MessageIcon::Critical);
    return result.ok;
}

void ShowNoDevice(QWidget* owner) {
    ShowSaveMessage(owner, QStringLiteral("There is no audio device open."), MessageIcon::Critical);
}

// The song's file was moved or deleted since it was opened: saying nothing would look as if
// the work were saved.
void ShowSongGone(QWidget* owner, const QString& target) {
    ShowSaveMessage(
        owner,
        GetText(QStringLiteral("ErrorSaveFile")).arg(target + QStringLiteral(": No such file")),
        MessageIcon::Critical);
}

// Whether a display-settings block sets anything a user typed: a line that is not blank, not a
// marker and not the alignment or layout, which the details dialog always writes.
bool SetsAnything(const QByteArray& block) {
    for (const QByteArray& raw : block.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.isEmpty() && line != GraphsBlockStart && line != GraphsBlockEnd &&
            !line.startsWith("#ALIGNMENT=") && !line.startsWith("#LAYOUT="))
            return true;
    }
    return false;
}

// The last display-settings block of the file, from its start marker to its end marker; empty
// when there is none.
QByteArray FileGraphsBlock(const QString& path) {
    const std::optional<MediaFileParts> file =
        ReadMediaFileParts(path, nullptr, MidiMode ? TrailingTag::None : TrailingTag::Id3v1);
    if (!file) return {};
    const QByteArray& content = file->content;
    const qsizetype start = content.lastIndexOf(GraphsBlockStart);
    const qsizetype end = start < 0 ? -1 : content.indexOf(GraphsBlockEnd, start);
    return end < 0 ? QByteArray() : content.sliced(start, end - start);
}

// Settings the song's file holds are replaced by none only when the user agrees.
bool UserConfirmsEmptyBlock(const QByteArray& block, const QString& target, QWidget* owner) {
    if (SetsAnything(block) || !SetsAnything(FileGraphsBlock(target))) return true;
    return CurrentDialogs().messageBox(owner, AppName, GetText(QStringLiteral("DetailsEmptyBlock")).arg(target),
                                       MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace

QString OpenSongPath() {
    return CurrentTag ? CurrentTag->Filename() : QString();
}

bool SameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                               : canonical == QFileInfo(b).canonicalFilePath();
}

bool SaveLyricsToMedia(const SyllableArray& syllables, const QString& rowsFile, QWidget* owner) {
    if (!SongIsOpen()) {
        ShowNoDevice(owner);
        return false;
    }
    const QString target = OpenSongPath();
    if (!FileExists(target)) {
        ShowSongGone(owner, target);
        return false;
    }
    if (!syllables.HasItems()) {
        ShowSaveMessage(owner, GetText(QStringLiteral("MsgSave")), MessageIcon::Information);
        return false;
    }
    if (!UserConfirmsOtherSong(rowsFile, target, owner)) return false;
    return WriteIntoSong(target, LyricsBlockStart, LyricsBlockEnd,
                         ComposeLyricsBlock(syllables, UserDecimalSeparator()), owner);
}

bool SaveGraphsBlock(QWidget* owner) {
    const QString target = OpenSongPath();
    // Saying nothing here would look as if the settings were saved.
    if (target.isEmpty()) {
        ShowSaveMessage(owner, GetText(QStringLiteral("DetailsNoMedia")), MessageIcon::Information);
        return false;
    }
    if (!FileExists(target)) {
        ShowSongGone(owner, target);
        return false;
    }
    if (!SongIsOpen()) {
        ShowNoDevice(owner);
        return false;
    }
    const QString block = ComposeGraphsBlock(Graphs, Pictures);
    if (!UserConfirmsEmptyBlock(EncodeLyricsText(block), target, owner)) return false;
    return WriteIntoSong(target, GraphsBlockStart, GraphsBlockEnd, block, owner);
}

} // namespace canterel
