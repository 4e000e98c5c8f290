// The title picture and the application icon.
#pragma once

#include <QImage>

namespace vardello {

// "Vardello" as patchwork letters on a transparent background, 1024 × 256.
QImage drawTitle();
// A 3 × 3 star block with its blank cell dark, 256 × 256 with transparent corners.
QImage drawIcon();

} // namespace vardello
