#include "screens/extras/save2.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& save2::Design() {
    static const FormDesign d{
        .name = "save2",
        .caption = "Подождите....",
        .border = FormBorder::FixedSingle,
        .clientWidth = 4680,
        .clientHeight = 2580,
    };
    return d;
}

save2::save2(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
