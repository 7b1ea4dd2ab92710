#include "screens/entry/form5.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& Form5::Design() {
    static const FormDesign d{
        .name = "Form5",
        .caption = "Form5",
        .border = FormBorder::FixedSingle,
        .controlBox = true,
        .clientWidth = 3960,
        .clientHeight = 2385,
        .startPosition = StartPosition::Manual,
        .left = 3780,
        .top = 3120,
        .showInTaskbar = true,
    };
    return d;
}

Form5::Form5(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
