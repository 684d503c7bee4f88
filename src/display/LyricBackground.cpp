// The background the lyrics lie on: the chosen picture laid out on the background colour, or
// the song's timed picture over the whole drawing area.
#include "display/FullScreen.h"
#include "settings/ThemeClass.h"
#include "ui/WindowShapes.h"
#include "display/Lyric.h"
#include "display/PictureLayout.h"
#include "display/TransitionRunner.h"
#include "lyrics/LyricsModel.h"
#include "platform/gfx/ReleaseAside.h"
#include "platform/shell/UserFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <utility>
#include <vector>

namespace canterel {

namespace {

// Pictures that are stretched over the area are kept no larger than the screen.
QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

int PreferredLayout() {
    return Theme ? int(Theme->LyricsPicLayout()) : int(Stretch);
}

// The largest size the background picture is kept at: the screen when it is stretched; at its
// own size or tiled it shows its own pixels, cut at the area's edges, so it is never shrunk.
QSize LargestBackgroundPicture() {
    return PreferredLayout() == Stretch ? ScreenSize() : QSize();
}

// The file of timed picture `index`; "" for an index outside the song's pictures.
QString TimedPicturePath(int index) {
    if (index < 1 || index > Pictures.UpperBound()) return {};
    return platform::PathBeforeNul(Pictures[index].Path);
}

} // namespace

// The same picture from the same file is not loaded again: a song's open asks for it several
// times.
void Lyric::SetPicture() {
    const QString preference = Theme ? Theme->LyricsPicPath() : QString();
    const QImage preferencePicture = Theme ? Theme->LyricsPicture() : QImage();
    const QString songPicture = platform::PathBeforeNul(Graphs.Picture);
    const QFileInfo song(songPicture);
    const PictureSource source{songPicture,
                               songPicture.isEmpty() ? QDateTime() : song.lastModified(),
                               songPicture.isEmpty() ? -1 : song.size(),
                               preference,
                               preferencePicture.cacheKey(),
                               LargestBackgroundPicture()};
    if (pictureSource_ && *pictureSource_ == source) return;
    pictureSource_ = source;
    PictureSurface = Surface();
    if (!songPicture.isEmpty() && QFileInfo::exists(songPicture)) {
        PictureSurface = LoadPicture(songPicture, LargestBackgroundPicture());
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
    if (!preferencePicture.isNull())
        PictureSurface = FitToScreen(preferencePicture, LargestBackgroundPicture());
}

// A background built from the same pictures at the same size, and not drawn on since, is kept:
// a song's open asks for it several times. A hidden window's is built when the window shows: a
// CD+G song keeps it hidden, and at start-up the song's open asks for it before the window
// shows.
void Lyric::SetBackground(bool skipRepaint, bool updateBorders) {
    if (!isVisible()) {
        PendingRebuild = true;
        return;
    }
    const DrawingScope drawing(*this);
    const int w = drawWidth(), h = drawHeight();
    const qint32 back = Theme ? Theme->LyricsBackColor() : 0;
    setPalette(QPalette(WinRgb(back)));
    const BackgroundSource source{w,
                                  h,
                                  back,
                                  PreferredLayout(),
                                  PictureSurface.image().cacheKey(),
                                  NextPictureSurface.image().cacheKey(),
                                  BackgroundSurface.image().cacheKey()};
    if (!(backgroundSource_ && *backgroundSource_ == source)) {
        // A timed picture covers the whole area at every rebuild while it is loaded; nothing
        // under it is drawn. It comes stretched over the area when it was decoded ahead.
        const bool stretched =
            !NextPictureSurface.isNull() && &nextPictureOver(w, h) == &NextPictureOverArea;
        if (stretched) {
            BackgroundSurface = NextPictureOverArea; // shared until drawn on
        } else {
            // Always a new image: the old one may still be shared by the frames made from it.
            BackgroundSurface = Surface();
            if (!NextPictureSurface.isNull()) BackgroundSurface = Surface(w, h);
            if (NextPictureSurface.isNull() || !BackgroundSurface.blt({}, NextPictureSurface, {})) {
                // One fill: the drawing area never reaches below the window.
                BackgroundSurface.reset(w, h, WinRgb(back));
                LayoutPicture(BackgroundSurface, PictureSurface, source.layout);
            }
        }
        backgroundSource_ = source;
        backgroundSource_->built = BackgroundSurface.image().cacheKey();
    }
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

const Lyric::Surface& Lyric::nextPictureOver(int w, int h) const {
    const bool made = !NextPictureSurface.isNull() &&
                      nextOverAreaOf_ == NextPictureSurface.image().cacheKey() &&
                      NextPictureOverArea.width() == w && NextPictureOverArea.height() == h;
    return made ? NextPictureOverArea : NextPictureSurface;
}

// The pictures it replaces are let go on a worker: at full HD they are frames' worth of memory.
void Lyric::ChangePic(int index) {
    std::vector<Surface> replaced;
    replaced.push_back(std::exchange(NextPictureSurface, Surface()));
    replaced.push_back(std::exchange(NextPictureOverArea, Surface()));
    const QString path = TimedPicturePath(index);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        PictureAhead::Picture picture = pictureAhead_.Take(path, ScreenSize());
        NextPictureSurface = std::move(picture.fitted);
        NextPictureOverArea = std::move(picture.overArea);
        nextOverAreaOf_ = NextPictureSurface.image().cacheKey();
        if (!picture.scratch.Work.isNull()) {
            replaced.push_back(std::move(aheadScratch_.From));
            replaced.push_back(std::move(aheadScratch_.Work));
            aheadScratch_ = std::move(picture.scratch);
        }
    }
    platform::gfx::ReleaseAside(std::move(replaced));
    prepareNextPicture();
}

// The timed picture after the one on show starts decoding now, well before its time.
void Lyric::prepareNextPicture() {
    if (CurrentPicture + 1 > PictureTimeline.UpperBound()) return;
    const QString path = TimedPicturePath(PictureTimeline[CurrentPicture + 1].Picture);
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    const QSize area(drawWidth(), drawHeight());
    pictureAhead_.Prepare(path, ScreenSize(), area,
                          !transitions_->HasScratch(area) && !FitsArea(aheadScratch_, area));
}

} // namespace canterel
