#include "screens/extras/calc.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& calc::Design() {
    static const FormDesign d{
        .name = "calc",
        .caption = "Form5",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4440,
        .clientHeight = 4200,
    };
    return d;
}

calc::calc(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
