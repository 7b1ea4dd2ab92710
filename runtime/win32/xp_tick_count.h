// The 32-bit build for Windows XP: the clock that stands in for
// GetTickCount64 where kernel32 lacks it (see xp_tick_count.cpp).
#pragma once

#include <windows.h>

namespace rt::win32 {

// GetTickCount's reading `now` extended to 64 bits against the last value
// seen, which it updates: a smaller low half than the last one's is a wrap.
ULONGLONG extendTickCount(volatile LONGLONG& last, DWORD now);

}  // namespace rt::win32

// The import slot that winpthread calls through, as kernel32's import
// library names it.
extern "C" ULONGLONG(WINAPI* const zornexTickCount64Slot)() __asm__("__imp__GetTickCount64@0");
