// The backup's wait screen: pretends to measure, then shows the estimate.
#pragma once

#include "app/program.h"

namespace screens {

class save2 : public app::Screen {
public:
    explicit save2(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
};

}  // namespace screens
