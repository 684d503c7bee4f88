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

// `text` with CR LF for each "\n", made in one pass: QString::replace moves the rest of the text
// again for every thousand breaks, which held the editor for seconds over a text of many lines.
QString WithCrlf(const QString& text) {
    QString crlf;
    crlf.reserve(text.size() + text.count(u'\n'));
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(u'\n', from)) >= 0; from = at + 1) {
        crlf += QStringView(text).sliced(from, at - from);
        crlf += QLatin1StringView("\r\n");
    }
    crlf += QStringView(text).sliced(from);
    return crlf;
}

} // namespace

QString Editor::LyricsText() const {
    return WithCrlf(lyrics_->freeText());
}

// The box takes CR LF as one line break.
void Editor::SetLyricsText(QString text) {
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
    const int first = rows_.count();
    rows_.Append(std::move(split.syllables));
    WidestLine = split.widest;
    RowsToSyllables();
    // The new rows stand after the old ones: the first of them comes into view, with as many of
    // the others as fit. The selection stays where the host put it.
    if (rows_.count() > first) ShowRows(first, rows_.count() - 1);
    // The text went into the rows, which hold it now until they are saved.
    TextKept();
    if (isLoaded<Lyric>() && Theme->LyricsFitFont() && IsMediaOpen()) form<Lyric>().FitLyrics();
}

void Editor::fnMoveTime() {
    if (rows_.empty()) return;
    SetLyricsText(MergeText(EditSyllables));
}

} // namespace canterel
