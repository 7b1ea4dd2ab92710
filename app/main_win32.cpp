// Start-up on Windows: the program's screens in real windows; then only
// events run.
#include "app/confine.h"
#include "app/program.h"
#include "runtime/win32/win32_host.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // First: from here on the program can start no other process.
    app::confine();
    rt::win32::Win32Host windows(instance);
    app::Program program(windows);
    program.start();
    return windows.run();
}
