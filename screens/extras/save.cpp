#include "screens/extras/save.h"

#include "runtime/convert.h"

namespace screens {

using namespace rt;

// save2 reaches Timer1, Lbl, Command1 and text1 by name, so renaming one of them means changing
// that screen too. Timer1 starts disabled, and nothing in this class enables it.
const FormDesign& save::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "save",
        .caption = "СОХРАНЕНИЕ СИСТЕМНЫХ ФАЙЛОВ",
        .border = FormBorder::FixedDialog,
        .clientWidth = 6495,
        .clientHeight = 3840,
        .controls =
            {
                {.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 10000},
                {.kind = Kind::PushButton, .name = "Command2", .left = 240, .top = 3120, .width = 1575, .height = 495,
                 .caption = "Выйти"},
                {.kind = Kind::PushButton, .name = "Command1", .left = 4800, .top = 3120, .width = 1575, .height = 495,
                 .caption = "Запустить"},
                {.kind = Kind::Frame, .name = "Frame2", .left = 240, .top = 2280, .width = 3015, .height = 735,
                 .caption = "Расчетное время копирования:"},
                {.kind = Kind::Label, .name = "text1", .container = "Frame2", .left = 120, .top = 240, .width = 2055,
                 .height = 375, .caption = "нажмите \"Запустить\"", .backColor = Color::Rgb(224, 224, 224),
                 .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label3", .container = "Frame2", .left = 2280, .top = 360, .width = 495,
                 .height = 255, .caption = "минут"},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 120, .width = 4815, .height = 1575},
                {.kind = Kind::Label, .name = "Label2", .container = "Frame1", .left = 120, .top = 240, .width = 4575,
                 .height = 1215,
                 .caption = "Подготовьте 223 дискеты и нажмите \"ЗАПУСТИТЬ\" затем ваша задача заключается в том, "
                            "чтобы менять дискеты, когда программа вас попросит об этом.",
                 .foreColor = Color::Rgb(0, 128, 0), .font = {"MS Sans Serif", 9.75f, true}, .align = Align::Center},
                {.kind = Kind::ProgressBar, .name = "PBr", .left = 120, .top = 1800, .width = 6255, .height = 375,
                 .min = 1, .max = 1000},
                {.kind = Kind::Label, .name = "Lbl", .left = 2280, .top = 3240, .width = 2055, .height = 375,
                 .font = {"MS Sans Serif", 12, true}},
                {.kind = Kind::Label, .name = "Label1", .left = 5040, .top = 240, .width = 1335, .height = 1455,
                 .caption = "0", .font = {"Tahoma", 29.25f, true}, .align = Align::Center,
                 .border = Border::FixedSingle},
            },
        .tabOrder = {"Command1", "Command2"},
    };
    // clang-format on
    return d;
}

save::save(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
}

// "Запустить": on to the wait screen, which makes the estimate.
void save::Command1_Click() { moveTo("save2"); }

// "Выйти": a counting backup says it was interrupted first.
void save::Command2_Click() {
    if (loadedControl("Timer1").Enabled()) MsgBox("Операция прервана пользователем.", 64, "System error #23");
    moveTo("Form3");
}

// One minute of the countdown every ten seconds. The timer is never switched
// off: behind the final box further ticks open further boxes, until the first
// of them to be dismissed leaves the screen.
void save::Timer1_Timer() {
    auto& minutes = shared().MinutesLeft;
    if (minutes > 0) --minutes;
    Control& bar = loadedControl("PBr");
    if (bar.Value() < 1000) bar.setValue(bar.Value() + 1);
    // At one minute left the caption keeps showing 2.
    if (minutes > 1) loadedControl("text1").setCaption(Str(minutes));
    if (minutes == 0) loadedControl("text1").setCaption("меньше минуты");
    loadedControl("Label1").setCaption(Str(IntPart(bar.Value() / 10)));
    if (minutes != 0) {
        loadedControl("Command1").setEnabled(false);
        return;
    }
    loadedControl("Command1").setEnabled(true);
    MsgBox("Системная ошибка: не возможно получть доступ к оптимизированным файлам.", 16, "System error #10");
    moveTo("Form3");
}

}  // namespace screens
