// The formatting run.
#pragma once

#include "app/program.h"

namespace screens {

class format : public app::Screen {
public:
    explicit format(app::Program& program);
    static const rt::FormDesign& Design();

private:
    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

    rt::Control* bar_ = nullptr;      // the run's progress bar
    rt::Control* percent_ = nullptr;  // its figure
    rt::Control* notice_ = nullptr;   // the halfway notice
    rt::Control* done_ = nullptr;     // "Вот и все! =)"
};

}  // namespace screens
