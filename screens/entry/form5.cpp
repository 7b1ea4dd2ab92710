#include "screens/entry/form5.h"

namespace screens {

using namespace rt;

// The one screen with a close box and a taskbar button, opened at its own place.
const FormDesign& Form5::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Form5",
        .caption = "Form5",
        .border = FormBorder::FixedSingle,
        .controlBox = true,
        .clientWidth = 3960,
        .clientHeight = 2385,
        .startPosition = StartPosition::Manual,
        .left = 3780,
        .top = 3120,
        .showInTaskbar = true,
        .icon = false,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command1", .left = 1440, .top = 1800, .width = 1095, .height = 495,
                 .caption = "OK"},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 120, .width = 3735, .height = 1575},
                {.kind = Kind::Label, .name = "Label1", .container = "Frame1", .left = 240, .top = 240, .width = 3375,
                 .height = 1095,
                 .caption = "Программа написана в 2001 году в среде Vortel Basic. Пожелания и советы оставляйте "
                            "на официальном сайте www.vortel-soft.example или шлите по e-mail: mail@vortel.example",
                 .align = Align::Left},
            },
        .tabOrder = {"Command1"},
    };
    // clang-format on
    return d;
}

// The close box needs no handler: the runtime unloads the screen, and with it
// the program, since the main screen went when this one came.
Form5::Form5(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
}

// "OK": back to a fresh main screen.
void Form5::Command1_Click() { moveTo("Form2"); }

}  // namespace screens
