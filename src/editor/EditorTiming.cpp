// Timing: the capture of the playback position, the offset and the correction of a row's time.
#include "ui/Forms.h"
#include "core/TimeHelpers.h"
#include "display/Lyric.h"
#include "editor/Editor.h"
#include "editor/Up_Down.h"
#include "editor/offset.h"
#include "engine/PlaybackHelpers.h"
#include "engine/PlaybackState.h"
#include "lyrics/EditorTime.h"
#include "engine/MidiPlayer.h"

#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace canterel {
namespace {

// A tap stands this long before the key press: the singer hears the syllable, then taps.
constexpr double CaptureLead = 0.25;

double stepOf(int ticks) {
    if (ticks < 10) return 0.001;
    if (ticks < 20) return 0.01;
    return 0.1;
}

} // namespace

void Editor::CaptureTime() {
    double t = 0;
    if (Stream != 0) t = GetAudioPosition() - CaptureLead;
    if (MidiMode) t = UseMidiPlayer().MidiTime() - CaptureLead;
    if (!IsMediaOpen() || rows_.empty()) return;
    // With no row selected the tap times the first row: it is selected and brought into sight
    // first, so that the host sees which row the tap times.
    if (SelectedRow() < 0) SelectRow(0);
    const int row = SelectedRow();
    if (CurrentFile == EditFile) {
        KeepSongsRows();
        // The player's lyrics of as many syllables get the timed one (shared with the working
        // list, no copy of either is taken); others, the whole list.
        if (Syllables.UpperBound() == EditSyllables.UpperBound()) {
            rows_.setTime(row, t, &Syllables);
        } else {
            rows_.setTime(row, t);
            Syllables = EditSyllables;
        }
        if (isLoaded<Lyric>()) form<Lyric>().ShowTimedSyllable(row + 1);
    } else {
        rows_.setTime(row, t);
    }
    const int last = rows_.count() - 1;
    if (row == last) {
        correct_->setValue(t);
        ShowRows(row, row);
        return;
    }
    correct_->setValue(ParseEditorTime(rows_.at(row + 1).TimeText));
    // The next row is selected before the stamped one is let go: the row tools go from the one to
    // the other, never through no row, which empties them and would take the focus from them.
    QItemSelectionModel* selection = lista_->selectionModel();
    selection->setCurrentIndex(rows_.index(row + 1, EditorRows::TimeColumn),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rows_.index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (row + 1 != last) ScrollOneLine();
    // The row just timed stays in sight above the next, which is never out of it.
    ShowRows(row + 1, row);
}

void Editor::ScrollOneLine() {
    lista_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void Editor::ShiftSelectedTimes() {
    if (rows_.empty()) return;
    const std::vector<bool> selected = SelectedRows();
    for (int row = 0; row < rows_.count(); ++row) {
        if (!selected[size_t(row)]) continue;
        rows_.setTime(row, rows_.entry(row).Time + offst_->value());
    }
    PushToPlayer();
    // The time box shows the selected row's new time: a step from it goes on from there.
    ShowSelectedRow();
}

void Editor::ApplyCorrection() {
    int row = -1;
    if (correctTimer_->isActive()) {
        row = CorrectRow;
    } else if (rows_.empty()) {
        correct_->setValue(0);
        return;
    } else {
        row = SelectedRow();
    }
    if (row < 0 || row >= rows_.count()) return;
    rows_.setTime(row, correct_->value());
    PushToPlayer();
}

void Editor::CorrectUp() {
    StartCorrection(true);
}

void Editor::CorrectDown() {
    if (correct_->value() != 0) StartCorrection(false);
}

// The selected row's time steps on every tick of the correction timer, the row unselected
// meanwhile.
void Editor::StartCorrection(bool up) {
    const int row = SelectedRow();
    if (row < 0) return;
    correctUp_ = up;
    CorrectRow = row;
    CorrectTicks = 0;
    // Started first: the row tools go on showing the stepped row while it is unselected.
    correctTimer_->start();
    lista_->selectionModel()->select(rows_.index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void Editor::CorrectTimer_Timer() {
    const double step = stepOf(CorrectTicks);
    correct_->setValue(correct_->value() + (correctUp_ ? step : -step));
    ApplyCorrection();
    CorrectTicks = qMin(CorrectTicks + 1, 30);
}

void Editor::StopCorrection() {
    if (!correctTimer_->isActive()) return;
    correctTimer_->stop();
    SelectRow(CorrectRow);
    lista_->setFocus();
}

void Editor::GetKey(int key) {
    if (key == Qt::Key_Down) CorrectDown();
    if (key == Qt::Key_Up) CorrectUp();
}

} // namespace canterel
