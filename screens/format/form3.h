// Format options, extra options and the hover help.
#pragma once

#include "app/program.h"

namespace screens {

class Form3 : public app::Screen {
public:
    explicit Form3(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
