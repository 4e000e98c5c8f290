// Test helper: a picture encoded in memory, as it would lie in a file.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vardello::testing {

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace vardello::testing
