#include "screens/entry/form4.h"

namespace screens {

using namespace rt;

const FormDesign& Form4::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Form4",
        .caption = "Form4",
        .border = FormBorder::None,
        .clientWidth = 6780,
        .clientHeight = 5070,
        .picture = "splash.jpg",
        .pictureText = "ZORNEX Version 2.8e GOLD Edition, 2001 by Vortel",
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command2", .left = 4200, .top = 4560, .width = 1215, .height = 375,
                 .caption = "Закрыть"},
                {.kind = Kind::PushButton, .name = "Command1", .left = 5520, .top = 4560, .width = 1215, .height = 375,
                 .caption = "Начать"},
            },
        .tabOrder = {"Command1", "Command2"},
    };
    // clang-format on
    return d;
}

Form4::Form4(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
}

// "Начать"
void Form4::Command1_Click() { moveTo("Form1"); }

// "Закрыть": the last screen goes, and with it the program.
void Form4::Command2_Click() { Unload(); }

}  // namespace screens
