// What the pictures of every host show, in one place: each screen as it
// opens, those with a running timer a while in, and one message box of each
// style, the first the program shows of that style (the welcome road's
// warnings, then the formatting run's). The Qt host's gallery (gallery.cpp)
// and the Windows program's pictures (tests/win32/win32_pictures.cpp) draw
// these; the page's pictures (tests/web/baselines.test.js) go the program's
// own road to the same boxes. All are taken on a screen of kScreenWidth x
// kScreenHeight pixels, which the box's width depends on.
#pragma once

#include <chrono>

#include "app/registry.h"

namespace gallery {

inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// Each screen as it opens: app::kScreens, in the registry's order.
using app::kScreens;

// Screens whose timers run from their Load, a while after they opened: the
// credits at rest, the backup's wait and the formatting run under way. Each
// between two ticks, so that no host's rounding of a deadline decides which
// side of a tick the picture falls on.
struct Later {
    const char* name;
    const char* screen;
    std::chrono::milliseconds after;
};
inline constexpr Later kLater[] = {
    {"titri-end", "titri", std::chrono::milliseconds(1500)},    // the last line is in place after 239 ticks of 5 ms
    {"save2-run", "save2", std::chrono::milliseconds(3100)},    // 15 ticks of 200 ms
    {"format-run", "format", std::chrono::milliseconds(6150)},  // 20 ticks of 300 ms: the bar at 20
};

struct BoxShot {
    int style;
    const char* title;
    const char* text;
};
inline constexpr BoxShot kBoxes[] = {
    {64, "!!!! WARNING 1!!!!", "ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ."},
    {16, "!!!! WARNING 2!!!!",
     "Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!"},
    {32, "!!!! WARNING 3!!!!", "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?"},
    {48, "ПРЕДУПРЕЖДАЮ !!!",
     "При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет "
     "окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами."},
};

}  // namespace gallery
