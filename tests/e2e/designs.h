// Where the screens' design tables put the windows and their controls, for
// the programs that drive the real program from outside (the real-window
// tests, the benchmarks): read from the tables, not restated, so that they
// follow a design that changes.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/design.h"
#include "runtime/types.h"
#include "runtime/units.h"

namespace e2e {

// A place in twips, as the design tables give it.
struct Rect {
    int left, top, width, height;
};

inline constexpr int kTwipsPerPixel = rt::kTwipsPerPixel;
// Twips as whole pixels, the way the forms layer converts them.
inline int px(float twips) { return rt::twipsToPixels(twips); }

// A screen's client area in whole pixels, as its window has it.
inline int clientWidth(const rt::FormDesign& form) { return px(form.clientWidth); }
inline int clientHeight(const rt::FormDesign& form) { return px(form.clientHeight); }

// A control of a design: a control array's item by its index.
inline const rt::ControlDesign& control(const rt::FormDesign& form, std::string_view name, int index = -1) {
    for (const rt::ControlDesign& c : form.controls)
        if (c.name == name && c.index == index) return c;
    std::string what = form.name + " has no control ";
    what.append(name);
    if (index >= 0) what.append("(").append(std::to_string(index)).append(")");
    throw std::logic_error(what);
}

// A control's place in its screen's client area: its own Left and Top added
// to those of the frames it lies in.
inline Rect place(const rt::FormDesign& form, std::string_view name, int index = -1) {
    const rt::ControlDesign& c = control(form, name, index);
    float left = c.left, top = c.top;
    for (const rt::ControlDesign* in = &c; !in->container.empty();) {
        in = &control(form, in->container);
        left += in->left;
        top += in->top;
    }
    const auto whole = [](float twips) { return int(std::lround(twips)); };
    return {whole(left), whole(top), whole(c.width), whole(c.height)};
}

}  // namespace e2e
