#include "core/SingleInstance.h"

#include "platform/registry/RegistryStore.h"
#include "platform/shell/FileLock.h"
#include "platform/shell/LocalChannel.h"
#include "platform/shell/WholePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtEndian>
#include <cstdio>
#include <memory>

namespace canterel {

namespace {

using namespace std::chrono_literals;

constexpr qsizetype headerSize = 8;
// The answer of a receiver that took the path: a 32-bit 0.
constexpr qsizetype answerSize = 4;
// How long a sender waits for the running instance to take its path, and how long a receiver
// waits for a connected sender to complete its record.
constexpr auto handOverLimit = 5s;
constexpr auto answerLimit = 1s;

quint32 readWord(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

enum class Progress { Incomplete, Complete, Refused };

// How far the bytes received so far are a hand-over record.
Progress recordProgress(const QByteArray& bytes) {
    if (bytes.size() < headerSize) return Progress::Incomplete;
    const quint32 length = readWord(bytes, 4);
    if (readWord(bytes, 0) != HandOverKind || length == 0 || length > ReceiveBufferSize)
        return Progress::Refused;
    const qsizetype size = headerSize + static_cast<qsizetype>(length);
    if (bytes.size() < size) return Progress::Incomplete;
    return bytes.size() == size ? Progress::Complete : Progress::Refused;
}

// One connection to the running instance: a complete record from this user is answered and its
// path received; anything else is dropped unanswered.
void serve(platform::LocalChannelConnection* socket, qint64 peerUser, HandOverQueue* queue) {
    if (peerUser != platform::CurrentUserId()) {
        socket->abort();
        return;
    }
    QTimer::singleShot(handOverLimit, socket, [socket] { socket->abort(); });
    auto received = std::make_shared<QByteArray>();
    const auto read = [socket, received, queue] {
        *received += socket->readAll();
        const Progress progress = recordProgress(*received);
        if (progress == Progress::Incomplete) return;
        const std::optional<QString> path =
            progress == Progress::Complete ? ReadHandOver(*received) : std::nullopt;
        if (!path) {
            socket->abort();
            return;
        }
        received->clear();
        QByteArray answer(answerSize, '\0');
        socket->write(answer);
        queue->Add(*path);
    };
    QObject::connect(socket, &platform::LocalChannelConnection::readyRead, socket, read);
}

// Start-ups of this settings folder take turns at the check, so two that start together do not
// both become the running instance.
QString lockPath() {
    QDir().mkpath(platform::RegistryFolder());
    return platform::RegistryFolder() + QStringLiteral("/instance.lock");
}

} // namespace

qint64 RecordedInstance() {
    bool ok = false;
    const qint64 instance = GetRegString(ActiveWindowKey, ActiveWindowValue).toLongLong(&ok);
    return ok && instance > 0 ? instance : 0;
}

void RecordInstance(qint64 instance) {
    SetRegValue(ActiveWindowKey, ActiveWindowValue, QString::number(instance));
}

QString InstanceChannelName(qint64 instance) {
    return QStringLiteral("canterel-%1-%2").arg(platform::CurrentUserId()).arg(instance);
}

QByteArray HandOverData(const QString& path) {
    const QByteArray text = QFile::encodeName(path) + '\0';
    QByteArray record(headerSize, '\0');
    qToLittleEndian<quint32>(HandOverKind, record.data());
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), record.data() + 4);
    return record + text;
}

std::optional<QString> ReadHandOver(const QByteArray& record) {
    if (recordProgress(record) != Progress::Complete) return std::nullopt;
    const QByteArray text = record.mid(headerSize);
    if (text.size() < 2 || text.indexOf('\0') != text.size() - 1) return std::nullopt;
    return QFile::decodeName(text.chopped(1));
}

HandOverQueue::HandOverQueue(PathReceiver receive, QObject* parent)
    : QObject(parent), receive_(std::move(receive)) {}

void HandOverQueue::Add(const QString& path) {
    if (waiting_.size() >= MostWaiting) waiting_.removeFirst();
    waiting_.append(path);
    // During an open the next one is scheduled when it ends.
    if (!taking_) schedule();
}

void HandOverQueue::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, &HandOverQueue::takeNext);
}

void HandOverQueue::takeNext() {
    scheduled_ = false;
    if (taking_ || waiting_.isEmpty()) return;
    taking_ = true;
    receive_(waiting_.takeFirst());
    taking_ = false;
    if (!waiting_.isEmpty()) schedule();
}

bool NamesFile(const QString& commandLine) {
    return !commandLine.isEmpty() && commandLine != QStringLiteral("%1");
}

bool CheckPrevInstance(QObject* owner, const QString& commandLine, PathReceiver receive) {
    const platform::FileLock lock(lockPath(), handOverLimit);
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 recorded = RecordedInstance();
    if (recorded != 0 && recorded != self &&
        platform::ChannelListening(InstanceChannelName(recorded), answerLimit)) {
        if (!NamesFile(commandLine)) return false;
        // Made whole here: the running instance works in another folder.
        const QString path = platform::WholePath(commandLine);
        if (platform::SendAndWait(InstanceChannelName(recorded), HandOverData(path), answerSize,
                                  handOverLimit))
            return false;
        // The instance on record took no path: rather than lose the file, this one runs.
    }
    auto* channel = new platform::LocalChannelServer(owner);
    auto* queue = new HandOverQueue(std::move(receive), channel);
    QObject::connect(
        channel, &platform::LocalChannelServer::connected, channel,
        [queue](platform::LocalChannelConnection* socket, qint64 peerUser) { serve(socket, peerUser, queue); });
    if (!channel->listen(InstanceChannelName(self))) {
        QString why;
        const QString folder = platform::LocalChannelFolder(&why);
        std::fprintf(stderr, "canterel: cannot receive files from later starts (%s)\n",
                     qPrintable(folder.isEmpty() ? why : platform::LocalChannelPath(InstanceChannelName(self))));
    }
    RecordInstance(self);
    return true;
}

} // namespace canterel
