// graphs FILE: the song's display settings, one per line ("key: value"), then its picture
// timeline, one "image: TIME<TAB>PATH<TAB>EFFECT<TAB>DETAIL<TAB>SPEED" line per picture.
#include "LoadSongAndGraphs.h"
#include "lyrics/LyricsModel.h"

#include <QStringList>
#include <QTextStream>

namespace canterel::tool {

int cmdGraphs(const QStringList& args) {
    QTextStream out(stdout);
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: canterel-tool graphs FILE\n";
        return 2;
    }
    LoadSongAndGraphs(args.first());
    out << "artist: " << Graphs.Artist << '\n'
        << "title: " << Graphs.Title << '\n'
        << "picture: " << Graphs.Picture << '\n'
        << "fore color: " << Graphs.ForeColor << '\n'
        << "highlight color: " << Graphs.HighlightColor << '\n'
        << "outline color 1: " << Graphs.OutlineColor1 << '\n'
        << "outline color 2: " << Graphs.OutlineColor2 << '\n'
        << "outline color 3: " << Graphs.OutlineColor3 << '\n'
        << "outline color 4: " << Graphs.OutlineColor4 << '\n'
        << "back color: " << Graphs.BackColor << '\n'
        << "alignment: " << Graphs.Alignment << '\n'
        << "layout: " << Graphs.Layout << '\n';
    for (int i = 1; i <= PictureTimeline.UpperBound(); ++i) {
        const KaraokePicture& picture = Pictures[PictureTimeline[i].Picture];
        out << "image: " << PictureTimeline[i].Time << '\t' << picture.Path << '\t'
            << picture.Effect << '\t' << picture.Detail << '\t' << picture.Speed << '\n';
    }
    return 0;
}

} // namespace canterel::tool
