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

    rt::Control* stageLabel_[5] = {};   // the label of each stage of the roll
    rt::Control* lastLabel_ = nullptr;  // the closing line
};

}  // namespace screens
