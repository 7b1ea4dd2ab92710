#include "screens/format/formlast.h"

namespace screens {

using namespace rt;

const FormDesign& Formlast::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Formlast",
        .caption = "GOOD LUCK MY FRIEND!",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4590,
        .clientHeight = 3195,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command1", .left = 1320, .top = 2520, .width = 2055, .height = 495,
                 .caption = "ОК"},
                {.kind = Kind::PictureBox, .name = "Picture1", .left = 120, .top = 120, .width = 1335, .height = 975,
                 .picture = "logo.bmp", .pictureText = "Vortel Software"},
                {.kind = Kind::Label, .name = "Label2", .left = 240, .top = 1560, .width = 4095, .height = 855,
                 .caption = "Отдельное спасибо Bruk'у (за то, что не мешал), Razza'у за CD с языком программирования. И Tomvar'y за кучу новых и полезных идей. И мне, за то, что написал это.", .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label1", .left = 1560, .top = 120, .width = 3015, .height = 1215,
                 .caption = "Vortel  and  Mortix inc (Pakru) желает вам приятно провести время при попытках восстановления системы.", .font = {"MS Sans Serif", 9.75f, true}, .align = Align::Center},
            },
        .tabOrder = {"Picture1", "Command1"},
    };
    // clang-format on
    return d;
}

Formlast::Formlast(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
}

// "ОК": the last screen of the road goes, and the program with it.
void Formlast::Command1_Click() { Unload(); }

}  // namespace screens
