// The title picture and the application icon.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vardello {

// "Vardello" as patchwork letters on a transparent background, 1024 × 256.
QImage drawTitle();
inline constexpr int iconSize = 256;
// A 3 × 3 star block with its blank cell dark, 256 × 256 with transparent corners.
QImage drawIcon();
// The same icon as an SVG document drawn from the same shapes, for any size.
QByteArray drawIconSvg();

} // namespace vardello
