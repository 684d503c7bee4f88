// canterel-m2k IN OUT: writes a single-track (format 0) copy of the MIDI file IN to OUT, with
// every event and text of all tracks in time order. OUT is only replaced when the copy is
// complete; on failure it keeps what it held and the exit code is 1.
#include "platform/midi/SmfFile.h"
#include "platform/shell/FileReplace.h"

#include <QCoreApplication>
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

    const QByteArray bytes = canterel::platform::midi::writeSmfFormat0(*source.file);
    const auto written = canterel::platform::ReplaceFile(args[1], {bytes});
    if (!written.ok) return fail(QStringLiteral("cannot write %1").arg(written.error));
    return 0;
}
