// The compact push-button look shared by the command buttons and the help dialog's "OK".
#pragma once

class QPushButton;

namespace vardello {

// Gives the button a pixel-sized label and a low, tightly padded frame in the application's
// palette colours; call again whenever the text size changes.
void applyCompactStyle(QPushButton* button, double fontSize);

} // namespace vardello
