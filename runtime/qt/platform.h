// What Qt leaves to the platform: the taskbar hint and the bell.
#pragma once

class QWidget;

namespace rt::qt {

// Keeps a window that is not yet shown out of the taskbar (X11).
void skipTaskbar(QWidget* window);
// The desktop's bell sound, or the X bell where there is none.
void playBell();

}  // namespace rt::qt
