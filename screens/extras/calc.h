// The disk-size calculator.
#pragma once

#include "app/program.h"

namespace screens {

class calc : public app::Screen {
public:
    explicit calc(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
