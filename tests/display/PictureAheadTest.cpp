// The next timed picture decoded ahead: when the window is resized while it is under way, it
// comes stretched over the last area asked for, the same picture as if that area had been asked
// for at once.
#include "display/PictureAhead.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace canterel {
namespace {

// A picture whose every row and column differ, so a stretch over another area shows.
QString GradientPicture(const QTemporaryDir& dir) {
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 400, 300);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    image.save(path);
    return path;
}

TEST(PictureAhead, ResizedWhileUnderWayComesOverTheLastArea) {
    QTemporaryDir dir;
    const QString path = GradientPicture(dir);
    const QSize most(1920, 1080);
    const QList<QList<QSize>> resizes = {
        {QSize(376, 350), QSize(1920, 1080)},
        {QSize(376, 350), QSize(800, 600), QSize(640, 480), QSize(1920, 1080)},
        {QSize(1920, 1080), QSize(376, 350)},
    };
    for (const QList<QSize>& areas : resizes) {
        PictureAhead once;
        once.Prepare(path, most, areas.last());
        const PictureAhead::Picture expected = once.Take(path, most);

        PictureAhead resized;
        for (const QSize& area : areas)
            resized.Prepare(path, most, area);
        const PictureAhead::Picture picture = resized.Take(path, most);
        ASSERT_FALSE(picture.overArea.isNull()) << areas.size() << " areas";
        EXPECT_EQ(picture.overArea.image().size(), areas.last());
        EXPECT_EQ(picture.overArea.image(), expected.overArea.image());
        EXPECT_EQ(picture.fitted.image(), expected.fitted.image());
    }
}

} // namespace
} // namespace canterel
