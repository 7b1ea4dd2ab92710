// The system-file backup.
#pragma once

#include "app/program.h"

namespace screens {

class save : public app::Screen {
public:
    explicit save(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
