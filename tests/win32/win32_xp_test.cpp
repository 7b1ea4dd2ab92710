// The 32-bit build for Windows XP: the import slot of GetTickCount64 that
// the program fills itself, and the 64-bit extension of GetTickCount it
// falls back on where kernel32 lacks the function.
#include <gtest/gtest.h>

#include "runtime/win32/xp_tick_count.h"

using rt::win32::extendTickCount;

TEST(WindowsXP, TheTickCountExtendsAcrossWrapsOfItsLowHalf) {
    volatile LONGLONG last = 0;
    struct Step {
        DWORD now;
        ULONGLONG expected;
    };
    for (const Step& s : {Step{0x10, 0x10}, Step{0xfffffff0, 0xfffffff0}, Step{0xfffffff0, 0xfffffff0},
                          Step{0x5, 0x100000005ULL},  // wrapped
                          Step{0x7, 0x100000007ULL}, Step{0x3, 0x200000003ULL}})
        EXPECT_EQ(extendTickCount(last, s.now), s.expected) << std::hex << s.now;
}

TEST(WindowsXP, TheProgramsOwnSlotGivesTheSystemsTickCount) {
    // Wine's kernel32 has GetTickCount64 even in XP mode, so this is the
    // real function reached through the slot; on XP the extension above.
    const DWORD before = GetTickCount();
    const ULONGLONG got = zornexTickCount64Slot();
    const DWORD after = GetTickCount();
    EXPECT_LE(DWORD(got) - before, after - before + 20) << "the same clock as GetTickCount";
    EXPECT_GT(got, 0u);
}
