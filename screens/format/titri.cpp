#include "screens/format/titri.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& titri::Design() {
    static const FormDesign d{
        .name = "titri",
        .caption = "Отдельное спасибо:",
        .border = FormBorder::FixedDialog,
        .clientWidth = 3675,
        .clientHeight = 4560,
    };
    return d;
}

titri::titri(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
