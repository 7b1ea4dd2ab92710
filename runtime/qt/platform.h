// What Qt leaves to the platform: the taskbar hint, the window manager's
// minimise and maximise, the bell, and the end of the process.
#pragma once

#include <cstddef>
#include <string>

class QWidget;

namespace rt::qt {

// Asks the X server to repeat a held key as presses alone, without the
// releases between them (XKB's detectable auto-repeat), so that a release
// is the key's real one however late the repeat's press would come; true
// when the server does so (X11 with the keyboard extension).
bool detectableAutoRepeat();
// Keeps a window that is not yet shown out of the taskbar (X11).
void skipTaskbar(QWidget* window);
// The window's name as the ICCCM's WM_NAME holds it, for the clients that
// read that one (window lists, older window managers): Qt writes it through
// Xlib in the locale's encoding, which under LANG=C holds the title's UTF-8
// bytes as Latin-1 and under KOI8-R garbles it (its _NET_WM_NAME, UTF-8, is
// right). Written again as the conventions want it in any locale: now for a
// window Qt has made, or else once it is shown (X11; nothing elsewhere).
void nameWindowInAnyLocale(QWidget* window);
// WM_NAME's bytes for a title: STRING (Latin-1) where it is Latin-1 alone,
// else COMPOUND_TEXT (ASCII, and Latin-1 or Cyrillic's ISO 8859-5 on the
// right half; any other character in a UTF-8 segment). `latin1` tells which.
std::string legacyWindowName(const char16_t* title, std::size_t length, bool* latin1);
// The screens have no minimise or maximise box, but some window managers
// offer both on every window: a screen they minimise or maximise is put back
// at once, shown at its fixed size (a screen without a taskbar button would
// otherwise be out of reach).
void keepNormalState(QWidget* window);
// The desktop's bell sound through the sound server, or the X bell where
// none runs. Writes no file, prints nothing, starts no process.
void playBell();
// Looks for the sound server once, before any other thread runs (it sets the
// sound library's address of it in this process's environment); otherwise
// the first beep does.
void prepareBell();
// After the event loop, with its exit code. On Wayland the process ends here:
// Qt's Wayland plugin (6.4) now and then deadlocks at its teardown (the
// display's destructor waits for its event thread, which waits for a read
// the main thread will never finish), and the program would never end. Its
// windows are gone by then and it has nothing to save or flush. Elsewhere
// this returns and the program ends as usual.
void endAfterEventLoop(int code);

}  // namespace rt::qt
