#include "engine/SongChoice.h"

#include "core/Dialogs.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "ui/Forms.h"
#include "core/LanguageTexts.h"
#include "core/SystemHelpers.h"
#include "settings/ThemeClass.h"
#include "ui/cFileDialog.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "engine/VerifyFile.h"
#include "controls/MidiEq.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace canterel {

QString TypedNumber;
qint16 TypedNumberTicks = 0;

namespace {

QString openFilter() {
    return cFileDialog::QtFilterOf(SongFileFilter());
}

} // namespace

bool PlayRow(SongList& rows, int row) {
    const qint16 before = CurrentIndex;
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    if (!OpenName(rows.ListPath(row), true)) {
        CurrentIndex = CurrentFile.isEmpty() ? qint16(-1) : before;
        rows.SetCurrentPlaying(CurrentIndex);
        return false;
    }
    CurrentIndex = qint16(row);
    rows.SetCurrentPlaying(row);
    StartOpenedSong();
    return true;
}

void OpenSong() {
    ErrorReport report(QStringLiteral("MediaMod->OpenSong"));
    SelectedMidiChannel = -1;
    QStringList chosen;
    report.step(2, [&] {
        chosen = CurrentDialogs().openFileNames(
            &form<Player>(), QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogAddFiles")),
            Theme->MusicPath(), openFilter());
    });
    if (chosen.isEmpty()) return;
    report.step(4, [&] { Theme->SetMusicPath(QFileInfo(chosen.first()).absolutePath()); });
    FlatList& list = form<UserList>().MMLISTA();
    report.step(6, [&] { list.Clear(); });
    // Of several files, the missing and the empty are left out; a single one is taken as it
    // is, so that its open tells the user what is wrong with it.
    const bool single = chosen.size() == 1;
    bool first = true;
    for (const QString& file : chosen) {
        if (!single && !FileExists(file)) continue;
        report.step(8, [&] {
            list.AddItem(QString(), QString(), VerifyFile(file));
            QCoreApplication::processEvents();
        });
        if (first) report.step(9, [] { form<UserList>().fnChangeSong(0); });
        first = false;
    }
}

void AddTypedDigit(qint16 key) {
    const QString digit = QString::number(key - 96);
    QTimer* timer = form<Player>().NumList();
    if (timer->isActive()) {
        if (!(TypedNumber.isEmpty() && digit == QStringLiteral("0"))) TypedNumber += digit;
        return;
    }
    if (digit == QStringLiteral("0")) return;
    TypedNumber = digit;
    TypedNumberTicks = 0;
    timer->start();
}

void ApplyTypedNumber() {
    const int n = TypedNumber.toInt();
    TypedNumber.clear();
    TypedNumberTicks = 0;
    if (n >= 1 && n <= form<UserList>().MMLISTA().ListCount())
        form<UserList>().fnChangeSong(qint16(n - 1));
}

} // namespace canterel
