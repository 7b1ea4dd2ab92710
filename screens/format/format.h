// The formatting run.
#pragma once

#include "app/program.h"

namespace screens {

class format : public app::Screen {
public:
    explicit format(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
