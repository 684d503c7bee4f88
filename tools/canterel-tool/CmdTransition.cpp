// transition NAME DETAIL SPEED [--size WxH] [--preview] (--count | --frame K OUT.png)
// Plays a picture transition between two generated pictures (old: blue with a white "A", new:
// red with a white "B") in the karaoke window's drawing area (640 x 443 unless --size says) or,
// with --preview, in the 112 x 80 preview box. --count prints the number of frames the effect
// draws; --frame writes the picture after frame K (0: before the first frame; past the end: the
// last frame).
#include "display/Transition.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

namespace canterel::tool {
namespace {

int usage() {
    QTextStream(stderr) << "usage: canterel-tool transition NAME DETAIL SPEED [--size WxH] "
                           "[--preview] (--count | --frame K OUT.png)\n";
    return 2;
}

// A letter drawn with strokes, so the picture does not depend on the fonts installed.
QPainterPath Letter(QChar letter, const QRectF& box) {
    QPainterPath path;
    const qreal l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    const qreal w = box.width(), h = box.height();
    if (letter == QLatin1Char('A')) {
        path.moveTo(l, b);
        path.lineTo(l + w / 2, t);
        path.lineTo(r, b);
        path.moveTo(l + w * 0.25, t + h * 0.6);
        path.lineTo(l + w * 0.75, t + h * 0.6);
    } else {
        path.moveTo(l, b);
        path.lineTo(l, t);
        path.cubicTo(r + w * 0.1, t, r + w * 0.1, t + h / 2, l, t + h / 2);
        path.cubicTo(r + w * 0.25, t + h / 2, r + w * 0.25, b, l, b);
    }
    return path;
}

QImage Picture(QSize size, QColor colour, QChar letter) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height() * 0.5;
    const QRectF box(size.width() / 2.0 - h * 0.35, size.height() / 2.0 - h / 2, h * 0.7, h);
    painter.setPen(QPen(Qt::white, std::max<qreal>(2, h / 8), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPath(Letter(letter, box));
    return image;
}

struct Options {
    QString name, detail;
    int speed = 0;
    QSize size;
    bool preview = false;
    bool count = false;
    qint64 frame = -1;
    QString output;
};

bool Parse(const QStringList& args, Options& o) {
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--preview")) {
            o.preview = true;
        } else if (word == QLatin1String("--count")) {
            o.count = true;
        } else if (word == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (wh.size() != 2) return false;
            o.size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
            if (!okW || !okH || o.size.width() < 1 || o.size.height() < 1 ||
                o.size.width() > 8192 || o.size.height() > 8192)
                return false;
        } else if (word == QLatin1String("--frame") && i + 2 < args.size()) {
            bool ok = false;
            o.frame = args[++i].toLongLong(&ok);
            o.output = args[++i];
            if (!ok || o.frame < 0) return false;
        } else {
            positional << word;
        }
    }
    bool ok = false;
    if (positional.size() != 3) return false;
    o.name = positional[0];
    o.detail = positional[1];
    o.speed = positional[2].toInt(&ok);
    if (!o.size.isValid())
        o.size = o.preview ? QSize(PreviewWidth, PreviewHeight) : QSize(640, 443);
    return ok && (o.count != (o.frame >= 0));
}

} // namespace

int cmdTransition(const QStringList& args) {
    Options o;
    if (!Parse(args, o)) return usage();
    const QImage oldPicture = Picture(o.size, QColor(0, 0, 255), QLatin1Char('A'));
    const QImage newPicture = Picture(o.size, QColor(255, 0, 0), QLatin1Char('B'));
    Surface screen = o.preview ? Surface(oldPicture.copy(0, 0, PreviewWidth, PreviewHeight))
                               : Surface(oldPicture);
    Transition transition;
    if (o.preview) {
        transition = PreparePreview(o.name, o.detail, oldPicture, newPicture, screen, o.speed);
    } else if (auto prepared = PrepareTransition(Whole(screen), Surface(newPicture), screen, o.name,
                                                 o.detail, o.speed)) {
        transition = std::move(*prepared);
    }
    // Bounded, in case an effect never ended.
    constexpr qint64 Limit = 10'000'000;
    qint64 frames = 0;
    const qint64 wanted = o.count ? Limit : o.frame;
    while (transition.plan && frames < wanted) {
        const TransitionFrame frame = transition.plan();
        ++frames;
        if (!frame.more) break;
    }
    if (o.count) {
        QTextStream(stdout) << frames << '\n';
        return 0;
    }
    if (!screen.image().save(o.output, "PNG")) {
        QTextStream(stderr) << "cannot write " << o.output << '\n';
        return 1;
    }
    return 0;
}

} // namespace canterel::tool
