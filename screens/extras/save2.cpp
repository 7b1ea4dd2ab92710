#include "screens/extras/save2.h"

#include "runtime/convert.h"

namespace screens {

using namespace rt;

const FormDesign& save2::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "save2",
        .caption = "Подождите....",
        .border = FormBorder::FixedSingle,
        .clientWidth = 4680,
        .clientHeight = 2580,
        .controls =
            {
                {.kind = Kind::Timer, .name = "Timer1", .interval = 200},
                {.kind = Kind::PushButton, .name = "Command2", .left = 2880, .top = 2160, .width = 1695, .height = 375,
                 .caption = "Продолжить", .enabled = false},
                {.kind = Kind::PushButton, .name = "Command1", .left = 120, .top = 2160, .width = 1695, .height = 375,
                 .caption = "Отменить", .enabled = false},
                {.kind = Kind::ProgressBar, .name = "Pbr1", .left = 120, .top = 1080, .width = 4455, .height = 255,
                 .min = 0, .max = 230},
                {.kind = Kind::Label, .name = "Label3", .left = 960, .top = 1680, .width = 1455, .height = 255,
                 .caption = "Расчетное время:"},
                {.kind = Kind::Label, .name = "Label2", .left = 2520, .top = 1560, .width = 2055, .height = 375,
                 .caption = "Определяется...", .backColor = Color::Rgb(224, 224, 224),
                 .font = {"MS Sans Serif", 9.75f, true}, .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label1", .left = 240, .top = 240, .width = 2655, .height = 615,
                 .caption = "Программа определяет и оптимизирует размер системных файлов.", .align = Align::Center},
            },
        .tabOrder = {"Command1", "Command2"},
    };
    // clang-format on
    return d;
}

save2::save2(app::Program& program) : Screen(program, Design()) {
    on("", Event::Load, [this] { Form_Load(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
}

// A new estimate on every visit, 1000 to 5869 minutes. The product is taken in
// extended precision so that no rounding to single precision can push it
// over a whole number before the integer part is taken.
void save2::Form_Load() {
    const long double r = Rnd();
    shared().MinutesLeft = static_cast<std::int16_t>(IntPart(r * 4870.0L + 1000.0L));
    loadedControl("Timer1").setEnabled(true);
}

// The bar fills in 230 ticks; from then on every tick shows the estimate and
// offers the two buttons.
void save2::Timer1_Timer() {
    Control& bar = loadedControl("Pbr1");
    if (bar.Value() <= 229) bar.setValue(bar.Value() + 1);
    if (bar.Value() == 230) {
        loadedControl("Label2").setCaption(Str(shared().MinutesLeft));
        loadedControl("Command1").setEnabled(true);
        loadedControl("Command2").setEnabled(true);
    }
}

// "Отменить": the only screen left goes, and the program with it.
void save2::Command1_Click() { Unload(); }

// "Продолжить": the backup comes back already counting. The first access
// creates it hidden, so it is never seen idle.
void save2::Command2_Click() {
    Form& backup = screen("save");
    backup.loadedControl("Timer1").setEnabled(true);
    backup.loadedControl("Lbl").setCaption("ПОДОЖДИТЕ...");
    backup.loadedControl("Command1").setEnabled(false);
    backup.loadedControl("text1").setCaption(Str(shared().MinutesLeft));
    moveTo("save");
}

}  // namespace screens
