// The disk checker's error report: it cannot start for lack of memory.
#pragma once

#include "app/program.h"

namespace screens {

class scand : public app::Screen {
public:
    explicit scand(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
};

}  // namespace screens
