#pragma once

#include "platform/gfx/Surface.h"

#include <QImage>
#include <QString>

namespace canterel {

// How the background picture covers the drawing area: 0 at its own size in the top-left corner,
// 1 tiled from the top-left corner, 2 stretched over the whole area; any other value as 0.
enum PictureLayout { NaturalSize = 0, Tile = 1, Stretch = 2 };

// Lays the picture onto the whole of `target` by the layout. Tiles and the natural size are cut
// at the area's right and bottom edges, never scaled.
void LayoutPicture(platform::gfx::Surface& target, const platform::gfx::Surface& picture,
                   int layout);

// The picture as a surface, scaled down once to fit `most` when it is larger, so that no frame
// has to scale it again; an invalid `most` keeps its own size.
platform::gfx::Surface FitToScreen(QImage image, const QSize& most);

// A picture file (JPEG, PNG, BMP, GIF) as a surface, scaled down once to fit `most` when it is
// larger (an invalid `most` keeps its own size); an empty surface when the file is missing,
// unreadable or cut short.
platform::gfx::Surface LoadPicture(const QString& path, const QSize& most);

} // namespace canterel
