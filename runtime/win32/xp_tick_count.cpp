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
#include "runtime/win32/xp_tick_count.h"

namespace rt::win32 {

ULONGLONG extendTickCount(volatile LONGLONG& last, DWORD now) {
    // Read and written as one 64-bit value, for every thread that waits.
    for (;;) {
        const LONGLONG seen = __sync_val_compare_and_swap(&last, 0, 0);
        ULONGLONG high = static_cast<ULONGLONG>(seen) & ~0xffffffffULL;
        if (now < static_cast<DWORD>(seen)) high += 0x100000000ULL;
        const LONGLONG next = static_cast<LONGLONG>(high | now);
        if (__sync_bool_compare_and_swap(&last, seen, next)) return static_cast<ULONGLONG>(next);
    }
}

}  // namespace rt::win32

namespace {

// GetTickCount wraps every 49.7 days; each wrap is noticed by the next call.
ULONGLONG WINAPI fromTickCount() {
    static volatile LONGLONG last = 0;
    return rt::win32::extendTickCount(last, GetTickCount());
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

// Declared extern in the header: a const object would otherwise stay inside
// this file.
ULONGLONG(WINAPI* const zornexTickCount64Slot)() = tickCount64;
