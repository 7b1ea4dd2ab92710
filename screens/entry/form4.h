// The splash: the title picture with "Закрыть" and "Начать".
#pragma once

#include "app/program.h"

namespace screens {

class Form4 : public app::Screen {
public:
    explicit Form4(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
    void Command2_Click();
};

}  // namespace screens
