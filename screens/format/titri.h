// The credits roll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

    void showText(std::size_t stage, rt::Control& label, std::string_view text);

    // Per stage and the closing line: the caption's version once its text
    // was set (none yet: no version a caption reaches).
    std::uint64_t shownAt_[6] = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull};
    rt::Control* stageLabel_[5] = {};   // the label of each stage of the roll
    rt::Control* lastLabel_ = nullptr;  // the closing line
};

}  // namespace screens
