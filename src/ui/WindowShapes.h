#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

class QWidget;

namespace canterel {

// The region of the built-in region data of type "RGN" and this id, in the window's pixels.
// Empty when the resource is missing or not region data; every call gives a region of its own.
QRegion LoadRegionFromResource(int id);

// The built-in picture of this type ("SKIN", "BACK") and id, decoded in memory; a null image
// when there is none.
QImage LoadResPicture(int id, const QString& type);

// The outline of the skinned windows: the rectangle width x height with small stepped cuts at the
// top corners and deeper ones at the bottom corners, the right-hand steps one pixel wider.
QRegion RoundedRegion(int width, int height);

// Gives the window a region; an empty region takes it away (a plain rectangular window).
void SetWindowRegion(QWidget* window, const QRegion& region);
// The window's shape becomes RoundedRegion of its client size.
void SetRoundedRegion(QWidget* window);
// The window's shape becomes its whole client rectangle.
void SetRectRegion(QWidget* window);

} // namespace canterel
