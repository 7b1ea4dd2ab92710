/*
 * Picks the icon by bits 4 to 6 of the style alone: 36 masks to 32, a question.
 */
#include "runtime/box_icon.h"

namespace rt {

BoxIcon boxIconOf(int style) {
    switch (style & 0x70) {
    case 16: return BoxIcon::Stop;
    case 32: return BoxIcon::Question;
    case 48: return BoxIcon::Exclamation;
    case 64: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

}  // namespace rt
