// The main screen with FORMAT C: and the dodging EXIT.
#pragma once

#include "app/program.h"

namespace screens {

class Form2 : public app::Screen {
public:
    explicit Form2(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_MouseMove();
    void Command1_Click();
    void Command2_Click();
    void Image2_Click();
    void Label4_MouseMove();
    void Frame4_MouseMove();
    void Label4_Click();
};

}  // namespace screens
