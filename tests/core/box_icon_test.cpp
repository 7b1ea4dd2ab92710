// The icon each box style asks for.
#include <gtest/gtest.h>

#include "runtime/box_icon.h"

using namespace rt;

TEST(BoxIcons, TheBoxStyleNamesItsIcon) {
    struct Case {
        int style;
        BoxIcon icon;
    };
    for (const Case& c :
         {Case{0, BoxIcon::None}, Case{16, BoxIcon::Stop}, Case{32, BoxIcon::Question}, Case{48, BoxIcon::Exclamation},
          Case{64, BoxIcon::Information}, Case{16 + 1, BoxIcon::Stop}, Case{80, BoxIcon::None}})
        EXPECT_EQ(boxIconOf(c.style), c.icon) << "style " << c.style;
}
