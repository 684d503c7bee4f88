// midiset FILE [--set CH=ON,VOL,BAL,INS]... [--key K] [--save | --remove | --restore]: opens the
// song as the player does, on the manual device; gives each channel CH (0 to 15) its volume,
// balance and instrument (INS -1 keeps it) and switches it on (1) or off (0) through the channel
// strips, moves the key thumb K places from its centre (-32 to 32), runs the command, then prints
//   point=N                  where the song file's settings block begins (-3: none)
//   block=present|none|ignored  the file's block, and whether it would be read
// and per channel "chNN record=SEND_INSTRUMENT,SEND_VOLUME,SEND_BALANCE,INSTRUMENT,ABSENT,VOLUME,
// BALANCE on=0|1 instrument=NAME semitones=S", on=1 for a channel the song plays and its strip
// has switched on. The exit status is 1 when the file
// does not open as a MIDI song, or refuses the save or removal (a message says why).
#include "MidiSession.h"
#include "ui/Forms.h"
#include "lyrics/MidiSongData.h"
#include "controls/Instrum.h"
#include "controls/MidiEq.h"
#include "engine/MidiPlayer.h"
#include "controls/MidiPanel.h"
#include "midi/MidiSettingsBlock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

namespace canterel::tool {

namespace {

struct ChannelChange {
    int channel = 0;
    bool on = true;
    int volume = 0;
    int balance = 64;
    int instrument = -1;
};

enum class Command { None, Save, Remove, Restore };

struct Options {
    QString file;
    std::vector<ChannelChange> changes;
    std::optional<int> key;
    Command command = Command::None;
};

std::optional<ChannelChange> parseChange(const QString& text) {
    const QStringList sides = text.split(QLatin1Char('='));
    if (sides.size() != 2) return std::nullopt;
    const QStringList values = sides[1].split(QLatin1Char(','));
    if (values.size() != 4) return std::nullopt;
    bool ok[5] = {};
    ChannelChange change{sides[0].toInt(&ok[0]), values[0].toInt(&ok[1]) != 0,
                         values[1].toInt(&ok[2]), values[2].toInt(&ok[3]), values[3].toInt(&ok[4])};
    for (bool each : ok)
        if (!each) return std::nullopt;
    if (change.channel < 0 || change.channel >= MidiPanel::Channels || change.volume < 0 ||
        change.volume > 128 || change.balance < 0 || change.balance > 128 ||
        change.instrument < -1 || change.instrument > 127)
        return std::nullopt;
    return change;
}

std::optional<Options> parse(const QStringList& args) {
    Options options;
    const std::pair<const char*, Command> commands[] = {
        {"--save", Command::Save}, {"--remove", Command::Remove}, {"--restore", Command::Restore}};
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool known = false;
        for (const auto& [word, command] : commands) {
            if (arg != QLatin1String(word)) continue;
            if (options.command != Command::None) return std::nullopt;
            options.command = command;
            known = true;
        }
        if (known) continue;
        if (arg == QLatin1String("--set") && hasValue) {
            const std::optional<ChannelChange> change = parseChange(args[++i]);
            if (!change) return std::nullopt;
            options.changes.push_back(*change);
        } else if (arg == QLatin1String("--key") && hasValue) {
            bool ok = false;
            options.key = args[++i].toInt(&ok);
            if (!ok || *options.key < -32 || *options.key > 32) return std::nullopt;
        } else if (!arg.startsWith(QLatin1String("--")) && options.file.isEmpty()) {
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.isEmpty()) return std::nullopt;
    return options;
}

// A click on a strip's on/off switch.
void clickSwitch(MidiPanel& strips, int channel) {
    QLabel* target = strips.onoff(channel);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), target->mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// As the user would on the channel's strip: nothing on a strip that is not available. The
// channel is switched on for the change and off after it when asked, so that it is heard as its
// switch shows.
void apply(MidiEq& window, const ChannelChange& change) {
    MidiPanel& strips = window.panel();
    const int c = change.channel;
    if (!strips.channelEnabled(c)) return;
    if (strips.switchLook(c) != MidiPanel::SwitchLook::On) clickSwitch(strips, c);
    MidiPlayer& player = UseMidiPlayer();
    strips.SetChannelVolume(c, qint16(change.volume));
    player.chVolume(qint16(c), qint16(change.volume));
    strips.SetChannelBalance(c, qint16(change.balance));
    player.chBalance(qint16(c), qint16(change.balance));
    player.KeepStrip(c, true, qint16(change.volume), qint16(change.balance));
    if (change.instrument >= 0) {
        player.SelectedMidiChannel = qint16(c);
        Instrum::Open();
        form<Instrum>().List3()->setCurrentRow(change.instrument);
        unload<Instrum>();
    }
    if (!change.on) clickSwitch(strips, c);
}

QString blockState(const QString& path) {
    QByteArray file;
    if (!ReadMidiFileBytes(path, file)) return QStringLiteral("none");
    const QByteArray text = SettingsBlockText(file);
    if (text.isEmpty()) return QStringLiteral("none");
    return ParseSettingsBlock(text) ? QStringLiteral("present") : QStringLiteral("ignored");
}

void dump(QTextStream& out, const QString& path) {
    const MidiPlayer& player = UseMidiPlayer();
    out << "point=" << MidiPlayer::GetMidiPoint(path) << '\n' << "block=" << blockState(path) << '\n';
    for (int c = 0; c < MidiPanel::Channels; ++c) {
        const MidiChannelSettings& r = player.Song().ChannelSettings[size_t(c)];
        out << QStringLiteral("ch%1").arg(c, 2, 10, QLatin1Char('0'))
            << " record=" << int(r.SendInstrument) << ',' << int(r.SendVolume) << ','
            << int(r.SendBalance) << ',' << r.Instrument << ',' << r.Absent << ',' << r.Volume
            << ',' << r.Balance << " on=" << int(player.ChannelOn(c))
            << " instrument=" << MidiPlayer::GetPatch(r.Instrument)
            << " semitones=" << player.MidiPerformance()->transposition(c) << '\n';
    }
}

int run(const Options& options) {
    QTextStream out(stdout);
    const MidiSession session(options.file);
    const bool opened = session.opened();
    MidiEq& window = form<MidiEq>();
    bool written = true;
    const MidiPlayer& player = UseMidiPlayer();
    if (opened && player.DeviceOpen && player.MidiPerformance()) {
        for (const ChannelChange& change : options.changes)
            apply(window, change);
        if (options.key) window.MoveTranspose(MidiEq::ThumbCentre + *options.key);
        if (options.command == Command::Save) written = window.SaveMidi();
        if (options.command == Command::Remove) written = window.RemoveSettings();
        if (options.command == Command::Restore) window.RestoreMidi();
        dump(out, options.file);
    } else {
        QTextStream(stderr) << "cannot play " << options.file << " as a MIDI song\n";
    }
    // A save or removal the file refused (its message says why) is a failure too.
    return opened && written ? 0 : 1;
}

} // namespace

int cmdMidiset(const QStringList& args) {
    const std::optional<Options> options = parse(args);
    if (!options) {
        QTextStream(stderr) << "usage: canterel-tool midiset FILE [--set CH=ON,VOL,BAL,INS]... "
                               "[--key K] [--save | --remove | --restore]\n";
        return 2;
    }
    return run(*options);
}

} // namespace canterel::tool
