#include "screens/format/formlast.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& Formlast::Design() {
    static const FormDesign d{
        .name = "Formlast",
        .caption = "GOOD LUCK MY FRIEND!",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4590,
        .clientHeight = 3195,
    };
    return d;
}

Formlast::Formlast(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
