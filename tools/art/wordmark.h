// The title picture and the application icon.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vardello {

// "Vardello" as patchwork letters on a transparent background, 1024 × 256.
QImage drawTitle();
inline constexpr int iconSize = 256;
// A 3 × 3 star block with its blank cell dark, side × side (drawn on a 256 × 256 plan) with
// transparent corners.
QImage drawIcon(int side = iconSize);
// The side of the small icon the game's window shows; the desktop's icon theme has the larger.
inline constexpr int windowIconSize = 48;
// The same icon as an SVG document drawn from the same shapes, for any size.
QByteArray drawIconSvg();

} // namespace vardello
