#include "screens/extras/calc.h"

#include <limits>

#include "runtime/convert.h"

namespace screens {

using namespace rt;

const FormDesign& calc::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "calc",
        .caption = "Form5",
        .border = FormBorder::FixedDialog,
        .clientWidth = 4440,
        .clientHeight = 4200,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command13", .left = 3600, .top = 2760, .width = 735, .height = 495,
                 .caption = "C"},
                {.kind = Kind::TextBox, .name = "label3", .left = 120, .top = 120, .width = 4215, .height = 375,
                 .font = {"MS Sans Serif", 12, true}, .align = Align::Center, .locked = true, .maxLength = 16},
                {.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 230},
                {.kind = Kind::PushButton, .name = "Command12", .left = 2880, .top = 3720, .width = 1455, .height = 375,
                 .caption = "Ок"},
                {.kind = Kind::ProgressBar, .name = "Pr", .left = 120, .top = 2040, .width = 2655, .height = 255,
                 .min = 0, .max = 100},
                {.kind = Kind::PushButton, .name = "Command11", .left = 120, .top = 3720, .width = 2655, .height = 375,
                 .caption = "Сосчитать"},
                {.kind = Kind::PushButton, .name = "Command10", .left = 2880, .top = 2760, .width = 735, .height = 495,
                 .caption = "0"},
                {.kind = Kind::PushButton, .name = "Command9", .left = 3840, .top = 2280, .width = 495, .height = 495,
                 .caption = "9"},
                {.kind = Kind::PushButton, .name = "Command8", .left = 3360, .top = 2280, .width = 495, .height = 495,
                 .caption = "8"},
                {.kind = Kind::PushButton, .name = "Command7", .left = 2880, .top = 2280, .width = 495, .height = 495,
                 .caption = "7"},
                {.kind = Kind::PushButton, .name = "Command6", .left = 3840, .top = 1800, .width = 495, .height = 495,
                 .caption = "6"},
                {.kind = Kind::PushButton, .name = "Command5", .left = 3360, .top = 1800, .width = 495, .height = 495,
                 .caption = "5"},
                {.kind = Kind::PushButton, .name = "Command4", .left = 2880, .top = 1800, .width = 495, .height = 495,
                 .caption = "4"},
                {.kind = Kind::PushButton, .name = "Command3", .left = 3840, .top = 1320, .width = 495, .height = 495,
                 .caption = "3"},
                {.kind = Kind::PushButton, .name = "Command2", .left = 3360, .top = 1320, .width = 495, .height = 495,
                 .caption = "2"},
                {.kind = Kind::PushButton, .name = "Command1", .left = 2880, .top = 1320, .width = 495, .height = 495,
                 .caption = "1"},
                {.kind = Kind::Label, .name = "Label5", .left = 240, .top = 2880, .width = 2535, .height = 615,
                 .caption = "Нажав кнопку \"Сосчитать\" вы получите примерный размер вашего диска"},
                {.kind = Kind::Label, .name = "Label4", .left = 120, .top = 2400, .width = 2655, .height = 375,
                 .caption = "Я ДУМАЮ...", .font = {"Tahoma", 14.25f, true}, .align = Align::Center, .visible = false},
                {.kind = Kind::Label, .name = "Label2", .left = 120, .top = 1320, .width = 2655, .height = 615,
                 .caption = "Задайте текущий размер HDD в мегобайтах (Mb) используя кнопки с цифрами."},
                {.kind = Kind::Label, .name = "Label1", .left = 120, .top = 720, .width = 4215, .height = 375,
                 .caption = "Результат", .foreColor = Color::Rgb(0, 0, 255), .backColor = Color::Rgb(255, 255, 255),
                 .font = {"MS Sans Serif", 12, true}, .align = Align::Center, .border = Border::FixedSingle},
            },
        .tabOrder = {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8",
                     "Command9", "Command10", "Command11", "Command12", "label3", "Command13"},
    };
    // clang-format on
    return d;
}

calc::calc(app::Program& program) : Screen(program, Design()) {
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    on("Command3", Event::Click, [this] { Command3_Click(); });
    on("Command4", Event::Click, [this] { Command4_Click(); });
    on("Command5", Event::Click, [this] { Command5_Click(); });
    on("Command6", Event::Click, [this] { Command6_Click(); });
    on("Command7", Event::Click, [this] { Command7_Click(); });
    on("Command8", Event::Click, [this] { Command8_Click(); });
    on("Command9", Event::Click, [this] { Command9_Click(); });
    on("Command10", Event::Click, [this] { Command10_Click(); });
    on("Command11", Event::Click, [this] { Command11_Click(); });
    on("Command12", Event::Click, [this] { Command12_Click(); });
    on("Command13", Event::Click, [this] { Command13_Click(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
}

// The entry is text: a 0 after a 0 gives 00, and nothing limits its length.
// The display's maximum length keeps only its first 16 characters.
void calc::AppendDigit(std::string_view digit) {
    shared().SizeEntry += digit;
    loadedControl("label3").setText(shared().SizeEntry);
}

void calc::Command1_Click() { AppendDigit("1"); }
void calc::Command2_Click() { AppendDigit("2"); }
void calc::Command3_Click() { AppendDigit("3"); }
void calc::Command4_Click() { AppendDigit("4"); }
void calc::Command5_Click() { AppendDigit("5"); }
void calc::Command6_Click() { AppendDigit("6"); }
void calc::Command7_Click() { AppendDigit("7"); }
void calc::Command8_Click() { AppendDigit("8"); }
void calc::Command9_Click() { AppendDigit("9"); }
void calc::Command10_Click() { AppendDigit("0"); }

// "Сосчитать": a small disk earns a question first; the run starts in every
// case and is never reset, so a second click does not restart it.
void calc::Command11_Click() {
    const std::string& entry = shared().SizeEntry;
    // No digits count as nothing, and digits beyond the range of a double as
    // more than enough, so that neither stops the handler.
    const double size = ToNumber(entry).value_or(entry.empty() ? 0.0 : std::numeric_limits<double>::infinity());
    if (size < 100) {
        MsgBox("НЕ ПИЗ#$%! как ты эту программу запустил?", 32, "PROGRAM QUESTION");
        // Closed by the window manager behind the box: touching a control
        // would bring the screen back hidden.
        if (!loaded()) return;
    }
    loadedControl("Timer1").setEnabled(true);
}

// "Ок"
void calc::Command12_Click() { moveTo("Form3"); }

// "C": only the entry and the display; the result follows at the next tick.
void calc::Command13_Click() {
    shared().SizeEntry.clear();
    loadedControl("label3").setText(shared().SizeEntry);
}

// One step of the run. At 100 the thinking label is shown and hidden again in
// the same tick, and the result copies the entry anew on every tick.
void calc::Timer1_Timer() {
    Control& bar = loadedControl("Pr");
    if (bar.Value() <= 99) bar.setValue(bar.Value() + 1);
    if (bar.Value() != 0) loadedControl("Label4").setVisible(true);
    if (bar.Value() == 100) {
        loadedControl("Label4").setVisible(false);
        loadedControl("Label1").setCaption(shared().SizeEntry);
    }
}

}  // namespace screens
