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
    std::vector<float> read(int card) const {
        QFile file(played(card));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

private:
    QTemporaryDir home_;
    bool valid_ = false;
    std::optional<ScopedEnv> home_env_;
    std::optional<ScopedEnv> device_env_;
};

} // namespace canterel::test
