// The disk-size calculator: a keypad, a run that "thinks" for 23 seconds,
// and a result that is exactly the digits typed.
#pragma once

#include <string_view>

#include "app/program.h"

namespace screens {

class calc : public app::Screen {
public:
    explicit calc(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Timer1_Timer();

    void AppendDigit(std::string_view digit);
};

}  // namespace screens
