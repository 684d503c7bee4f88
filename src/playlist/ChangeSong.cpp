// The song a second start hands over, or the first start names: opened and played alone.
#include "core/ErrorReport.h"
#include "ui/Forms.h"
#include "core/SingleInstance.h"
#include "core/TimeHelpers.h"
#include "engine/MP3Class.h"
#include "engine/OpenSong.h"
#include "engine/PlaybackState.h"
#include "engine/Transport.h"
#include "engine/VerifyFile.h"
#include "platform/shell/WholePath.h"
#include "player/Player.h"
#include "playlist/UserList.h"


namespace canterel {

namespace {

// The playlist entry's text: artist and title, or the title, or the file's display name.
QString entryText(const MP3Class& tag) {
    const QString artist = tag.Artist();
    const QString title = tag.Title();
    if (!artist.isEmpty() && !title.isEmpty()) return artist + QStringLiteral(" - ") + title;
    return title.isEmpty() ? tag.BaseName() : title;
}

} // namespace

void ChangeSong(const QString& given) {
    ErrorReport report(QStringLiteral("Docking->ChangeSong"));
    QString path = given;
    report.step(1, [&] { path = platform::WholePath(path); });
    report.step(2, [&] { path = VerifyFile(path); });
    bool opened = false;
    report.step(3, [&] { opened = OpenName(path, false); });
    if (!opened) {
        // As a row chosen in the list: the song that played is closed, and a missing file told.
        report.step(3, [&] { TellGone(isLoaded<Player>() ? &form<Player>() : nullptr, path); });
        return;
    }
    QString text, time;
    report.step(4, [&] {
        if (!CurrentTag) throw NumberedError(91, "no song information");
        text = entryText(*CurrentTag);
        time = FormatTime(CurrentTag->Length());
    });
    report.step(5, [&] {
        // The song becomes the list's one row: a list still being read would replace it.
        form<UserList>().ListReplaced();
        FlatList& list = form<UserList>().MMLISTA();
        list.Clear();
        list.AddItem(text, time, CurrentFile);
        CurrentIndex = 0;
        list.SetCurrentPlaying(0);
        list.SetListPath(0, CurrentFile);
        // Mended: the row is also the list's chosen one, so that Play after the song's end
        // (which closes it) plays it again rather than nothing.
        list.SetListIndex(0);
    });
    report.step(6, [] { StartOpenedSong(); });
}

} // namespace canterel
