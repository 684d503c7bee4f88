// Filling the rows, handing them to the player and turning the free text into rows and back.
#include "ui/Forms.h"
#include "settings/ThemeClass.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "editor/EditorText.h"
#include "editor/FreeTextBox.h"
#include "editor/Up_Down.h"
#include "engine/PlaybackState.h"
#include "lyrics/WidestLine.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <utility>

namespace canterel {
namespace {

const QString ListsCrlf = QStringLiteral("\r\n");

// The list does not repaint while it is refilled.
class ListFreeze {
public:
    explicit ListFreeze(QWidget* list) : list_(list) { list_->setUpdatesEnabled(false); }
    ~ListFreeze() { list_->setUpdatesEnabled(true); }
    ListFreeze(const ListFreeze&) = delete;
    ListFreeze& operator=(const ListFreeze&) = delete;

private:
    QWidget* list_;
};

} // namespace

QString Editor::LyricsText() const {
    return lyrics_->freeText().replace(QLatin1Char('\n'), ListsCrlf);
}

void Editor::SetLyricsText(QString text) {
    text.replace(ListsCrlf, QStringLiteral("\n"));
    lyrics_->setFreeText(std::move(text));
    TextKept();
}

void Editor::FillEditorList() {
    {
        ListFreeze freeze(lista_);
        rows_.Refresh();
        ShowFirstRow();
        fnMoveTime();
    }
    if (!EditFile.isEmpty()) MeasureLab();
}

void Editor::FillListFromLyrics() {
    ListFreeze freeze(lista_);
    rows_.Refresh();
    ShowFirstRow();
    fnMoveTime();
    if (!EditFile.isEmpty()) MeasureLab();
}

// The row tools show the first row, selected, so that what they take goes to the row they show.
void Editor::ShowFirstRow() {
    if (!rows_.empty()) SelectRow(0);
    ShowSelectedRow();
}

void Editor::UpdatePlayerLyrics() {
    EditFile = CurrentFile;
    KeepSongsRows();
    Syllables = EditSyllables;
    MeasureLab();
    KaraokeFollows();
}

void Editor::KaraokeFollows() {
    WidestLine = FindWidestLine();
    if (!isLoaded<Lyric>()) return;
    Lyric& lyric = form<Lyric>();
    if (Theme && Theme->LyricsFitFont()) lyric.FitLyrics();
    lyric.GetLastPos();
}

void Editor::RefitKaraokeLyrics() {
    const QString old = WidestLine;
    WidestLine = FindWidestLine();
    if (isLoaded<Lyric>() && WidestLine != old) form<Lyric>().FitLyrics();
}

void Editor::SplitTextToLyrics() {
    const QString text = LyricsText();
    if (text.isEmpty()) return;
    SplitResult split = SplitText(text, WidestLine);
    LetGoOfPlayersCopy();
    rows_.Append(std::move(split.syllables));
    WidestLine = split.widest;
    RowsToSyllables();
    // The text went into the rows, which hold it now until they are saved.
    TextKept();
    if (isLoaded<Lyric>() && Theme->LyricsFitFont() && IsMediaOpen()) form<Lyric>().FitLyrics();
}

void Editor::fnMoveTime() {
    if (rows_.empty()) return;
    SetLyricsText(MergeText(EditSyllables));
}

} // namespace canterel
