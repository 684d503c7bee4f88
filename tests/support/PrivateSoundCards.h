#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstring>
#include <optional>
#include <vector>

namespace canterel::test {

// Sets an environment variable (or unsets it, for nullptr) for a scope and puts the old value
// back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray* value) : name_(name) {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    QByteArray old_;
};

// What an ALSA "file" device wrote: 32-bit float stereo, raw.
inline std::vector<float> ReadPlayed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// Sound cards of a test's own making, for a machine with or without sound: a private home whose
// ALSA configuration makes the default device of every card the "file" plugin over the "null"
// device, card n writing what it plays (32-bit float stereo, raw) to its own file. ALSA's plain
// default device is card 0. The null device is not forced for the scope.
class PrivateSoundCards {
public:
    PrivateSoundCards() {
        if (!home_.isValid()) return;
        QFile config(home_.filePath(QStringLiteral(".asoundrc")));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(QStringLiteral("pcm.!default {\n"
                                    " @args [ CARD ]\n"
                                    " @args.CARD { type string default \"0\" }\n"
                                    " type file\n"
                                    " slave.pcm \"null\"\n"
                                    " file { @func concat strings [ \"%1/card\" $CARD \".raw\" ] }\n"
                                    " format \"raw\"\n"
                                    "}\n")
                         .arg(home_.path())
                         .toUtf8());
        valid_ = config.flush();
        config.close();
        const QByteArray home = home_.path().toUtf8();
        home_env_.emplace("HOME", &home);
        device_env_.emplace("CANTEREL_AUDIO_DEVICE", nullptr);
    }

    bool valid() const { return valid_; }
    QString played(int card) const {
        return home_.filePath(QStringLiteral("card%1.raw").arg(card));
    }
    // What card `card` has played so far.
    std::vector<float> read(int card) const { return ReadPlayed(played(card)); }

private:
    QTemporaryDir home_;
    bool valid_ = false;
    std::optional<ScopedEnv> home_env_;
    std::optional<ScopedEnv> device_env_;
};

// The sound cards of a desktop whose sound goes through a server (PulseAudio, PipeWire), made up
// in ALSA's configuration alone (ALSA_CONFIG_PATH; no card is needed): the default device takes
// no card, as a server's plugin does, and writes what it plays to server.raw. With `reachable`
// cards, card n's own default device ("sysdefault:CARD=n") writes to cardn.raw; without, no
// device of a card opens. The null device is not forced for the scope.
class ServerSoundCards {
public:
    explicit ServerSoundCards(bool reachable) {
        if (!dir_.isValid()) return;
        const QString config = dir_.filePath(QStringLiteral("asound.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        QString text = QStringLiteral("pcm.!default {\n"
                                      " type file\n"
                                      " slave.pcm { type null }\n"
                                      " file \"%1/server.raw\"\n"
                                      " format \"raw\"\n"
                                      "}\n");
        if (reachable)
            text += QStringLiteral(
                "pcm.!sysdefault {\n"
                " @args [ CARD ]\n"
                " @args.CARD { type string }\n"
                " type file\n"
                " slave.pcm { type null }\n"
                " file { @func concat strings [ \"%1/card\" $CARD \".raw\" ] }\n"
                " format \"raw\"\n"
                "}\n");
        file.write(text.arg(dir_.path()).toUtf8());
        valid_ = file.flush();
        file.close();
        const QByteArray path = config.toUtf8();
        config_env_.emplace("ALSA_CONFIG_PATH", &path);
        device_env_.emplace("CANTEREL_AUDIO_DEVICE", nullptr);
    }

    bool valid() const { return valid_; }
    // What the server's default device and card `card` have played so far.
    std::vector<float> server() const { return ReadPlayed(dir_.filePath(QStringLiteral("server.raw"))); }
    std::vector<float> card(int card) const {
        return ReadPlayed(dir_.filePath(QStringLiteral("card%1.raw").arg(card)));
    }

private:
    QTemporaryDir dir_;
    bool valid_ = false;
    std::optional<ScopedEnv> config_env_;
    std::optional<ScopedEnv> device_env_;
};

} // namespace canterel::test
