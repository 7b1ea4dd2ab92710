#include "screens/format/form3.h"

#include <string>

namespace screens {

using namespace rt;

// Label1 repeats the left, top, width and height of Command3 (120, 4080, 1575, 495) and has to
// follow if the button is moved or resized. Its place at the end of the list is what puts it
// behind. Option2 is selected at the start but none of check1 to check4 is, so Command1 does
// nothing until one of those is picked.
const FormDesign& Form3::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "Form3",
        .caption = "ZORNEX 2.8e (GOLD EDITION)",
        .border = FormBorder::FixedDialog,
        .clientWidth = 5880,
        .clientHeight = 4680,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command3", .left = 120, .top = 4080, .width = 1575, .height = 495,
                 .caption = "Выход"},
                {.kind = Kind::PushButton, .name = "Command2", .left = 4200, .top = 4080, .width = 1575, .height = 495,
                 .caption = "Форматировать", .backColor = Color::Rgb(192, 192, 192)},
                {.kind = Kind::Frame, .name = "Frame3", .left = 120, .top = 2760, .width = 5655, .height = 1095,
                 .caption = "Quick Help System"},
                {.kind = Kind::Label, .name = "Lbl", .container = "Frame3", .left = 120, .top = 240, .width = 5415,
                 .height = 735, .caption = "Наведите  на нужный пункт для получения справки.", .foreColor = Color::Rgb(0, 0, 255),
                 .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 120, .width = 5655, .height = 2535,
                 .caption = "Опции форматирования"},
                {.kind = Kind::Frame, .name = "Frame2", .container = "Frame1", .left = 2760, .top = 120, .width = 2775,
                 .height = 2295, .caption = "Доп. Опции"},
                {.kind = Kind::OptionButton, .name = "check4", .container = "Frame2", .left = 240, .top = 1320,
                 .width = 2175, .height = 375, .caption = "Запустить Калькулятор"},
                {.kind = Kind::OptionButton, .name = "check3", .container = "Frame2", .left = 240, .top = 960,
                 .width = 2295, .height = 375, .caption = "Сжатие Диска (НОВОЕ)"},
                {.kind = Kind::OptionButton, .name = "check2", .container = "Frame2", .left = 240, .top = 610,
                 .width = 2415, .height = 375, .caption = "Запустить SCANDISK"},
                {.kind = Kind::OptionButton, .name = "check1", .container = "Frame2", .left = 240, .top = 240,
                 .width = 2415, .height = 435, .caption = "Сохранять системн. файлы"},
                {.kind = Kind::PushButton, .name = "Command1", .container = "Frame2", .left = 600, .top = 1800,
                 .width = 1575, .height = 375, .caption = "Запустить"},
                {.kind = Kind::OptionButton, .name = "Option5", .container = "Frame1", .left = 240, .top = 1720,
                 .width = 2415, .height = 255, .caption = "+ Поддержка FAT32"},
                {.kind = Kind::OptionButton, .name = "Option4", .container = "Frame1", .left = 240, .top = 1380,
                 .width = 2415, .height = 195, .caption = "+ Поддержка FAT64"},
                {.kind = Kind::OptionButton, .name = "Option3", .container = "Frame1", .left = 240, .top = 1000,
                 .width = 2415, .height = 195, .caption = "Пропустить 0-ую дорожку"},
                {.kind = Kind::OptionButton, .name = "Option2", .container = "Frame1", .left = 240, .top = 600,
                 .width = 2295, .height = 255, .caption = "Полное(Медленное)", .selected = true},
                {.kind = Kind::OptionButton, .name = "Option1", .container = "Frame1", .left = 240, .top = 240,
                 .width = 2415, .height = 255, .caption = "Быстрое"},
                // Lies behind "Выход" at its very place: once the button hides,
                // this label takes the pointer's moves and keeps them from the
                // screen, so the button stays away until the pointer leaves.
                {.kind = Kind::Label, .name = "Label1", .left = 120, .top = 4080, .width = 1575, .height = 495},
            },
        // "Выход" takes the focus too, last; pressing it does nothing.
        .tabOrder = {"Option1", "Option2", "Option3", "Option4", "Option5", "Command1", "check1", "check2", "check3",
                     "check4", "Command2", "Command3"},
    };
    // clang-format on
    return d;
}

namespace {

// The extra options in the order they are tried, with the screen each opens.
struct Tool {
    // Must equal a control name in Design, since ctl looks the option up by this text.
    const char* option;
    // Passed to moveTo, so it has to be the name in the target's design, as "scand" is for scand.
    const char* screen;
};

// A new tool needs a row here and an option button of the same name in Design; Command1_Click
// needs no change. If two options were selected, the upper row would win.
const Tool kTools[] = {
    {"check1", "save"},
    {"check2", "scand"},
    {"check3", "drvspase"},
    {"check4", "calc"},
};

}  // namespace

// The frames, Command2 and Label1 get no MouseMove handler here, so passing over them leaves both
// the help text and the visibility of Command3 as they were.
Form3::Form3(app::Program& program) : Screen(program, Design()) {
    on("", Event::MouseMove, [this] { Form_MouseMove(); });
    // Works as a pair with the screen's own handler above: the button is hidden here, and only the
    // other one shows it again.
    on("Command3", Event::MouseMove, [this] { Command3_MouseMove(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    // Command1 is bound twice, to Click here and to MouseMove below, so pointing at it shows help
    // without opening a tool.
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("check1", Event::MouseMove, [this] { check1_MouseMove(); });
    on("check2", Event::MouseMove, [this] { check2_MouseMove(); });
    on("check3", Event::MouseMove, [this] { check3_MouseMove(); });
    on("check4", Event::MouseMove, [this] { check4_MouseMove(); });
    on("Command1", Event::MouseMove, [this] { Command1_MouseMove(); });
    on("Lbl", Event::MouseMove, [this] { Lbl_MouseMove(); });
    on("Option1", Event::MouseMove, [this] { Option1_MouseMove(); });
    on("Option2", Event::MouseMove, [this] { Option2_MouseMove(); });
    on("Option3", Event::MouseMove, [this] { Option3_MouseMove(); });
    on("Option4", Event::MouseMove, [this] { Option4_MouseMove(); });
    on("Option5", Event::MouseMove, [this] { Option5_MouseMove(); });
}

// The help stays until the pointer passes over another control with help.
void Form3::ShowHelp(std::string_view text) { loadedControl("Lbl").setCaption(std::string(text)); }

void Form3::check1_MouseMove() {
    ShowHelp("Сохраняет все системные файлы WINDOWS 95/98/NT/2000 на дискетах(215 дискет минимум).");
}
void Form3::check2_MouseMove() { ShowHelp("Проверить диск на наличие ошибок перед форматированием."); }
void Form3::check3_MouseMove() {
    ShowHelp("Позволяет увеличить объем HDD на 200% после форматирования. Время сжатия от 20 минут до 30 часов.");
}
void Form3::check4_MouseMove() { ShowHelp("Позволяет вычислить объем вашего диска до/после сжатия."); }
void Form3::Command1_MouseMove() {
    ShowHelp("Запустить одну из дополнительных опций. Пометьте ОДНУ из доп.опций флажком.");
}
void Form3::Lbl_MouseMove() { ShowHelp("ЭТО Я - QUICK HELP SYSTEM!"); }
void Form3::Option1_MouseMove() { ShowHelp("Очистить оглавление диска."); }
void Form3::Option2_MouseMove() { ShowHelp("Полное форматирование всех жестких дисков."); }
void Form3::Option3_MouseMove() { ShowHelp("Пропустить нулевую дорожку для дальнейшего ее использования системой."); }
void Form3::Option4_MouseMove() { ShowHelp("Поддержка новой FAT64 для ускорения работы системы."); }
void Form3::Option5_MouseMove() { ShowHelp("Старая система FAT32 поддерживает диски большого объема."); }

// The bare screen brings "Выход" back.
void Form3::Form_MouseMove() { loadedControl("Command3").setVisible(true); }

// "Выход" vanishes as soon as the pointer touches it.
void Form3::Command3_MouseMove() { loadedControl("Command3").setVisible(false); }

// "Форматировать": the chosen format option plays no part.
void Form3::Command2_Click() { moveTo("format"); }

// "Запустить": the first selected extra option opens its tool; none, nothing.
void Form3::Command1_Click() {
    for (const Tool& t : kTools) {
        if (loadedControl(t.option).Selected()) {
            moveTo(t.screen);
            return;
        }
    }
}

}  // namespace screens
