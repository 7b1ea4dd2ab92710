// Format options, extra options and the hover help.
#pragma once

#include <string_view>

#include "app/program.h"

namespace screens {

class Form3 : public app::Screen {
public:
    explicit Form3(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Form_MouseMove();
    void Command3_MouseMove();
    void Command2_Click();
    void Command1_Click();
    // Hover help.
    void check1_MouseMove();
    // The input tests treat check1 to check4 as one option group of their own: an arrow key on
    // check1 selects check2, while moves among Option1 to Option5 leave these four alone.
    void check2_MouseMove();
    void check3_MouseMove();
    void check4_MouseMove();
    void Command1_MouseMove();
    void Lbl_MouseMove();
    void Option1_MouseMove();
    void Option2_MouseMove();
    void Option3_MouseMove();
    void Option4_MouseMove();
    void Option5_MouseMove();
    void ShowHelp(std::string_view text);
};

}  // namespace screens
