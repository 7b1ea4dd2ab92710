#include "screens/extras/drvspase.h"

#include <array>

namespace screens {

using namespace rt;

// Controls listed earlier lie in front of later ones, so the order matters: Label1 and both Line1
// entries come before Shape2, and Label2 before Shape1, which keeps text and lines over the filled
// circles. The handlers look up PrB, Label7, Timer1 and Command1 by name, so a rename has to be
// made there too.
const FormDesign& drvspase::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "drvspase",
        .caption = "Zornex [сжатие дисков]",
        .border = FormBorder::FixedDialog,
        .clientWidth = 5415,
        .clientHeight = 3990,
        .controls =
            {
                {.kind = Kind::Frame, .name = "Frame1", .left = 2400, .top = 120, .width = 2775, .height = 2055,
                 .caption = "О новой версии:"},
                {.kind = Kind::TextBox, .name = "Text1", .container = "Frame1", .left = 120, .top = 240, .width = 2535,
                 .height = 1695,
                 .caption = "Программа сжатия диска была существенно улучшена. Теперь, используя новую систему "
                            "FAT64 сжатие превращается в удовольствие. Вы всегда можете разжать диск, ИЛИ ЕЩЕ "
                            "СЖАТЬ ЕГО!!! Программа с новой сис-мой FAT64 позволяет сжимать диски 5 раз подряд.",
                 .foreColor = Color::Rgb(128, 0, 0), .backColor = Color::Rgb(255, 255, 255), .align = Align::Center,
                 .locked = true, .multiLine = true, .scrollBars = ScrollBars::Vertical},
                {.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 340},
                {.kind = Kind::ProgressBar, .name = "PrB", .left = 240, .top = 2400, .width = 4935, .height = 375,
                 .min = 0, .max = 100},
                {.kind = Kind::PushButton, .name = "Command2", .left = 120, .top = 3480, .width = 1335, .height = 375,
                 .caption = "Выйти"},
                {.kind = Kind::PushButton, .name = "Command1", .left = 3960, .top = 3480, .width = 1335, .height = 375,
                 .caption = "Запустить"},
                {.kind = Kind::Label, .name = "Label3", .left = 960, .top = 2880, .width = 1695, .height = 255,
                 .caption = "Степень сжатия:", .align = Align::Right},
                {.kind = Kind::Label, .name = "Label7", .left = 2760, .top = 2880, .width = 2415, .height = 375,
                 .caption = "нет", .foreColor = Color::Rgb(0, 0, 0), .backColor = Color::Rgb(128, 128, 128),
                 .font = {"MS Sans Serif", 9.75f, true}, .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Label, .name = "Label1", .left = 840, .top = 720, .width = 1095, .height = 615,
                 .caption = "ПОСЛЕ СЖАТИЯ", .align = Align::Center, .backStyle = BackStyle::Transparent},
                {.kind = Kind::Line, .name = "Line1", .index = 1, .borderColor = Color::Rgb(255, 0, 255),
                 .borderWidth = 4, .x1 = 1440, .y1 = 960, .x2 = 2280, .y2 = 1020},
                {.kind = Kind::Line, .name = "Line1", .index = 0, .borderColor = Color::Rgb(255, 0, 255),
                 .borderWidth = 4, .x1 = 1440, .y1 = 960, .x2 = 2280, .y2 = 960},
                {.kind = Kind::Shape, .name = "Shape2", .left = 480, .top = 0, .width = 1815, .height = 1935,
                 .shape = ShapeKind::Circle, .fillStyle = FillStyle::Solid, .fillColor = Color::Rgb(0, 0, 255),
                 .borderWidth = 3},
                {.kind = Kind::Label, .name = "Label2", .left = 240, .top = 360, .width = 255, .height = 255,
                 .caption = "ДО", .backStyle = BackStyle::Transparent},
                {.kind = Kind::Shape, .name = "Shape1", .left = 120, .top = 120, .width = 855, .height = 975,
                 .shape = ShapeKind::Circle, .fillStyle = FillStyle::Solid, .fillColor = Color::Rgb(255, 0, 255)},
            },
        .tabOrder = {"Command1", "Command2", "Text1"},
    };
    // clang-format on
    return d;
}

// Design is a static member, so it can be called here before the object itself is built. The
// handlers capture this and must not run once the screen is gone.
drvspase::drvspase(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
}

namespace {

// The verdict changes only at these values of the bar; in between it stays.
struct Verdict {
    // Compared with the bar by ==, which works because the bar moves in steps of one and small
    // whole numbers are exact in a float.
    float value;
    const char* caption;
    Color color;
};

constexpr Color kGreen = Color::Rgb(0, 192, 0);
constexpr Color kOlive = Color::Rgb(192, 192, 0);
constexpr Color kRed = Color::Rgb(255, 0, 0);

// The last row comes at 36, one tick before the bar's stop, so its caption is still up when the
// error opens. Rows are matched by equality, so their order has no effect as long as no value
// appears twice.
const std::array<Verdict, 8> kVerdicts{{
    {5, "Отлично", kGreen},
    {12, "Хорошо", kGreen},
    {14, "Неплохо", kGreen},
    {21, "Нормально", kGreen},
    {25, "Не очень", kOlive},
    {29, "Хреново", kOlive},
    {33, "М-м-м да...", kRed},
    {36, "#$@дь, пи@#^ц", kRed},
}};

}  // namespace

// "Запустить": the run starts with the next tick.
void drvspase::Command1_Click() { loadedControl("Timer1").setEnabled(true); }

// "Выйти": once a run has been started the user is told it was interrupted.
void drvspase::Command2_Click() {
    if (loadedControl("Timer1").Enabled()) MsgBox("Прервано пользователем.", 64, "MESSAGE:");
    moveTo("Form3");
}

// One step of the run. The bar stops at 37, and every tick there opens one
// more error box until the first of them to be dismissed leaves the screen.
void drvspase::Timer1_Timer() {
    loadedControl("Command1").setEnabled(false);
    Control& bar = loadedControl("PrB");
    if (bar.Value() <= 36) bar.setValue(bar.Value() + 1);
    for (const Verdict& v : kVerdicts) {
        if (bar.Value() == v.value) {
            loadedControl("Label7").setCaption(v.caption);
            loadedControl("Label7").setForeColor(v.color);
        }
    }
    if (bar.Value() == 37) {
        MsgBox("Fatal error: can't make new drive with new size from your's drive. Error #243", 16,
               "System error #243.");
        moveTo("Form3");
    }
}

}  // namespace screens
