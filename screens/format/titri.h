// The credits roll.
#pragma once

#include "app/program.h"

namespace screens {

class titri : public app::Screen {
public:
    explicit titri(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
};

}  // namespace screens
