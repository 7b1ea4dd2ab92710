#include "screens/extras/scand.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& scand::Design() {
    static const FormDesign d{
        .name = "scand",
        .caption = "System error #127",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4680,
        .clientHeight = 5160,
    };
    return d;
}

scand::scand(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
