// Writes the song the picture-change ping check plays (see picture-change-ping):
//
//   PictureSong DIR
//
// DIR/song.wav: 30 s of silence whose display settings change the background to a 4000 x 3000
// JPEG every 4 s from 8 s on, each through another transition at speed 8; DIR/song.lrc: a
// syllable every quarter second from 1 s on, four to a line; DIR/pictureN.jpg: the five
// pictures, each a different pattern, so that each decodes as a real photograph would.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

constexpr int SampleRate = 44100;
constexpr int SongSeconds = 30;
constexpr int FirstPictureSecond = 8;
constexpr int SecondsApart = 4;

bool WriteJpeg(const QString& path, int which) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 8 + which * 50) % 256, (y / 6 + x / 40) % 256,
                           (x + y + which * 90) % 256);
    }
    return image.save(path, "JPEG", 90);
}

void Put32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

void Put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

// Stereo 16-bit silence, then the display-settings block the song's open reads.
QByteArray Song(const QByteArray& graphs) {
    const quint32 data = quint32(SampleRate) * SongSeconds * 4;
    QByteArray out("RIFF");
    Put32(out, 36 + data);
    out.append("WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 2);
    Put32(out, SampleRate);
    Put32(out, SampleRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.append("data");
    Put32(out, data);
    out.append(QByteArray(qsizetype(data), '\0'));
    return out + graphs;
}

QByteArray Graphs(int pictures) {
    static const char* const effects[][2] = {{"Slide Cross", "Outside"},
                                             {"Push Side", "Left"},
                                             {"Wipe Box", "Inside"},
                                             {"Stretch Zoom", ""},
                                             {"Custom Checkboard", "Left"}};
    QByteArray block("#CTRGraphs\r\n");
    for (int i = 0; i < pictures; ++i)
        block += "#IMAGE=picture" + QByteArray::number(i + 1) + ".jpg%" +
                 QByteArray::number(FirstPictureSecond + i * SecondsApart) + '%' + effects[i][0] +
                 "%8%" + effects[i][1] + "\r\n";
    return block + "\r\n#End CTRGraphs\r\n";
}

// Enhanced LRC: a line every second, its four syllables a quarter second apart.
QByteArray Lyrics() {
    const auto stamp = [](int quarters) {
        return QStringLiteral("%1:%2.%3")
            .arg(quarters / 240, 2, 10, QLatin1Char('0'))
            .arg(quarters / 4 % 60, 2, 10, QLatin1Char('0'))
            .arg(quarters % 4 * 25, 2, 10, QLatin1Char('0'));
    };
    QString text = QStringLiteral("[ti:Pictures]\n");
    for (int second = 1; second < SongSeconds - 1; ++second) {
        const int q = second * 4;
        text += QStringLiteral("[%1]la <%2>la <%3>la <%4>la\n")
                    .arg(stamp(q), stamp(q + 1), stamp(q + 2), stamp(q + 3));
    }
    return text.toLatin1();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: PictureSong DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    constexpr int pictures = 5;
    bool written = QDir().mkpath(dir.path());
    for (int i = 0; written && i < pictures; ++i)
        written = WriteJpeg(dir.filePath(QStringLiteral("picture%1.jpg").arg(i + 1)), i);
    written = written && Write(dir.filePath(QStringLiteral("song.wav")), Song(Graphs(pictures))) &&
              Write(dir.filePath(QStringLiteral("song.lrc")), Lyrics());
    if (!written) {
        std::fprintf(stderr, "PictureSong: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
