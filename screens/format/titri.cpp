#include "screens/format/titri.h"

#include <cstdint>
#include <iterator>
#include <string_view>

namespace screens {

using namespace rt;

namespace {
const FontSpec kNameFont{"MS Sans Serif", 9.75f, true};
}  // namespace

const FormDesign& titri::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "titri",
        .caption = "Отдельное спасибо:",
        .border = FormBorder::FixedDialog,
        .clientWidth = 3675,
        .clientHeight = 4560,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command1", .left = 1080, .top = 4080, .width = 1455, .height = 375,
                 .caption = "Ok"},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 120, .width = 3375, .height = 3615},
                {.kind = Kind::Timer, .name = "Timer1", .container = "Frame1", .enabled = false, .interval = 5},
                {.kind = Kind::Label, .name = "Label4", .container = "Frame1", .left = 240, .top = 2880, .width = 2895,
                 .height = 615, .font = {"MS Sans Serif", 8.25f, true}, .align = Align::Center,
                 .backStyle = BackStyle::Transparent},
                {.kind = Kind::Label, .name = "Label3", .index = 2, .container = "Frame1", .left = 480, .top = 3000,
                 .width = 2415, .height = 495, .font = kNameFont, .align = Align::Center,
                 .backStyle = BackStyle::Transparent},
                {.kind = Kind::Label, .name = "Label3", .index = 1, .container = "Frame1", .left = 240, .top = 3000,
                 .width = 2895, .height = 495, .font = kNameFont, .align = Align::Center,
                 .backStyle = BackStyle::Transparent},
                {.kind = Kind::Label, .name = "Label3", .index = 0, .container = "Frame1", .left = 480, .top = 3000,
                 .width = 2415, .height = 495, .font = kNameFont, .align = Align::Center,
                 .backStyle = BackStyle::Transparent},
                {.kind = Kind::Label, .name = "Label2", .container = "Frame1", .left = 480, .top = 3120, .width = 2415,
                 .height = 375, .font = kNameFont, .align = Align::Center, .backStyle = BackStyle::Transparent},
                {.kind = Kind::Label, .name = "Lbl", .container = "Frame1", .left = 240, .top = 2520, .width = 2895,
                 .height = 975, .font = kNameFont, .align = Align::Center, .backStyle = BackStyle::Opaque},
            },
        .tabOrder = {"Command1"},
    };
    // clang-format on
    return d;
}

namespace {

// One stage of the roll: its label rises while at or above `floor` and hands
// over to the next stage on reaching `target` exactly. Every position is a
// whole number of twips, so the exact test is safe.
struct Stage {
    const char* label;
    int index;
    std::string_view text;
    float floor;
    float target;
};

const Stage kStages[] = {
    {"Lbl", -1, "ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ НАШИМ ОТМОРОЖЕНЫМ БРАТЬЯМ ПО РАЗУМУ:", 300, 300},
    {"Label2", -1, "Умбрику", 1500, 1500},
    {"Label3", 0, "Тарвелу", 1800, 1770},
    {"Label3", 1, "Сквозину", 2050, 2040},
    {"Label3", 2, "Пелтуну", 2310, 2280},
};

constexpr float kStep = 30;
constexpr std::int16_t kLastStage = 5;
// The closing line creeps up more slowly and never hands over.
constexpr float kLastStep = 10;
constexpr float kLastFloor = 2700;
constexpr std::string_view kLastText = "Спасибо вам за то, что такие ЛАМЕРЫ как вы существуют!!!";

}  // namespace

titri::titri(app::Program& program) : Screen(program, Design()) {
    on("", Event::Load, [this] { Form_Load(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
    on("Command1", Event::Click, [this] { Command1_Click(); });
    // The tick runs every 5 ms: its labels are found once, not by name on
    // each tick. A control lives as long as its screen.
    static_assert(std::size(kStages) == std::size(decltype(stageLabel_){}) && std::size(kStages) == kLastStage);
    for (std::size_t k = 0; k < std::size(kStages); ++k) stageLabel_[k] = peek(kStages[k].label, kStages[k].index);
    lastLabel_ = peek("Label4");
}

void titri::Form_Load() {
    loadedControl("Timer1").setEnabled(true);
    shared().Counter = 0;  // the stage of the roll
}

// Each tick writes its stage's text again, so that a caption changed from
// outside is put right. Only a change moves a caption's version: still at
// the version it had once this text was set, the caption shows the text,
// and setting it again would change nothing.
inline void titri::showText(std::size_t stage, Control& label, std::string_view text) {
    if (label.captionVersion() == shownAt_[stage]) return;
    label.setCaption(text);
    shownAt_[stage] = label.captionVersion();
}

// A stage that ends hands over within the same tick: the next one shows its
// text and makes its first move at once.
void titri::Timer1_Timer() {
    // The stage under way, then each one it hands over to.
    for (std::int16_t k = shared().Counter; k >= 0 && k < kLastStage && shared().Counter == k; ++k) {
        const Stage& s = kStages[k];
        Control& label = *stageLabel_[k];
        showText(std::size_t(k), label, s.text);
        if (label.Top() >= s.floor) label.setTop(label.Top() - kStep);
        if (label.Top() == s.target) shared().Counter = static_cast<std::int16_t>(k + 1);
    }
    if (shared().Counter == kLastStage) {
        Control& label = *lastLabel_;
        showText(std::size_t(kLastStage), label, kLastText);
        if (label.Top() >= kLastFloor) label.setTop(label.Top() - kLastStep);
    }
}

// "Ok" leads on only once the last name is in place; the roll goes on behind
// the request, so it is asked again when the box is gone.
void titri::Command1_Click() {
    if (shared().Counter != kLastStage) {
        MsgBox("ДОСМОТРИТЕ ТИТРЫ ДО КОНЦА - это не долго", 64, "Просьба:");
        if (shared().Counter != kLastStage) return;
    }
    moveTo("Formlast");
}

}  // namespace screens
