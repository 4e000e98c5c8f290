// Resampling of tile pictures with a box filter: each new pixel is the average of the source over
// the square that the pixel covers. Shrinking, that is area averaging; enlarging, a pixel mostly
// repeats one source pixel and blends two only where it straddles a source edge, so flat-colour
// pictures keep crisp edges without the stair steps of sampling the nearest pixel and without the
// blur of bilinear filtering.
#pragma once

#include <QImage>
#include <QSize>

namespace vardello {

// The image resampled to size. Works on 32-bit pixels: the result is Format_RGB32 for an opaque
// source, Format_ARGB32_Premultiplied otherwise (averaging premultiplied colours is exact).
QImage boxScaled(const QImage& source, QSize size);

} // namespace vardello
