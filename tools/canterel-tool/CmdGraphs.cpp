// graphs FILE: the song's display settings, one per line ("key: value"), then its picture
// timeline, one "image: TIME<TAB>PATH<TAB>EFFECT<TAB>DETAIL<TAB>SPEED" line per picture.
// graphs FILE [--set "KEY=VALUE"]... [--image "PATH%TIME[%EFFECT%SPEED%DETAIL]"]... --save:
// opens the song as the player does (no sound), sets its settings by the keys of the
// display-settings block ("FORE COLOR=255"; -1 gives a colour back to the preference), the
// images given in place of its pictures, saves the block into the song and prints what the
// song then reads. Exit code 1 when the block was not written, and for a file whose name on disk
// is not UTF-8 (it is not read).
#include "ForeignNamedFile.h"
#include "LoadSongAndGraphs.h"
#include "CommandPlayer.h"
#include "editor/GraphsBlock.h"
#include "editor/MediaSave.h"
#include "engine/OpenSong.h"
#include "lyrics/GraphsReader.h"
#include "lyrics/LyricsModel.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace canterel::tool {
namespace {

const QStringList BlockKeys{"ARTIST",          "TITLE",           "PICTURE",
                            "FORE COLOR",      "HIGHLIGHT COLOR", "OUTLINE COLOR 1",
                            "OUTLINE COLOR 2", "OUTLINE COLOR 3", "OUTLINE COLOR 4",
                            "ALIGNMENT",       "LAYOUT",          "BACK COLOR"};

struct GraphsOptions {
    QString file;
    QStringList lines;  // "#KEY=VALUE" and "#IMAGE=..." lines to set
    bool images = false; // the images given replace the song's pictures
    bool save = false;
};

std::optional<GraphsOptions> parse(const QStringList& args) {
    GraphsOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--save")) {
            options.save = true;
        } else if (arg == QLatin1String("--set") && i + 1 < args.size()) {
            const QString setting = args[++i];
            if (!BlockKeys.contains(setting.section(u'=', 0, 0)) || !setting.contains(u'='))
                return std::nullopt;
            options.lines << u'#' + setting;
        } else if (arg == QLatin1String("--image") && i + 1 < args.size()) {
            options.lines << QStringLiteral("#IMAGE=") + args[++i];
            options.images = true;
        } else if (!arg.startsWith(QLatin1String("--")) && options.file.isEmpty()) {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    // Settings are only taken to be saved.
    if (options.file.isEmpty() || (!options.lines.isEmpty() && !options.save)) return std::nullopt;
    return options;
}

// The open song's settings with the given lines read over them.
void ApplySettings(const GraphsOptions& options) {
    QString block = ComposeGraphsBlock(Graphs, options.images ? PictureArray() : Pictures);
    block.chop(QStringLiteral("\r\n#End CTRGraphs\r\n").size());
    block += options.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    ParseGraphs(block, QFileInfo(options.file).absolutePath());
}

bool SaveSettings(const GraphsOptions& options) {
    const CommandPlayer player;
    if (!OpenName(options.file, false)) return false;
    ApplySettings(options);
    return SaveGraphsBlock();
}

void PrintGraphs(const QString& file) {
    QTextStream out(stdout);
    LoadSongAndGraphs(file);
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
}

} // namespace

int cmdGraphs(const QStringList& args) {
    const std::optional<GraphsOptions> options = parse(args);
    if (!options) {
        QTextStream(stderr) << "usage: canterel-tool graphs FILE [--set \"KEY=VALUE\"]... "
                               "[--image \"PATH%TIME[%EFFECT%SPEED%DETAIL]\"]... [--save]\n";
        return 2;
    }
    if (RefusedForeignName(options->file)) return 1;
    const bool written = !options->save || SaveSettings(*options);
    PrintGraphs(options->file);
    return written ? 0 : 1;
}

} // namespace canterel::tool
