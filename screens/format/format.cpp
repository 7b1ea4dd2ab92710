#include "screens/format/format.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& format::Design() {
    static const FormDesign d{
        .name = "format",
        .caption = "Форматирование HDD ",
        .border = FormBorder::FixedDialog,
        .clientWidth = 7050,
        .clientHeight = 3720,
    };
    return d;
}

format::format(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
