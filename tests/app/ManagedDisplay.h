#pragma once

// An X server of the test's own (Xvfb) with openbox managing its windows, for the tests where a
// window manager's behaviour matters, and the X tools that drive and read it with real events.
#include "HeldInput.h"
#include "ManagerAnswer.h"
#include "ProcessorTime.h"
#include "ScreenPixels.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace canterel::test {

// Serves this process's events until `done` holds or `limit` passes; whether it held.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

// Does `act` and waits for `done`; does it again each `every` while `done` does not hold (an
// input the program could not take yet, on a busy machine), until `limit`; whether it held. For
// an input that toggles, `every` leaves the program ample time to show it took the last one.
inline bool RepeatUntil(const std::function<void()>& act, const std::function<bool()>& done,
                        std::chrono::milliseconds limit,
                        std::chrono::milliseconds every = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        act();
        if (WaitUntil(done, std::min(every, std::chrono::milliseconds(deadline.remainingTime()))))
            return true;
    }
    return done();
}

class ManagedDisplay {
public:
    // The programs the display needs that are not installed; empty when all are.
    static QStringList MissingTools() {
        QStringList missing;
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing << QString::fromLatin1(tool);
        return missing;
    }

    ManagedDisplay() = default;
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;
    ~ManagedDisplay() { End(); }

    // Ends the window manager and the server, as at the end of an X session; Start makes a new
    // display after.
    void End() {
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Kills the server outright, as when it crashes or is killed, and the window manager after.
    void Kill() {
        for (QProcess* process : {&server_, &windowManager_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished();
        }
    }

    // Who manages the display's windows: openbox, or no one (each window stands where its
    // program puts it, as on a bare X server or a kiosk).
    enum class Manager { Openbox, None };

    // Starts the server on a free display it chooses itself, then openbox unless `manager` says
    // none; false when either does not come up, twice. A whole suite run at once on a busy
    // machine can hold either back for many seconds: each is given as long as the tests give the
    // program's windows.
    bool Start(QSize screen = QSize(1280, 1024), Manager manager = Manager::Openbox) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (startOnce(screen, manager)) return true;
            said_ += QString::fromLocal8Bit(server_.readAllStandardError() +
                                            windowManager_.readAllStandardError());
            End();
        }
        return false;
    }

    // What the server and the window manager said when they did not come up.
    const QString& Said() const { return said_; }

    bool Running() const { return server_.state() != QProcess::NotRunning; }

    // The X server's process.
    qint64 ServerProcessId() const { return server_.processId(); }

    // The keys and pointer buttons the server holds down now.
    QStringList HeldInput() const { return test::HeldInput(name_); }

    // What the screen shows in `area`.
    QImage Pixels(const QRect& area) const { return test::ScreenPixels(name_, area); }

    // The server's resources as a desktop writes them ("Xft.dpi:\t192\n"), none when empty: the
    // toolkit reads them when a program starts. Whether the server holds them so.
    bool SetResources(const QString& resources) const {
        const QString property = QStringLiteral("RESOURCE_MANAGER");
        Run(QStringLiteral("xprop"),
            resources.isEmpty()
                ? QStringList{QStringLiteral("-root"), QStringLiteral("-remove"), property}
                : QStringList{QStringLiteral("-root"), QStringLiteral("-f"), property,
                              QStringLiteral("8s"), QStringLiteral("-set"), property, resources});
        const QString held = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), property});
        return resources.isEmpty() ? !held.contains(u'=')
                                   : held.contains(resources.trimmed().section(u'\t', 0, 0));
    }

    // This process's environment with DISPLAY naming the display and the programs drawing on X.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // Starts the program on the display, its temporary files in `temporary`; whether it started.
    bool StartProgram(QProcess& program, const QStringList& arguments, const QString& temporary,
                      QProcess::ProcessChannelMode channels) const {
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(channels);
        program.start(QStringLiteral(CANTEREL_BINARY_DIR "/bin/canterel"), arguments);
        return program.waitForStarted();
    }

    // Runs an X tool on the display; its standard output, trimmed.
    QString Run(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(tool, arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QString Xdotool(const QStringList& arguments) const {
        return Run(QStringLiteral("xdotool"), arguments);
    }

    // Presses `keys` together ("alt+F4") on the real keyboard, into the window with the focus,
    // and lets them go in a run of their own. A tool told the window would look for it again to
    // let go; when the keys have closed it, it dies there and the keys stay held in the server,
    // so that whatever comes next on the display gets them with its own keys.
    void Key(const QString& keys) const {
        Xdotool({QStringLiteral("keydown"), keys});
        Xdotool({QStringLiteral("keyup"), keys});
    }

    // Gives `id` the keys through the window manager, as a click on the window does.
    void Focus(const QString& id) const {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    }

    // The visible top-level windows of a process, by X window id, with their places on the
    // screen as the server has them.
    std::map<QString, QRect> Windows(qint64 pid) const {
        std::map<QString, QRect> windows;
        const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(pid)})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& id : ids)
            if (const auto place = Geometry(id)) windows[id] = *place;
        return windows;
    }

    std::optional<QRect> Geometry(const QString& id) const {
        const QStringList lines =
            Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
                .split(u'\n', Qt::SkipEmptyParts);
        std::map<QString, int> values;
        for (const QString& line : lines) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0) values[line.left(equals)] = line.mid(equals + 1).toInt();
        }
        if (!values.count(QStringLiteral("WIDTH"))) return std::nullopt;
        return QRect(values[QStringLiteral("X")], values[QStringLiteral("Y")],
                     values[QStringLiteral("WIDTH")], values[QStringLiteral("HEIGHT")]);
    }

    // Where `id` stands once the manager and the program have done placing it: the same place
    // read three times 200 ms apart. A drag pressed on an earlier place may miss the window.
    QRect SettledGeometry(const QString& id) const {
        QRect last = Geometry(id).value_or(QRect());
        int same = 0;
        WaitUntil(
            [&] {
                QThread::msleep(200);
                const QRect now = Geometry(id).value_or(QRect());
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 2;
            },
            std::chrono::seconds(30));
        return last;
    }

    // Whether the window is a dialog (a message box among them), as its owner told the manager.
    bool IsDialog(const QString& id) const {
        return Run(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")})
            .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    }

    QString Name(const QString& id) const { return Xdotool({QStringLiteral("getwindowname"), id}); }

    // The window the manager says is active, as a decimal id like xdotool's.
    QString ActiveWindow() const { return Xdotool({QStringLiteral("getactivewindow")}); }

    // Gives the window `find` names the keys until the manager says it has them: on a busy machine
    // the focus asked for may come late, and keys sent meanwhile reach another window. False when
    // it never had them within `limit`.
    bool GiveKeysTo(const std::function<QString()>& find, std::chrono::milliseconds limit) const {
        return WaitUntil(
            [&] {
                const QString id = find();
                if (id.isEmpty()) return false;
                Focus(id);
                return ActiveWindow() == id;
            },
            limit);
    }

    // The managed windows from the bottom of the stack to its top, as decimal ids.
    QStringList Stacking() const {
        const QString line =
            Run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QStringList ids;
        const qsizetype hash = line.indexOf(u'#');
        if (hash < 0) return ids;
        for (const QString& part : line.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
            ids << QString::number(part.trimmed().toULongLong(nullptr, 16));
        return ids;
    }

    // A left-button drag with the real pointer from `from` by `by`, in steps the way a hand moves,
    // the button held until `arrived` holds or `limit` passes; whether it held. A busy program
    // takes the press late, and the window manager moves the window only with the motion that
    // follows the drag the program hands it, from where the pointer is then: the pointer stays
    // where it was pressed until the program `pid` has rested a moment after the press (or some
    // seconds have passed). Until the window arrives, the pointer moves a pixel away and back,
    // as a hand holding a window never stands quite still.
    bool Drag(qint64 pid, QPoint from, QPoint by, const std::function<bool()>& arrived,
              std::chrono::milliseconds limit) const {
        Xdotool(
            {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        WaitUntil([pid] { return Rests(pid, std::chrono::milliseconds(200)); },
                  std::chrono::seconds(10));
        constexpr int Steps = 8;
        for (int step = 1; step <= Steps; ++step) {
            const QPoint at = from + by * step / Steps;
            QThread::msleep(40);
            Xdotool(
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        }
        const QPoint to = from + by;
        const bool held = WaitUntil(
            [&] {
                if (arrived()) return true;
                for (const QPoint at : {to + QPoint(0, 1), to})
                    Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                             QString::number(at.y())});
                return false;
            },
            limit);
        Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        return held;
    }

    void Click(QPoint at) const {
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

private:
    bool startOnce(QSize screen, Manager manager) {
        // No key repeats: a key goes down and up in two runs of the tool, and on a busy machine
        // the time between them can pass the repeat delay, giving the program the key again.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-r")});
        QByteArray number;
        const bool named = WaitUntil(
            [&] {
                server_.waitForReadyRead(100);
                number += server_.readAllStandardOutput();
                return number.contains('\n') || server_.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(60));
        if (!named || !number.contains('\n')) {
            said_ += QStringLiteral("Xvfb gave no display number\n");
            return false;
        }
        name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        if (manager == Manager::None) return true;
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const bool managed = WaitUntil(
            [&] {
                return Run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            std::chrono::seconds(60));
        if (!managed) said_ += QStringLiteral("openbox did not come up\n");
        return managed && settleKeyboard();
    }

    // The server's first key from a tool gives the keyboard the tool's device's map, and the
    // manager, told of a new map, lets its key bindings go and takes them again: a key pressed
    // meanwhile passes them by (a test's first Alt+F4 reached the program, not the manager). One
    // key no one takes makes that change before any test's key, and the manager's answer to a
    // request after it says it has taken its bindings again.
    bool settleKeyboard() {
        Key(QStringLiteral("shift"));
        const bool answered = ManagerAnswers(name_, std::chrono::seconds(60));
        if (!answered) said_ += QStringLiteral("openbox did not answer after the first key\n");
        return answered;
    }

    QProcess server_;
    QProcess windowManager_;
    QString name_;
    QString said_;
};

// A test on a display of its own: skipped where the X tools are missing (failed on CI, which
// installs them), failed when the display does not come up.
class ManagedDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QStringList missing = ManagedDisplay::MissingTools();
        if (!missing.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "missing: " << missing.join(' ').toStdString();
            GTEST_SKIP() << "missing: " << missing.join(' ').toStdString();
        }
        ASSERT_TRUE(display_.Start())
            << "Xvfb and openbox did not come up: " << display_.Said().toStdString();
    }

    // The display is left as the test found it: no key or button held down.
    void TearDown() override {
        if (display_.Running()) {
            EXPECT_EQ(display_.HeldInput().join(u' ').toStdString(), "")
                << "held down at the end of the test";
        }
    }

    ManagedDisplay display_;
};

} // namespace canterel::test
