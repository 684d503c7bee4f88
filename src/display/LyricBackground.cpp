// The background the lyrics lie on: the chosen picture laid out on the background colour, or
// the song's timed picture over the whole drawing area.
#include "core/FullScreen.h"
#include "platform/shell/RegularFile.h"
#include "core/ThemeClass.h"
#include "core/WindowShapes.h"
#include "display/Lyric.h"
#include "lyrics/LyricsModel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <algorithm>

namespace canterel {

namespace {

enum PictureLayout { NaturalSize = 0, Tile = 1, Stretch = 2 };

// A picture file as a surface. A picture larger than the screen is scaled down once here, so
// no frame has to scale it again; a file that is not a readable picture gives an empty surface.
Lyric::Surface LoadPicture(const QString& path) {
    if (!platform::IsRegularFile(path)) return {};
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize most = screen->geometry().size();
        if (image.width() > most.width() || image.height() > most.height())
            image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return Lyric::Surface(image);
}

// Copies of the picture at its own size from the top-left corner, row by row; the last column
// and row are cut, not scaled.
void TilePicture(Lyric::Surface& target, const Lyric::Surface& picture, int w, int h) {
    const int pw = picture.width(), ph = picture.height();
    if (pw <= 0 || ph <= 0) return;
    for (int y = 0; y <= h; y += ph) {
        for (int x = 0; x <= w; x += pw) {
            Lyric::BlitRect dest{x, y, x + pw, y + ph};
            Lyric::BlitRect source{0, 0, pw, ph};
            if (dest.right > w) source.right = (dest.right = w) - dest.left;
            if (dest.bottom > h) source.bottom = (dest.bottom = h) - dest.top;
            target.blt(dest, picture, source);
        }
    }
}

} // namespace

void Lyric::SetPicture() {
    PictureSurface = Surface();
    const QString preference = Theme ? Theme->LyricsPicPath() : QString();
    const QImage preferencePicture = Theme ? Theme->LyricsPicture() : QImage();
    if (!Graphs.Picture.isEmpty() && QFileInfo::exists(Graphs.Picture)) {
        PictureSurface = LoadPicture(Graphs.Picture);
        if (!PictureSurface.isNull()) {
            PicturePath = Graphs.Picture;
            return;
        }
        PicturePath = preference; // unreadable: the preference stands in
    } else if (!preference.isEmpty() && !preferencePicture.isNull()) {
        PicturePath = preference;
    } else {
        return;
    }
    if (!preferencePicture.isNull()) PictureSurface = Surface(preferencePicture);
}

void Lyric::SetBackground(bool skipRepaint, bool updateBorders) {
    const DrawingScope drawing(*this);
    const int w = drawWidth(), h = drawHeight();
    const qint32 back = Theme ? Theme->LyricsBackColor() : 0;
    setPalette(QPalette(WinRgb(back)));
    BackgroundSurface = Surface(w, h);
    BackgroundSurface.drawBox(0, 0, w, height(), WinRgb(back));
    if (!PictureSurface.isNull()) {
        const int pw = PictureSurface.width(), ph = PictureSurface.height();
        switch (Theme ? Theme->LyricsPicLayout() : qint16(Stretch)) {
        case Stretch:
            BackgroundSurface.blt({}, PictureSurface, {});
            break;
        case Tile:
            TilePicture(BackgroundSurface, PictureSurface, w, h);
            break;
        default: {
            const BlitRect corner{0, 0, std::min(pw, w), std::min(ph, h)};
            BackgroundSurface.blt(corner, PictureSurface, corner);
        }
        }
    }
    // A timed picture covers the whole area at every rebuild while it is loaded.
    if (!NextPictureSurface.isNull()) BackgroundSurface.blt({}, NextPictureSurface, {});
    if (updateBorders) {
        LyricBorders(FullScreen);
        if (FullScreen)
            SetRectRegion(this);
        else
            SetRoundedRegion(this);
    }
    presenter_.present(presentRect(), BackgroundSurface);
    if (!skipRepaint) Repaint(false);
}

void Lyric::ChangePic(int index) {
    NextPictureSurface = Surface();
    if (index < 1 || index > Pictures.UpperBound()) return;
    const QString& path = Pictures[index].Path;
    if (!QFileInfo::exists(path)) return;
    NextPictureSurface = LoadPicture(path);
}

// The picture transitions take this step over; without them the picture is shown at once.
void Lyric::PlayTransition(int) {
    SetBackground(false, false);
}

} // namespace canterel
