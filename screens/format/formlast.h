// The farewell.
#pragma once

#include "app/program.h"

namespace screens {

// titri leads here after the credits; a click on the button unloads it.
class Formlast : public app::Screen {
public:
    explicit Formlast(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
};

}  // namespace screens
