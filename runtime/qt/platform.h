// What Qt leaves to the platform: the taskbar hint, the window manager's
// minimise and maximise, the bell, and the end of the process.
#pragma once

class QWidget;

namespace rt::qt {

// Asks the X server to repeat a held key as presses alone, without the
// releases between them (XKB's detectable auto-repeat), so that a release
// is the key's real one however late the repeat's press would come; true
// when the server does so (X11 with the keyboard extension).
bool detectableAutoRepeat();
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
// After the event loop, with its exit code. On Wayland the process ends here:
// Qt's Wayland plugin (6.4) now and then deadlocks at its teardown (the
// display's destructor waits for its event thread, which waits for a read
// the main thread will never finish), and the program would never end. Its
// windows are gone by then and it has nothing to save or flush. Elsewhere
// this returns and the program ends as usual.
void endAfterEventLoop(int code);

}  // namespace rt::qt
