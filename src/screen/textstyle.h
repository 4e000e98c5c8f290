// The text builder every section uses: a label at a pixel size, optionally bold, that inherits
// everything else (colour, family) from its surroundings.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace vardello {

// The font of a text of that size: pixel sizes only, so the system's text scale never applies.
QFont textFont(const QFont& inherited, double fontSize, bool isBold = false);

// A plain text element ("t" of the screen's builders).
QLabel* t(const QString& text, double fontSize, bool isBold = false, QWidget* parent = nullptr);

// Re-applies a size to a label made by t(), keeping its weight choice.
void setTextSize(QLabel* label, double fontSize);

} // namespace vardello
