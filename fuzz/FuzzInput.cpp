#include "FuzzInput.h"

#include "core/Dialogs.h"
#include "ui/RecordingDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace canterel::fuzz {
namespace {

struct Run {
    QTemporaryDir home;
    RecordingDialogs dialogs;
    std::unique_ptr<ScopedDialogs> scopedDialogs;
};

Run& run() {
    static Run r;
    return r;
}

} // namespace

QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString ScratchFolder() {
    return run().home.filePath(QStringLiteral("scratch"));
}

QString ScratchFile(const QByteArray& bytes, const QString& suffix) {
    const QString path = run().home.filePath(QStringLiteral("input") + suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the run's own folder must take the input
    return path;
}

void ForgetMessages() {
    run().dialogs.calls.clear();
}

} // namespace canterel::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace canterel::fuzz;
    Run& r = run();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CANTEREL_CONFIG_DIR", r.home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", r.home.filePath(QStringLiteral("data")).toUtf8());
    QDir().mkpath(ScratchFolder());
    // Never deleted: the process ends straight from the fuzzing loop, after the statics Qt's
    // destructor would still reach are gone. Qt keeps a reference to the argument count.
    static int appArgc = 1;
    static char* appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(appArgc, appArgv);
    r.scopedDialogs = std::make_unique<canterel::ScopedDialogs>(r.dialogs);
    return 0;
}
