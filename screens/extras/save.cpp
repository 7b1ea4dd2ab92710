#include "screens/extras/save.h"

namespace screens {

using namespace rt;

// Not built yet: caption and size only, so that the moves to it work.
const FormDesign& save::Design() {
    static const FormDesign d{
        .name = "save",
        .caption = "СОХРАНЕНИЕ СИСТЕМНЫХ ФАЙЛОВ",
        .border = FormBorder::FixedDialog,
        .clientWidth = 6495,
        .clientHeight = 3840,
    };
    return d;
}

save::save(app::Program& program) : Screen(program, Design()) {}

}  // namespace screens
