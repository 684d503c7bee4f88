#include "player/SongOpenDialog.h"

#include "core/Dialogs.h"
#include "core/EndAsked.h"
#include "core/ErrorReport.h"
#include "core/FileFilters.h"
#include "core/LanguageTexts.h"
#include "core/SystemHelpers.h"
#include "engine/MidiPlayer.h"
#include "engine/VerifyFile.h"
#include "player/Player.h"
#include "playlist/AddingTurn.h"
#include "playlist/UserList.h"
#include "settings/ThemeClass.h"
#include "ui/Forms.h"
#include "ui/cFileDialog.h"

#include <QFileInfo>

namespace canterel {

namespace {

QString openFilter() {
    return cFileDialog::QtFilterOf(SongFileFilter());
}

} // namespace

void OpenSong() {
    ErrorReport report(QStringLiteral("MediaMod->OpenSong"));
    UseMidiPlayer().SelectedMidiChannel = -1;
    QStringList chosen;
    report.step(2, [&] {
        chosen = CurrentDialogs().openFileNames(
            &form<Player>(), QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogAddFiles")),
            ExistingFolder(Theme->MusicPath()), openFilter());
    });
    if (chosen.isEmpty()) return;
    report.step(4, [&] { Theme->SetMusicPath(QFileInfo(chosen.first()).absolutePath()); });
    FlatList& list = form<UserList>().MMLISTA();
    report.step(6, [&] { list.Clear(); });
    // Of several files, the missing and the empty are left out; a single one is taken as it
    // is, so that its open tells the user what is wrong with it.
    const bool single = chosen.size() == 1;
    bool first = true;
    const EventsMidway midway;
    for (const QString& file : chosen) {
        if (EndAsked()) return; // the end waits for this loop
        if (!single && !FileExists(file)) continue;
        report.step(8, [&] {
            list.AddItem(QString(), QString(), VerifyFile(file));
            AddingTurn();
        });
        if (first) report.step(9, [] { form<UserList>().fnChangeSong(0); });
        first = false;
    }
}

} // namespace canterel
