// Disk compression.
#pragma once

#include "app/program.h"

namespace screens {

class drvspase : public app::Screen {
public:
    explicit drvspase(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
