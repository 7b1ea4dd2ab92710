// The welcome box: two buttons, both "OK", both leading to the main screen.
#pragma once

#include "app/program.h"

namespace screens {

class Form1 : public app::Screen {
public:
    explicit Form1(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
};

}  // namespace screens
