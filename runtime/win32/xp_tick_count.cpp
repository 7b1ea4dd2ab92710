// The 32-bit build for Windows XP: GetTickCount64 without importing it.
//
// The standard library's static-local guards and exception pool lock through
// winpthread, and winpthread's waits read the clock with GetTickCount64,
// which kernel32 has only since Vista: XP's loader refuses an executable
// that imports it. No compiler switch avoids winpthread (the exception pool
// needs it even with -fno-threadsafe-statics), so this file defines the
// import slot itself. The linker then takes this slot instead of kernel32's
// import, and winpthread calls through it as before: to the real function
// where kernel32 has one, else to GetTickCount extended to 64 bits.
#include <windows.h>

namespace {

ULONGLONG WINAPI fromTickCount() {
    // The last value seen; GetTickCount wraps every 49.7 days, each wrap
    // noticed as a smaller low half carries into the high half. Read and
    // written as one 64-bit value, for every thread that waits.
    static volatile LONGLONG last = 0;
    for (;;) {
        const LONGLONG seen = __sync_val_compare_and_swap(&last, 0, 0);
        const DWORD now = GetTickCount();
        ULONGLONG high = static_cast<ULONGLONG>(seen) & ~0xffffffffULL;
        if (now < static_cast<DWORD>(seen)) high += 0x100000000ULL;
        const LONGLONG next = static_cast<LONGLONG>(high | now);
        if (__sync_bool_compare_and_swap(&last, seen, next)) return static_cast<ULONGLONG>(next);
    }
}

ULONGLONG WINAPI tickCount64() {
    using Fn = ULONGLONG(WINAPI*)();
    // Looked up on the first call; a second thread racing here finds the
    // same answer and writes the same pointer.
    static Fn fn = nullptr;
    if (!fn) {
        const FARPROC real = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64");
        fn = real ? reinterpret_cast<Fn>(reinterpret_cast<void*>(real)) : fromTickCount;
    }
    return fn();
}

}  // namespace

// The import slot's own name, as kernel32's import library spells it
// (extern: a const object would otherwise stay inside this file).
extern "C" ULONGLONG(WINAPI* const zornexTickCount64Slot)() __asm__("__imp__GetTickCount64@0");
ULONGLONG(WINAPI* const zornexTickCount64Slot)() = tickCount64;
