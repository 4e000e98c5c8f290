// Contact sheets: the written tile pictures laid out as the game shows them, for review by eye.
#pragma once

#include <QString>

namespace vardello {

// Reads the pictures below assetsDir/images back and writes review sheets into outDir.
void writeContactSheets(const QString& assetsDir, const QString& outDir);

} // namespace vardello
