// What Qt leaves to the platform: the taskbar hint, the window manager's
// minimise and maximise, and the bell.
#pragma once

class QWidget;

namespace rt::qt {

// Keeps a window that is not yet shown out of the taskbar (X11).
void skipTaskbar(QWidget* window);
// The screens have no minimise or maximise box, but some window managers
// offer both on every window: a screen they minimise or maximise is put back
// at once, shown at its fixed size (a screen without a taskbar button would
// otherwise be out of reach).
void keepNormalState(QWidget* window);
// The desktop's bell sound, or the X bell where there is none. Writes no
// file, prints nothing, starts no process.
void playBell();

}  // namespace rt::qt
