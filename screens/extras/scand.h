// The SCANDISK error report.
#pragma once

#include "app/program.h"

namespace screens {

class scand : public app::Screen {
public:
    explicit scand(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
