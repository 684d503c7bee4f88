#include "editor/LyricsImport.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "ui/cFileDialog.h"
#include "editor/EditorFiles.h"
#include "lyrics/EditorLyrics.h"
#include "lyrics/KokReader.h"
#include "lyrics/LineTexts.h"
#include "lyrics/LrcReader.h"
#include "lyrics/LyricsFileText.h"
#include "lyrics/LyricsModel.h"
#include "lyrics/LyricsText.h"
#include "lyrics/MidiSongData.h"
#include "midi/MidiSong.h"

#include <QFileInfo>
#include <utility>

namespace canterel {
namespace {

// The lyric events of a MIDI or KAR file, read by a song model of its own so that the song the
// player has open keeps its data; the player's lyrics, which the readers clear, are put back. A
// file the player refuses (damaged, or past the size and event limits) is refused, with the
// reader's reason. Syllables shown ahead of their events start no earlier than the song, as the
// player takes them.
bool ReadMidiLyrics(const QString& path, QString& refusal) {
    const SyllableArray playerLyrics = Syllables;
    MidiSyllables.Clear();
    const HeldMidiFile held(path); // the readers below read it once between them
    MidiSong song;
    song.ReadFile(path, path);
    if (!song.SongFile) {
        Syllables = playerLyrics;
        MidiSyllables.Clear();
        refusal = ReadMidiSong(path).error;
        return false;
    }
    if (!MidiSyllables.HasItems()) {
        MidiSyllables.Clear();
        song.GetMidi0(path);
    }
    Syllables = playerLyrics;
    if (!MidiSyllables.HasItems()) return false;
    EditSyllables = std::exchange(MidiSyllables, SyllableArray());
    for (int i = 1; i <= EditSyllables.UpperBound(); ++i)
        if (EditSyllables[i].Time < 0) EditSyllables.Writable(i).Time = 0;
    return true;
}

// Takes "[" and "]" out of texts, once for each string however many syllables share it: the
// syllables of a line share one line text (and those of a repeated LRC line one text), and a
// cleaned copy for each of them would grow with the square of the line's length.
class BracketRemover {
public:
    QString operator()(const QString& text) {
        if (!text.isSharedWith(raw_) || text.constData() != raw_.constData() || text.size() != raw_.size()) {
            raw_ = text;
            clean_ = QString(text).remove(u'[').remove(u']');
        }
        return clean_;
    }

private:
    QString raw_;
    QString clean_;
};

// A "[" in a syllable would make the saved block unreadable.
void DropBrackets(SyllableArray& list) {
    BracketRemover texts;
    BracketRemover lines;
    for (int i = 1; i <= list.UpperBound(); ++i) {
        Syllable& s = list.Writable(i);
        s.Text = texts(s.Text);
        s.LineText = lines(s.LineText);
    }
}

bool ReadByKind(const QString& path, QString& refusal) {
    const QString kind = QFileInfo(path).suffix().toUpper();
    if (kind == QStringLiteral("LRC")) return GetLRC(path, &refusal);
    if (kind == QStringLiteral("KOK")) return GetKOK(path, &refusal);
    if (LoadEditorLyrics(path)) return true;
    return (kind == QStringLiteral("MID") || kind == QStringLiteral("KAR")) &&
           ReadMidiLyrics(path, refusal);
}

} // namespace

bool ReadLRC(QStringView text, QString* refusal) {
    SyllableArray ImportList;
    if (!ReadLrcText(text, ImportList, refusal)) return false;
    EditSyllables = std::move(ImportList);
    return true;
}

bool GetLRC(const QString& path, QString* refusal) {
    const std::optional<QString> text = ReadLyricsFileText(path, refusal);
    return text && ReadLRC(*text, refusal);
}

bool GetKOK(const QString& path, QString* refusal) {
    const std::optional<QString> text =
        ReadLyricsFileText(CompanionPath(QFileInfo(path).absoluteFilePath(), QStringLiteral("kok")), refusal);
    if (!text) return false;
    SyllableArray ImportList;
    if (!ReadKokText(*text, ImportList, refusal) || !ImportList.HasItems()) return false;
    GiveLineTexts(ImportList);
    EditSyllables = std::move(ImportList);
    return true;
}

QString ImportKaraoke(cFileDialog& dialog, QWidget* owner) {
    const SyllableArray kept = EditSyllables;
    const QString path = ChooseFile(
        dialog, owner, FileChoice::Open,
        QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogImportKaraoke")),
        GetText(QStringLiteral("FilterImportKaraoke")) +
            QStringLiteral(" (*.mp3; *.kar; *.mid; *.lrc; *.kok)|*.mp3;*.kar;*.mid;*.lrc;*.kok;"));
    if (path.isEmpty()) return {};
    QString refusal;
    if (!ReadByKind(path, refusal)) {
        EditSyllables = kept;
        if (!refusal.isEmpty())
            CurrentDialogs().messageBox(owner, AppName, path + QStringLiteral(": ") + refusal,
                                        MessageIcon::Critical, MessageButtons::Ok);
        return {};
    }
    DropBrackets(EditSyllables);
    GiveLineTexts(EditSyllables);
    return path;
}

} // namespace canterel
