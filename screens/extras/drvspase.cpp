#include "screens/extras/drvspase.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& drvspase::Design() {
    static const FormDesign d{
        .name = "drvspase",
        .caption = "Zornex [сжатие дисков]",
        .border = FormBorder::FixedDialog,
        .clientWidth = 5415,
        .clientHeight = 3990,
    };
    return d;
}

drvspase::drvspase(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
