#include "platform/midi/SoundFont.h"

#include <QFileInfo>

namespace canterel::platform::midi {

QString FindSoundFont() {
    const auto usable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isReadable();
    };
    if (qEnvironmentVariableIsSet("CANTEREL_SOUNDFONT")) {
        const QString chosen = qEnvironmentVariable("CANTEREL_SOUNDFONT");
        return usable(chosen) ? chosen : QString();
    }
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                             "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        if (usable(QString::fromLatin1(path))) return QString::fromLatin1(path);
    }
    return QString();
}

} // namespace canterel::platform::midi
