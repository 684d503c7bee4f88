#include "engine/SongChoice.h"

#include "core/ErrorReport.h"
#include "core/Forms.h"
#include "core/LanguageTexts.h"
#include "core/ThemeClass.h"
#include "core/cFileDialog.h"
#include "engine/VerifyFile.h"
#include "midi/MidiEq.h"
#include "player/Player.h"
#include "playlist/UserList.h"

#include <QCoreApplication>
#include <QDir>

namespace canterel {

namespace {
constexpr qint32 OpenFlags = 0x80000 | 0x200000 | cFileDialog::AllowMultiSelect;
}

void OpenSong() {
    ErrorReport report(QStringLiteral("MediaMod->OpenSong"));
    SelectedMidiChannel = -1;
    cFileDialog dialog;
    report.step(2, [&] {
        dialog.hWnd = &form<Player>();
        dialog.DialogTitle = QStringLiteral("CTR: ") + GetText(QStringLiteral("DialogAddFiles"));
        dialog.InitDir = Theme ? Theme->MusicPath() : QString();
        dialog.flags = OpenFlags;
        dialog.Filter = GetText(QStringLiteral("FilterOpenAudio")) +
                        QStringLiteral(" (*mp3;*ogg;*mid;*midi;*cdg;*kar;*lrs;*lrc;*kok;)|"
                                       "*mp3;*ogg;*mid;*kar;*midi;*cdg;*lrs;*lrc;*kok");
        dialog.ShowOpen();
    });
    if (dialog.Filename.isEmpty()) return;
    report.step(4, [] {
        if (Theme) Theme->SetMusicPath(QDir::currentPath());
    });
    FlatList& list = form<UserList>().MMLISTA();
    report.step(6, [&] { list.Clear(); });
    const QStringList files = dialog.ChosenFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        report.step(8, [&] {
            list.AddItem(QString(), QString(), VerifyFile(files[i]));
            QCoreApplication::processEvents();
            if (i == 0) form<UserList>().fnChangeSong(0);
        });
    }
}

} // namespace canterel
