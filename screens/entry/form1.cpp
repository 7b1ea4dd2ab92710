#include "screens/entry/form1.h"

namespace screens {

using namespace rt;

const FormDesign& Form1::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Form1",
        .caption = "Zornex 2.8e (GOLD EDITION)",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4290,
        .clientHeight = 2160,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command1", .left = 2520, .top = 1440, .width = 1455, .height = 495,
                 .caption = "OK"},
                {.kind = Kind::PushButton, .name = "Command2", .left = 240, .top = 1440, .width = 1455, .height = 495,
                 .caption = "OK"},
                {.kind = Kind::Shape, .name = "Shape1", .left = 120, .top = 120, .width = 3975, .height = 1935,
                 .shape = ShapeKind::Rectangle, .fillStyle = FillStyle::Transparent, .fillColor = Color::Rgb(0, 0, 255),
                 .borderColor = Color::Rgb(0, 0, 255), .borderWidth = 1},
                {.kind = Kind::Label, .name = "Label2", .left = 600, .top = 840, .width = 3135, .height = 375,
                 .caption = "Для начала нажмите \"ОК\" для отмены нажмите \"CANCEL\"",
                 .foreColor = Color::Rgb(0, 0, 255), .align = Align::Center},
                {.kind = Kind::Label, .name = "Label1", .left = 600, .top = 240, .width = 3135, .height = 495,
                 .caption = "Добро пожаловать в программу быстрого ФОРМАТИРОВАНИЯ HDD", .align = Align::Center,
                 .border = Border::FixedSingle},
            },
        .tabOrder = {"Command2", "Command1"},
    };
    // clang-format on
    return d;
}

Form1::Form1(app::Program& program) : Screen(program, Design()) {
    on("", Event::Load, [this] { Form_Load(); });
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
}

// Form2 answers EXIT only for Counter 1 to 4, so the count must start at 1: three clicks raise it
// to 4, and the fourth moves to Form3.
void Form1::Form_Load() { shared().Counter = 1; }

void Form1::Command1_Click() { moveTo("Form2"); }

void Form1::Command2_Click() { moveTo("Form2"); }

}  // namespace screens
