#include "screens/entry/form2.h"

#include <cstdint>

namespace screens {

using namespace rt;

namespace {
// The two bottom buttons share Top and size, so trading these makes them swap.
constexpr float kLeftPlace = 240;
constexpr float kRightPlace = 4200;
}  // namespace

const FormDesign& Form2::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Form2",
        .caption = "ZORNEX 2.8e (GOLD EDITION)",
        .border = FormBorder::FixedDialog,
        .clientWidth = 6375,
        .clientHeight = 6300,
        .controls =
            {
                {.kind = Kind::Frame, .name = "Frame4", .left = 360, .top = 4440, .width = 5655, .height = 855,
                 .caption = "Дополнения и информацию ищите тут:"},
                {.kind = Kind::Label, .name = "Label4", .container = "Frame4", .left = 1200, .top = 360, .width = 3255,
                 .height = 255, .caption = "www.vortel-soft.example", .foreColor = Color::ButtonText(), .align = Align::Center},
                {.kind = Kind::Frame, .name = "Frame3", .left = 4200, .top = 2400, .width = 2055, .height = 1935},
                {.kind = Kind::Image, .name = "Image2", .container = "Frame3", .left = 360, .top = 720, .width = 1365,
                 .height = 1020, .picture = "logo.bmp",
                 .pictureText = "Vortel Software", .stretch = false},
                {.kind = Kind::Label, .name = "Label3", .container = "Frame3", .left = 240, .top = 360, .width = 1575,
                 .height = 375, .caption = "© Vortel 2000", .foreColor = Color::Rgb(0, 0, 255)},
                {.kind = Kind::Frame, .name = "Frame2", .left = 2520, .top = 240, .width = 3735, .height = 2055,
                 .caption = "О ПРОГРАММЕ"},
                {.kind = Kind::Label, .name = "Label2", .container = "Frame2", .left = 120, .top = 360, .width = 3495,
                 .height = 1575, .caption = "ПРОГРАММА ПРЕДНАЗНАЧЕНА ДЛЯ БЫСТРОГО ФОРМАТИРОВАНИЯ HDD, БЫСТРОГО И ПОЛНОГО УНИЧТОЖЕНИЯ ВСЕЙ ИНФОРМАЦИИ НА НЕМ (ПОЛЕЗНО ПРИ ВИРУСНЫХ АТАКАХ). ПРОГРАММА ИСПОЛЬЗУЕТ СИСТЕМУ БЫСТРОГО ФОРМАТИРОВАНИЯ ЧЕРЕЗ FAT64", .align = Align::Center},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 2400, .width = 3975, .height = 1935},
                {.kind = Kind::Label, .name = "Label1", .container = "Frame1", .left = 120, .top = 240, .width = 3735,
                 .height = 1575, .caption = "Для форматирования диска C: нажмите кнопку \"FORMAT C:\" ВНИМАНИЕ!!! Все данные с вашего HDD будут уничтожены.", .foreColor = Color::Rgb(255, 0, 0),
                 .font = {"MS Sans Serif", 12, true}, .align = Align::Center},
                {.kind = Kind::PushButton, .name = "Command2", .left = kRightPlace, .top = 5520, .width = 1935,
                 .height = 615, .caption = "FORMAT C:"},
                {.kind = Kind::PushButton, .name = "Command1", .left = kLeftPlace, .top = 5520, .width = 1935,
                 .height = 615, .caption = "EXIT"},
                {.kind = Kind::Image, .name = "Image1", .left = 240, .top = 120, .width = 2265, .height = 2175,
                 .picture = "computer.bmp", .pictureText = "Компьютер", .stretch = true},
            },
        // EXIT comes first, so it holds the focus and the keyboard can press it.
        .tabOrder = {"Command1", "Command2"},
    };
    // clang-format on
    return d;
}

Form2::Form2(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::MouseMove, [this] { Command1_MouseMove(); });
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    on("Image2", Event::Click, [this] { Image2_Click(); });
    on("Label4", Event::MouseMove, [this] { Label4_MouseMove(); });
    on("Frame4", Event::MouseMove, [this] { Frame4_MouseMove(); });
    on("Label4", Event::Click, [this] { Label4_Click(); });
}

// EXIT runs away: it trades places with FORMAT C:, which now lies under the pointer.
void Form2::Command1_MouseMove() {
    Control& exit = loadedControl("Command1");
    Control& formatC = loadedControl("Command2");
    if (exit.Left() == kLeftPlace) {
        exit.setLeft(kRightPlace);
        formatC.setLeft(kLeftPlace);
    } else if (exit.Left() == kRightPlace) {
        exit.setLeft(kLeftPlace);
        formatC.setLeft(kRightPlace);
    }
}

// EXIT, reached from the keyboard: three warnings, then on to the options anyway.
void Form2::Command1_Click() {
    const std::int16_t n = shared().Counter;
    if (n == 1) {
        Beep();
        MsgBox("ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ.", 64, "!!!! WARNING 1!!!!");
    } else if (n == 2) {
        Beep();
        MsgBox("Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!", 16,
               "!!!! WARNING 2!!!!");
    } else if (n == 3) {
        Beep();
        Beep();
        MsgBox("ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?", 32, "!!!! WARNING 3!!!!");
    } else if (n == 4) {
        Beep();
        Beep();
        Beep();
        Beep();
        moveTo("Form3");
        return;
    } else {
        return;
    }
    // Read afresh once the box is gone.
    shared().Counter = static_cast<std::int16_t>(shared().Counter + 1);
}

// "FORMAT C:"
void Form2::Command2_Click() { moveTo("Form3"); }

// The logo opens the about box.
void Form2::Image2_Click() { moveTo("Form5"); }

// The link lights up under the pointer...
void Form2::Label4_MouseMove() { loadedControl("Label4").setForeColor(Color::Rgb(0, 0, 255)); }

// ...and goes dark again when the pointer is over the rest of its frame.
void Form2::Frame4_MouseMove() { loadedControl("Label4").setForeColor(Color::ButtonText()); }

// The link connects nowhere; it only pretends to crash.
void Form2::Label4_Click() {
    Beep();
    MsgBox("Fatal error: connection faild crash on x100BC001:FA1", 16, "System error[214]");
}

}  // namespace screens
