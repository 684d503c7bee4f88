// cdg FILE --info | cdg FILE --packet N [--scale S] OUT.png
// | cdg SONG --play-to SECONDS [--seek-to T] [--tempo PERCENT] [--scale S] [--realtime] OUT.png
#include "CdgPlayTo.h"
#include "cdg/CdgPacketFile.h"
#include "cdg/CdgScreen.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace canterel::tool {
namespace {

// Serves the cdg command in its three forms: a summary of a graphics file, a picture of its screen
// after N packets, and a song played to a position. A command line holding --play-to goes to
// playTo, which fills the options and leaves the rest to PlayCdgTo. Otherwise cmdCdg loads the
// file first, then printInfo counts its packets or render replays them from the start and saves a
// PNG. Here a bad command line returns 2, a failed read or write 1.
int usage() {
    QTextStream(stderr) << "usage: canterel-tool cdg FILE --info\n"
                           "       canterel-tool cdg FILE --packet N [--scale S] OUT.png\n"
                           "       canterel-tool cdg SONG --play-to SECONDS [--seek-to T] "
                           "[--tempo PERCENT] [--scale S] [--realtime] OUT.png\n";
    return 2;
}

int printInfo(const CdgPacketFile& file, qint64 bytes) {
    qint64 graphics = 0;
    for (const CdgPacket& packet : file.CdgPackets)
        graphics += packet.Command() == CdgGraphicsCommand;
    // The size on disk is rounded up to whole 24-byte packets, so a cut-off last one counts: 25
    // bytes give (25 + 23) / 24 = 2.
    const qint64 packets = (bytes + 23) / 24;
    QTextStream out(stdout);
    out << "packets=" << packets << '\n'
        << "graphics=" << graphics << '\n'
        << "duration=" << QString::number(packets / double(CdgPacketsPerSecond), 'f', 3) << '\n';
    return 0;
}

int render(const CdgPacketFile& file, qint64 count, double scale, const QString& output) {
    CdgScreenPicture picture;
    const auto s = static_cast<float>(scale);
    picture.SetGeometry(s, s, static_cast<int>(std::lround(300 * scale)),
                        static_cast<int>(std::lround(216 * scale)), 0);
    CdgScreen screen(picture);
    screen.ClearScreen();
    // A count beyond the file stops at its last packet; a count of 0 leaves the cleared screen.
    const qint64 last = std::min<qint64>(count, static_cast<qint64>(file.CdgPackets.size()));
    // Packets change what earlier ones drew, so reaching packet N means running all those before
    // it, in order.
    for (qint64 p = 0; p < last; ++p)
        screen.Execute(file.CdgPackets[static_cast<size_t>(p)], true);
    if (!picture.Image().save(output, "PNG")) {
        QTextStream(stderr) << "cannot write " << output << '\n';
        return 1;
    }
    return 0;
}

// The song played through the replay to an audio position.
int playTo(const QStringList& args) {
    CdgPlayToOptions options;
    options.song = args[0];
    bool ok = true;
    // Takes the word after option i as its value and moves i onto it, so the loop doesn't read it
    // again. A missing or malformed number clears ok for good, which ends the loop and leads to
    // the usage text.
    const auto number = [&](int& i) {
        bool valid = i + 1 < args.size();
        const double value = valid ? args[++i].toDouble(&valid) : 0;
        ok = ok && valid;
        return value;
    };
    for (int i = 1; i < args.size() && ok; ++i) {
        if (args[i] == QLatin1String("--play-to"))
            options.playTo = number(i);
        else if (args[i] == QLatin1String("--seek-to"))
            options.seekTo = number(i);
        else if (args[i] == QLatin1String("--tempo"))
            options.tempo = number(i);
        else if (args[i] == QLatin1String("--scale"))
            options.scale = number(i);
        else if (args[i] == QLatin1String("--realtime"))
            options.realtime = true;
        else if (!args[i].startsWith(QLatin1String("--")) && options.output.isEmpty())
            options.output = args[i];
        else
            ok = false;
    }
    if (!ok || options.output.isEmpty() || !(options.scale > 0 && options.scale <= 16)) return usage();
    return PlayCdgTo(options);
}

} // namespace

int cmdCdg(const QStringList& args) {
    if (args.size() < 2) return usage();
    // Checked before the load below, since SONG may be an audio file rather than a graphics file.
    if (args.contains(QLatin1String("--play-to"))) return playTo(args);
    const QString path = args[0];
    CdgPacketFile file;
    QString refusal;
    const CdgLoadResult result = file.Load(path, &refusal);
    if (result == CdgLoadResult::TooLarge) {
        QTextStream(stderr) << "not read: " << path << ": " << refusal << '\n';
        return 1;
    }
    if (result != CdgLoadResult::Loaded) {
        QTextStream(stderr) << (result == CdgLoadResult::PathNotFound ? "file not found: "
                                                                      : "cannot read: ")
                            << path << '\n';
        return 1;
    }
    if (args[1] == QLatin1String("--info")) return printInfo(file, QFileInfo(path).size());

    // -1 stands for no --packet given, as 0 is a valid count.
    qint64 packets = -1;
    double scale = 1;
    QString output;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--packet") && i + 1 < args.size())
            packets = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble();
        else
            output = args[i];
    }
    if (packets < 0 || output.isEmpty() || !(scale > 0 && scale <= 16)) return usage();
    return render(file, packets, scale, output);
}

} // namespace canterel::tool
