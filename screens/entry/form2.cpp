#include "screens/entry/form2.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& Form2::Design() {
    static const FormDesign d{
        .name = "Form2",
        .caption = "ZORNEX 2.8e (GOLD EDITION)",
        .border = FormBorder::FixedDialog,
        .clientWidth = 6375,
        .clientHeight = 6300,
    };
    return d;
}

Form2::Form2(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
