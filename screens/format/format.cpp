#include "screens/format/format.h"

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/convert.h"

namespace screens {

using namespace rt;

const FormDesign& format::Design() {
    // clang-format off
    static const FormDesign d{
        .name = "format",
        .caption = "Форматирование HDD ",
        .border = FormBorder::FixedDialog,
        .clientWidth = 7050,
        .clientHeight = 3720,
        .controls =
            {
                {.kind = Kind::PushButton, .name = "Command2", .left = 5520, .top = 3240, .width = 1335, .height = 375,
                 .caption = "Вот и все! =)", .visible = false, .enabled = false},
                {.kind = Kind::PictureBox, .name = "Picture1", .left = 5400, .top = 1200, .width = 1335, .height = 975,
                 .picture = "logo.bmp", .pictureText = "Vortel Software"},
                {.kind = Kind::Frame, .name = "Frame1", .left = 120, .top = 1080, .width = 4935, .height = 1935,
                 .caption = "Информация"},
                {.kind = Kind::Label, .name = "Label5", .container = "Frame1", .left = 120, .top = 240, .width = 4695,
                 .height = 975, .caption = "   В процессе форматирования у вас на жестком диске будут удалены системные файлы, испорчена нулевая дорожка,  добавлено несколько BAD-блоков.", .font = {"MS Sans Serif", 8.25f, true},
                 .align = Align::Center},
                {.kind = Kind::Label, .name = "Label3", .container = "Frame1", .left = 2520, .top = 1560, .width = 735,
                 .height = 255, .caption = "Прогресс"},
                {.kind = Kind::Label, .name = "Label2", .container = "Frame1", .left = 3360, .top = 1320, .width = 1215,
                 .height = 495, .caption = "100", .backColor = Color::Rgb(224, 224, 224),
                 .font = {"MS Sans Serif", 18, true}, .align = Align::Center, .border = Border::FixedSingle},
                {.kind = Kind::PushButton, .name = "Command1", .left = 120, .top = 3240, .width = 1215, .height = 375,
                 .caption = "Отмена"},
                {.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 300},
                {.kind = Kind::ProgressBar, .name = "pbr", .left = 120, .top = 600, .width = 6735, .height = 375,
                 .min = 0, .max = 100},
                {.kind = Kind::Label, .name = "Label1", .left = 120, .top = 120, .width = 6735, .height = 375,
                 .caption = "ФОРМАТИРОВАНИЕ:", .font = {"Tahoma", 18, true}, .align = Align::Center},
            },
        // "Отмена" holds the focus when the run starts.
        .tabOrder = {"Command1", "Picture1", "Command2"},
    };
    // clang-format on
    return d;
}

format::format(app::Program& program) : Screen(program, Design()) {
    on("", Event::Load, [this] { Form_Load(); });
    on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
    on("Command1", Event::Click, [this] { Command1_Click(); });
    on("Command2", Event::Click, [this] { Command2_Click(); });
    // The tick's controls, found once: a control lives as long as its screen.
    bar_ = peek("pbr");
    percent_ = peek("Label2");
    notice_ = peek("Label5");
    done_ = peek("Command2");
}

// Counter now counts the replies to "Отмена"; whatever the main screen left is gone.
void format::Form_Load() {
    shared().Counter = 0;
    loadedControl("Timer1").setEnabled(true);
}

// One step of the run. The timer never stops: past 100 a tick only repeats
// what is already there.
void format::Timer1_Timer() {
    Control& bar = *bar_;
    if (!(bar.Value() > 99)) {
        bar.setValue(bar.Value() + 1.0f);
        percent_->setCaption(Str(bar.Value()));
    }
    if (bar.Value() == 50) {
        notice_->setCaption(
            "Затем будет спалена ваша звуковая карта (если она есть), затем мы спалим вашу видеокарту (уж она точно есть). Затем перепишем вам BiOS. Ну и хватит.");
    }
    if (bar.Value() == 100) {
        done_->setEnabled(true);
        done_->setVisible(true);
    }
}

namespace {

// One more reply given. Counter is 16 bits wide and only this button raises
// it without bound: at the top it stays, and the answering machine goes on.
void countReply(std::int16_t& counter) {
    if (counter < std::numeric_limits<std::int16_t>::max()) counter = static_cast<std::int16_t>(counter + 1);
}

}  // namespace

// "Отмена" cancels nothing; each click gets a ruder reply, then the answering machine.
void format::Command1_Click() {
    const std::string title = "ПРЕДУПРЕЖДАЮ !!!";
    std::int16_t n = shared().Counter;
    if (n > 3) {
        MsgBox("Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ", 48, title);
        countReply(shared().Counter);
        n = shared().Counter;
    }
    if (n == 3) {
        MsgBox("Все я иду. Крести жопу плешивая гнида!", 16, title);
        countReply(shared().Counter);
        n = shared().Counter;
    }
    if (n == 2) {
        MsgBox("Бля, сейчас приду и вырву тебе, конопатый ублюдок, гланды и намотаю их тебе на уши (оторванные)!", 48,
               title);
        countReply(shared().Counter);
        n = shared().Counter;
    }
    if (n == 1) {
        MsgBox(
            "Эй, ты, нехороший человек! Что, мудак, не знаешь куда руки деть? ВСТАВЬ ИХ СЕБЕ В ЗАДНИЦУ И КЛИКАЙ СКОЛЬКО ВЛЕЗЕТ!",
            48, title);
        countReply(shared().Counter);
        n = shared().Counter;
    }
    if (n == 0) {
        MsgBox(
            "При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами.",
            48, title);
        countReply(shared().Counter);
    }
}

// "Вот и все! =)"
void format::Command2_Click() { moveTo("titri"); }

}  // namespace screens
