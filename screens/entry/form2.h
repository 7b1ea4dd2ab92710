// The main screen with FORMAT C: and the dodging EXIT.
#pragma once

#include "app/program.h"

namespace screens {

class Form2 : public app::Screen {
public:
    explicit Form2(app::Program& program);
    static const rt::FormDesign& Design();
};

}  // namespace screens
