// canterel-skin: draws the skin pictures and writes the region data into a folder, with the
// resource collection file that puts them into the program. Run by the build.
#include "Painters.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: canterel-skin OUTPUT-FOLDER\n";
        return 2;
    }
    using namespace canterel::skin;
    SkinWriter out(args.at(1));
    paintPlayer(out);
    paintPlaylist(out);
    paintControls(out);
    paintPanels(out);
    paintKaraokeFrames(out);
    paintSmallControls(out);
    paintDirectionStrip(out);
    paintIcons(out);
    paintBackgrounds(out);
    if (!out.finish()) {
        QTextStream(stderr) << "canterel-skin: could not write into " << args.at(1) << '\n';
        return 1;
    }
    return 0;
}
