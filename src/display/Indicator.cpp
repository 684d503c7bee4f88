/*
 * Builds a child widget that paints a skin part as its background brush and takes its shape from a
 * region resource; it starts hidden.
 */
#include "display/Indicator.h"

#include "ui/SkinPictures.h"
#include "ui/WindowShapes.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace canterel {

QWidget* MakeIndicator(QWidget* parent, const QString& part, int region) {
    auto* indicator = new QWidget(parent);
    const QImage picture = LoadSkinPart(part);
    // A missing picture still leaves a 49 by 19 widget, so placing it by its width works.
    indicator->resize(picture.isNull() ? QSize(49, 19) : picture.size());
    QPalette palette;
    palette.setBrush(QPalette::Window, QPixmap::fromImage(picture));
    indicator->setPalette(palette);
    indicator->setAutoFillBackground(true);
    const QRegion outline = LoadRegionFromResource(region);
    if (!outline.isEmpty()) indicator->setMask(outline);
    indicator->hide();
    return indicator;
}

} // namespace canterel
