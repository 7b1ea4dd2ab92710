// The about box.
#pragma once

#include "app/program.h"

namespace screens {

class Form5 : public app::Screen {
public:
    explicit Form5(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
};

}  // namespace screens
