#include "screens/extras/scand.h"

namespace screens {

using namespace rt;

// The whole report is in these captions. The 0.0014 Mb of free memory and the 128 Mb required are
// literals, so no memory is measured. A long caption is written as adjacent string literals, which
// the language joins into one, so the blanks at the ends of the pieces are needed to keep words
// apart.
const FormDesign& scand::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "scand",
        .caption = "System error #127",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4680,
        .clientHeight = 5160,
        .controls =
            {
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 3360, .width = 4455, .height = 1095,
                 .caption = "Сведения о системе:"},
                {.kind = Kind::Label, .name = "Label5", .container = "Frame1", .left = 2040, .top = 720, .width = 2175,
                 .height = 255, .caption = "128 Mb", .foreColor = Color::Rgb(0, 128, 0),
                 .backColor = Color::Rgb(224, 224, 224), .font = {"MS Sans Serif", 8.25f, true},
                 .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label4", .container = "Frame1", .left = 480, .top = 720, .width = 1455,
                 .height = 255, .caption = "Необходимо:", .align = Align::Right},
                {.kind = Kind::Label, .name = "Label3", .container = "Frame1", .left = 2040, .top = 360, .width = 2175,
                 .height = 255, .caption = "0.0014 Mb", .foreColor = Color::Rgb(255, 0, 0),
                 .backColor = Color::Rgb(224, 224, 224), .font = {"MS Sans Serif", 9.75f, true},
                 .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label2", .container = "Frame1", .left = 720, .top = 360, .width = 1215,
                 .height = 255, .caption = "Свободно RAM", .align = Align::Right},
                {.kind = Kind::PushButton, .name = "Command1", .left = 3240, .top = 4680, .width = 1335, .height = 375,
                 .caption = "я понял"},
                // Every line ends with a blank and CR LF, the last one too.
                {.kind = Kind::TextBox, .name = "Text1", .left = 120, .top = 1800, .width = 4455, .height = 1455,
                 .caption = "Error: не хватает оперативной памяти для запуска \r\n"
                            "программы SCANDISK/сбой при обращении к \r\n"
                            "x.A0111HHEF:FAA x.11000HFF:011. \r\n",
                 .backColor = Color::Rgb(224, 224, 224), .locked = true, .multiLine = true,
                 .scrollBars = ScrollBars::Vertical},
                {.kind = Kind::Label, .name = "Label1", .left = 120, .top = 120, .width = 4455, .height = 1095,
                 .caption = "  WINDOWS допустил недопустимую ошибку при настройке самонастраивающихся устройств. "
                            "Просьба переустановить WINDOWS. Если ошибка будет повторяться, то обратитесь к "
                            "разработчику программного обеспечения (Microsoft/Крамбулис).",
                 .foreColor = Color::Rgb(255, 0, 0), .backColor = Color::Rgb(224, 224, 224), .align = Align::Center,
                 .border = Border::FixedSingle},
            },
        // Label1 holds a place in the order but takes no focus: the locked
        // text box gets it when the screen opens.
        .tabOrder = {"Text1", "Label1", "Command1"},
    };
    // clang-format on
    return d;
}

// The base class gets the design first, since the binding below names a control that the design
// describes.
scand::scand(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
}

// "я понял"
void scand::Command1_Click() { moveTo("Form3"); }

}  // namespace screens
