// The backup's wait screen.
#pragma once

#include "app/program.h"

namespace screens {

class save2 : public app::Screen {
public:
    explicit save2(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
