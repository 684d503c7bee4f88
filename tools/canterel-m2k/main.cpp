// canterel-m2k IN OUT: writes a single-track (format 0) copy of the MIDI file IN to OUT, with
// every event and text of all tracks in time order. OUT is only replaced when the copy is
// complete; on failure it keeps what it held and the exit code is 1.
#include "platform/midi/SmfFile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "canterel-m2k: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2) return fail(QStringLiteral("usage: canterel-m2k IN OUT"));

    const auto source = canterel::platform::midi::readSmfFile(args[0]);
    if (!source.file) return fail(QStringLiteral("%1: %2").arg(args[0], source.error));

    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(args[1]));
    out.write(canterel::platform::midi::writeSmfFormat0(*source.file));
    if (!out.commit()) return fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}
