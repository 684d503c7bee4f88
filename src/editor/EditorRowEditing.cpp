// Row editing: inserting, appending, removing and pasting rows, the line break, the inline text
// box and the seek to a row. The rows are the working list's: a row edit changes its entries at
// once, and RowsToSyllables then settles the list as its rows read.
#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/LanguageTexts.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "editor/Up_Down.h"
#include "engine/AudioPosition.h"
#include "engine/PlaybackState.h"
#include "engine/VoicePlayback.h"
#include "lyrics/EditorTime.h"
#include "lyrics/LineTexts.h"
#include "platform/audio/AudioEngine.h"
#include "platform/text/LeadingNumber.h"
#include "player/MySlider.h"
#include "player/Player.h"
#include "ui/BusyPointer.h"
#include "ui/Forms.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <algorithm>

namespace canterel {
namespace {

namespace audio = platform::audio;

// A MIDI song is sought this much before the row, so the singer hears the lead-in.
constexpr double MidiSeekLead = 0.7;


QString rowWithoutBrackets(QString text) {
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    return text;
}

void seekStream(audio::Handle channel, double seconds) {
    const qint64 bytes = audio::SecondsToBytes(channel, static_cast<float>(qMax(0.0, seconds)));
    SetChannelPosition(channel, static_cast<qint32>(qBound(qint64(0), bytes, qint64(INT32_MAX))));
}

} // namespace

void Editor::InsertLine(const QString& text, double time, bool isBreak) {
    LetGoOfPlayersCopy(); // every caller ends in the push
    if (rows_.empty()) {
        rows_.Append({Syllable{}});
        PushToPlayer();
        return;
    }
    const int k = InsertionRow();
    if (!text.isEmpty()) {
        rows_.Insert(k, Syllable{QString(), text, time, isBreak}, time == 0);
        return;
    }
    // An empty row takes the time and line of the row it is put before.
    if (k == rows_.count()) {
        rows_.Insert(k, Syllable{}, true);
        return;
    }
    const Syllable& next = rows_.entry(k);
    rows_.Insert(k, Syllable{next.LineText, QString(), next.Time, false}, rows_.untimed(k));
}

int Editor::InsertionRow() const {
    const int selected = SelectedRow();
    if (selected >= 0) return selected;
    const QModelIndex current = lista_->currentIndex();
    return current.isValid() ? current.row() : rows_.count();
}

void Editor::InsertEmptyLine() {
    const bool noneSelected = SelectedRow() < 0;
    const int at = rows_.empty() ? 0 : InsertionRow();
    InsertLine(QString(), 0, false);
    RowsToSyllables();
    ShowNewRows(at, 1, noneSelected);
}

void Editor::ShowNewRows(int first, int count, bool select) {
    if (select) {
        SelectRow(first);
        const QItemSelection rest(rows_.index(first + 1, 0), rows_.index(first + count - 1, 0));
        if (count > 1)
            lista_->selectionModel()->select(rest, QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    }
    // The new rows and, below them, the selected row they went before; the first new row where
    // they do not all fit.
    const int selected = select ? first + count - 1 : first + count;
    ShowRows(first, std::min(selected, rows_.count() - 1));
    ShowSelectedRow();
}

void Editor::AddNewLine() {
    LetGoOfPlayersCopy();
    rows_.Append({Syllable{}});
    lista_->clearSelection();
    SelectRow(rows_.count() - 1);
    lista_->setFocus();
    PushToPlayer();
}

void Editor::DeleteLines() {
    if (rows_.empty()) return;
    LetGoOfPlayersCopy(); // every caller ends in the push
    rows_.DeleteLines(SelectedRows());
}

void Editor::DeleteSelectedLines() {
    const std::vector<bool> selected = SelectedRows();
    const auto first = std::find(selected.begin(), selected.end(), true) - selected.begin();
    DeleteLines();
    RowsToSyllables();
    // No row stays selected; the current one is where the first removed row stood, so that an
    // Insert puts its row there.
    if (!rows_.empty() && first < qsizetype(selected.size()))
        lista_->selectionModel()->setCurrentIndex(
            rows_.index(std::min(int(first), rows_.count() - 1), EditorRows::TimeColumn),
            QItemSelectionModel::NoUpdate);
    ShowSelectedRow();
}

void Editor::RowsToSyllables() {
    rows_.Settle();
    PushToPlayer();
}

void Editor::AssignLineTexts() {
    rows_.GiveLineTexts();
}

void Editor::CopyRows() {
    BusyPointer busy;
    RowClipboard.Clear();
    const std::vector<bool> selected = SelectedRows();
    for (int row = 0; row < rows_.count(); ++row) {
        if (!selected[size_t(row)]) continue;
        const Syllable& entry = rows_.entry(row);
        RowClipboard.Append(Syllable{QString(), entry.Text, 0, entry.LineEnd});
    }
}

void Editor::PasteRows() {
    BusyPointer busy;
    if (!RowClipboard.HasItems()) return;
    const bool noneSelected = SelectedRow() < 0;
    const int at = rows_.empty() ? 0 : InsertionRow();
    if (rows_.empty()) {
        // Nothing to paste in front of: the rows make the list.
        LetGoOfPlayersCopy();
        std::vector<Syllable> pasted;
        for (int i = 1; i <= RowClipboard.UpperBound(); ++i)
            pasted.push_back(Syllable{QString(), RowClipboard[i].Text, 0, RowClipboard[i].LineEnd});
        rows_.Append(std::move(pasted));
    } else {
        for (int i = 1; i <= RowClipboard.UpperBound(); ++i)
            InsertLine(RowClipboard[i].Text, 0, RowClipboard[i].LineEnd);
    }
    RowsToSyllables();
    ShowNewRows(at, RowClipboard.UpperBound(), noneSelected);
}

void Editor::ClearEditorLyrics() {
    rows_.Assign({});
    PushToPlayer();
    ShowSelectedRow();
    // The karaoke window of the edited song goes back to its title screen.
    if (IsMediaOpen() && EditFile == CurrentFile && isLoaded<Lyric>()) form<Lyric>().PaintTitle();
}

void Editor::NewLyrics() {
    if (EditSyllables.HasItems()) {
        const MessageAnswer answer = CurrentDialogs().messageBox(
            this, AppName, GetText(QStringLiteral("MsgNew")), MessageIcon::Question, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
    }
    lyrics_->clear();
    rows_.Assign({});
    PushToPlayer();
    ClearSongLyrics();
    rows_.Assign(Syllables);
    RowsKept();
    ShowSelectedRow();
}

// With no row selected the boxes are empty and take nothing: what they showed may be a row that
// is gone, and what is typed there would belong to no row.
void Editor::ShowSelectedRow() {
    const int row = rows_.empty() ? -1 : SelectedRow();
    for (QWidget* box : std::initializer_list<QWidget*>{lText_, chBreak_, correct_})
        box->setEnabled(row >= 0);
    correct_->setValue(row < 0 ? 0 : ParseEditorTime(rows_.at(row).TimeText));
    chBreak_->setChecked(row >= 0 && rows_.entry(row).LineEnd);
    lText_->setText(row < 0 ? QString() : rows_.at(row).Text);
}

void Editor::SeekToRow() {
    const int row = SelectedRow();
    if (rows_.empty() || row < 0 || EditFile != CurrentFile) return;
    const double t = rows_.entry(row).Time;
    if (t == 0) return;
    if (Stream != 0) {
        const double seconds = platform::RoundHalfEven(t);
        seekStream(Stream, seconds);
        if (VoicePlaying) AlignVoice();
    } else if (MidiMode) {
        if (SongLength > 0) form<Player>().Progress().SetValue((t - MidiSeekLead) / SongLength);
    } else {
        return;
    }
    if (isLoaded<Lyric>()) form<Lyric>().GetLastPos();
}

void Editor::chBreak_Click() {
    const int row = SelectedRow();
    if (rows_.empty() || row < 0) return;
    const bool checked = chBreak_->isChecked();
    rows_.setBreak(row, checked);
    AssignLineTexts();
    PushToPlayer();
}

void Editor::BeginInlineEdit() {
    const int row = SelectedRow();
    if (rows_.empty() || row < 0) return;
    const QString text = rows_.at(row).Text;
    lText_->setText(text);
    lText_->setEnabled(true);
    QString trimmed = text;
    while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
    lText_->setCursorPosition(int(trimmed.size()));
    lText_->setFocus();
}

void Editor::CommitInlineEdit() {
    const int row = SelectedRow();
    if (rows_.empty() || row < 0 || !lText_->isEnabled()) return;
    const QString text = rowWithoutBrackets(lText_->text());
    rows_.setText(row, text);
    AssignLineTexts();
    lista_->setFocus();
    if (IsMediaOpen()) {
        PushToPlayer();
        RefitKaraokeLyrics();
    }
}

void Editor::CancelInlineEdit() {
    if (rows_.empty() || !lText_->isEnabled()) return;
    lText_->setText(SavedInlineText);
    lista_->setFocus();
}

} // namespace canterel
