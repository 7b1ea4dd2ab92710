#include "screens/format/form3.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& Form3::Design() {
    static const FormDesign d{
        .name = "Form3",
        .caption = "ZORNEX 2.8e (GOLD EDITION)",
        .border = FormBorder::FixedDialog,
        .clientWidth = 5880,
        .clientHeight = 4680,
    };
    return d;
}

Form3::Form3(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
