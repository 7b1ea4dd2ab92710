// Disk compression: a run that changes its verdict as the bar rises and
// always fails at 37.
#pragma once

#include "app/program.h"

namespace screens {

class drvspase : public app::Screen {
public:
    explicit drvspase(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
};

}  // namespace screens
