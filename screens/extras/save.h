// The system-file backup: asks for floppies, then counts the minutes down.
#pragma once

#include "app/program.h"

namespace screens {

class save : public app::Screen {
public:
    explicit save(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
};

}  // namespace screens
