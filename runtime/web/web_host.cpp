#include "runtime/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/hit_test.h"

namespace rt::web {

namespace {

// A handler's own stack. The deepest path (a timer's handler opening a box
// through the layer) needs a few kilobytes; what Asyncify saves of it when
// the handler waits is smaller still.
constexpr std::size_t kFiberStack = 16 * 1024;
constexpr std::size_t kAsyncifyStack = 8 * 1024;
constexpr std::size_t kMainAsyncifyStack = 16 * 1024;

// ---- a small JSON writer for the page's descriptions -----------------------

void quote(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char ch : s) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += char(ch);
            }
        }
    }
    out += '"';
}

// Whole numbers as they are, others to a few decimals: pixels of 15 twips
// and point sizes need no more.
std::string number(double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(4) << v;
    std::string s = out.str();
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

class Json {
public:
    Json& key(std::string_view k) {
        comma();
        quote(s_, k);
        s_ += ':';
        fresh_ = true;
        return *this;
    }
    Json& str(std::string_view k, std::string_view v) {
        key(k);
        quote(s_, v);
        fresh_ = false;
        return *this;
    }
    Json& num(std::string_view k, double v) {
        key(k);
        s_ += number(v);
        fresh_ = false;
        return *this;
    }
    Json& boolean(std::string_view k, bool v) {
        key(k);
        s_ += v ? "true" : "false";
        fresh_ = false;
        return *this;
    }
    Json& open(char c) {
        comma();
        s_ += c;
        fresh_ = true;
        return *this;
    }
    Json& close(char c) {
        s_ += c;
        fresh_ = false;
        return *this;
    }
    const std::string& text() const { return s_; }

private:
    void comma() {
        if (!fresh_) s_ += ',';
        fresh_ = false;
    }
    std::string s_;
    bool fresh_ = true;
};

// Colours as CSS, system colours from the classic palette.
std::string css(const Color& c) {
    Color rgb = c;
    switch (c.sys) {
    case Color::Sys::ButtonFace: rgb = Color::Rgb(192, 192, 192); break;
    case Color::Sys::ButtonText: rgb = Color::Rgb(0, 0, 0); break;
    case Color::Sys::Window: rgb = Color::Rgb(255, 255, 255); break;
    case Color::Sys::WindowText: rgb = Color::Rgb(0, 0, 0); break;
    case Color::Sys::None: break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb.red(), rgb.green(), rgb.blue());
    return buf;
}

// Places and sizes in whole pixels, as the desktop host rounds them, so that
// every edge is sharp; line ends keep their fraction.
double px(float twips) { return double(std::lround(twips / kTwipsPerPixel)); }
double exact(float twips) { return double(twips) / kTwipsPerPixel; }

void font(Json& j, const FontSpec& f) {
    j.key("font").open('{').str("name", f.name).num("size", f.size).boolean("bold", f.bold).close('}');
}

// What the program's pictures show, for those who cannot see them: their
// own words, not their file names.
std::string pictureName(const std::string& file) {
    if (file == "splash.jpg") return "ZORNEX Version 2.8e GOLD Edition, 2001 by Vortel";
    if (file == "logo.bmp") return "Vortel Software";
    if (file == "computer.svg") return "Компьютер";
    return {};
}

// A control's place on its screen, in twips, through its frames.
std::pair<float, float> placeOf(const Control& c) {
    float x = c.Left(), y = c.Top();
    for (const Control* f = c.container(); f; f = f->container()) {
        x += f->Left();
        y += f->Top();
    }
    return {x, y};
}

// A bar or a text box is named by the label that says what it holds: the
// nearest one above it whose span meets its own, or else the nearest to its
// left on its line; the screen's caption where there is none.
std::string labelFor(const Form& form, const Control& bar) {
    const auto [bx, by] = placeOf(bar);
    const Control* best = nullptr;
    float bestDistance = 0;
    for (const auto& cp : form.controls()) {
        const Control& l = *cp;
        if (l.kind() != Kind::Label || l.Caption().empty()) continue;
        const auto [lx, ly] = placeOf(l);
        float distance;
        if (ly + l.Height() <= by + 1 && lx < bx + bar.Width() && bx < lx + l.Width()) {
            distance = by - (ly + l.Height());
        } else if (lx + l.Width() <= bx + 1 && ly < by + bar.Height() && by < ly + l.Height()) {
            distance = bx - (lx + l.Width());
        } else {
            continue;
        }
        if (!best || distance < bestDistance) {
            best = &l;
            bestDistance = distance;
        }
    }
    return best ? best->Caption() : form.design().caption;
}

// The order a screen reader meets the controls in: those that take the
// focus in their tab order, then the others as a page is read, line by line
// from the top, each line from the left.
std::map<const Control*, int> readingOrder(const Form& form) {
    std::map<const Control*, int> order;
    int n = 0;
    for (const Control* c : form.tabOrder()) order.emplace(c, n++);
    std::vector<const Control*> rest;
    for (const auto& cp : form.controls())
        if (!order.count(cp.get())) rest.push_back(cp.get());
    std::stable_sort(rest.begin(), rest.end(), [](const Control* a, const Control* b) {
        const auto [ax, ay] = placeOf(*a);
        const auto [bx, by] = placeOf(*b);
        // A line is a pixel row: twips that round to one pixel are one line.
        const long ra = std::lround(ay / kTwipsPerPixel), rb = std::lround(by / kTwipsPerPixel);
        return ra != rb ? ra < rb : ax < bx;
    });
    for (const Control* c : rest) order.emplace(c, n++);
    return order;
}

}  // namespace

std::string designsJson(const std::vector<Form*>& forms) {
    // Twips in the tables are whole numbers.
    const auto twips = [](float v) { return double(std::lround(v)); };
    Json j;
    j.open('[');
    for (const Form* form : forms) {
        const FormDesign& d = form->design();
        j.open('{')
            .str("name", d.name)
            .str("caption", d.caption)
            .num("border", int(d.border))
            .boolean("controlBox", d.controlBox)
            .num("clientWidth", twips(d.clientWidth))
            .num("clientHeight", twips(d.clientHeight))
            .boolean("manual", d.startPosition == StartPosition::Manual)
            .num("left", twips(d.left))
            .num("top", twips(d.top));
        j.key("controls").open('[');
        for (const ControlDesign& c : d.controls) {
            j.open('{')
                .str("name", c.name)
                .num("index", c.index)
                .str("kind", toString(c.kind))
                .str("container", c.container)
                .num("left", twips(c.left))
                .num("top", twips(c.top))
                .num("width", twips(c.width))
                .num("height", twips(c.height))
                .boolean("visible", c.visible)
                .str("caption", c.caption)
                .close('}');
        }
        j.close(']').close('}');
    }
    j.close(']');
    return j.text();
}

// ---- the page's side, in page.js ---------------------------------------------

// clang-format off
EM_JS(void, zpCreateForm, (const char* json), { ZPage.createForm(JSON.parse(UTF8ToString(json))); });
EM_JS(void, zpShowForm, (int id), { ZPage.showForm(id); });
EM_JS(void, zpDestroyForm, (int id), { ZPage.destroyForm(id); });
EM_JS(void, zpSetText, (int id, const char* prop, const char* value), { ZPage.setProp(id, UTF8ToString(prop), UTF8ToString(value)); });
EM_JS(void, zpSetNumber, (int id, const char* prop, double value), { ZPage.setProp(id, UTF8ToString(prop), value); });
EM_JS(void, zpSetFocus, (int formId, int id), { ZPage.setFocus(formId, id); });
EM_JS(void, zpStartTimer, (int id, int interval), { ZPage.startTimer(id, interval); });
EM_JS(void, zpStopTimer, (int id), { ZPage.stopTimer(id); });
EM_JS(void, zpShowBox, (int id, int owner, const char* text, int style, const char* title), {
    ZPage.showBox(id, owner, UTF8ToString(text), style, UTF8ToString(title)); });
EM_JS(void, zpHideBox, (int id), { ZPage.hideBox(id); });
EM_JS(void, zpBeep, (), { ZPage.beep(); });
EM_JS(void, zpQuit, (), { ZPage.quit(); });
// clang-format on

// ---- fibers ------------------------------------------------------------------

struct WebHost::Fiber {
    WebHost* host = nullptr;
    std::function<void()> work;
    emscripten_fiber_t context{};
    std::vector<char> stack, asyncStack;
    MessageBox* box = nullptr;  // the box it waits in, if any
    bool done = false;
};

WebHost::WebHost() : mainAsyncStack_(kMainAsyncifyStack) {}

WebHost::~WebHost() = default;

void WebHost::fiberMain(void* arg) {
    auto* f = static_cast<Fiber*>(arg);
    f->work();
    f->done = true;
    // A fiber's entry must not return: back to the page for good; the page's
    // side frees this stack.
    emscripten_fiber_swap(&f->context, &f->host->main_);
}

void WebHost::enter(std::function<void()> work) {
    if (ended_ || !runtime_) return;
    auto f = std::make_unique<Fiber>();
    f->host = this;
    f->work = std::move(work);
    f->stack.resize(kFiberStack);
    f->asyncStack.resize(kAsyncifyStack);
    emscripten_fiber_init(&f->context, &WebHost::fiberMain, f.get(), f->stack.data(), f->stack.size(),
                          f->asyncStack.data(), f->asyncStack.size());
    Fiber& fiber = *f;
    fibers_.push_back(std::move(f));
    resume(fiber);
    settle();
}

void WebHost::resume(Fiber& fiber) {
    // Always from the page's own context: it is saved afresh for each switch.
    emscripten_fiber_init_from_current_context(&main_, mainAsyncStack_.data(), mainAsyncStack_.size());
    current_ = &fiber;
    emscripten_fiber_swap(&main_, &fiber.context);
    current_ = nullptr;
    if (fiber.done) {
        fibers_.erase(std::find_if(fibers_.begin(), fibers_.end(), [&](const auto& p) { return p.get() == &fiber; }));
    }
}

void WebHost::settle() {
    // A dismissed box's handler goes on only once every box opened after it
    // has returned: the waiting handlers are one stack.
    while (!waiting_.empty() && waiting_.back()->box->dismissed) {
        Fiber* f = waiting_.back();
        waiting_.pop_back();
        f->box = nullptr;
        resume(*f);
    }
}

// ---- entries from the page -------------------------------------------------

void WebHost::start(std::function<void()> startup) { enter(std::move(startup)); }

void WebHost::mouseMove(int formId, float x, float y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    Control* c = hitTest(*f, x * kTwipsPerPixel, y * kTwipsPerPixel);
    enter([this, f, c] { runtime_->mouseMove(*f, c); });
}

void WebHost::mouseDown(int formId, float x, float y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    Control* c = hitTest(*f, x * kTwipsPerPixel, y * kTwipsPerPixel);
    pressed_[formId] = c;
    // A press moves the focus to a control that takes it, as on the desktop,
    // unless a box holds the screen.
    if (c && c->canFocus() && runtime_->openBoxes().empty()) setFocus(*f, c);
}

void WebHost::mouseUp(int formId, float x, float y) {
    Form* f = form(formId);
    auto it = pressed_.find(formId);
    if (!f || !f->loaded() || it == pressed_.end()) return;
    Control* down = it->second;
    pressed_.erase(it);
    Control* c = hitTest(*f, x * kTwipsPerPixel, y * kTwipsPerPixel);
    if (c != down) return;  // a click is a press and a release on the same control
    enter([this, f, c] { runtime_->click(*f, c); });
}

void WebHost::key(int formId, const char* name, bool shift) {
    Form* f = form(formId);
    if (!f || !f->loaded() || !runtime_->openBoxes().empty()) return;
    const std::string k = name;
    Control* focused = focusOf(*f);
    if (k == "Tab") {
        if (Control* next = f->nextFocus(focused, shift)) setFocus(*f, next);
    } else if (k == " " || k == "Enter") {
        if (focused) enter([this, focused] { runtime_->pressFocused(*focused); });
    } else if (k == "ArrowUp" || k == "ArrowLeft" || k == "ArrowDown" || k == "ArrowRight") {
        if (!focused || focused->kind() != Kind::OptionButton) return;
        const int step = (k == "ArrowDown" || k == "ArrowRight") ? 1 : -1;
        enter([this, f, focused, step] {
            Control* now = runtime_->arrowKey(*focused, step);
            if (now && f->loaded()) setFocus(*f, now);
        });
    }
}

void WebHost::tick(int timerId) {
    Control* c = control(timerId);
    if (!c) return;
    enter([this, c] { runtime_->tick(*c); });
}

void WebHost::dismiss(int boxId) {
    for (Fiber* f : waiting_) {
        if (f->box && f->box->id == boxId && !f->box->dismissed) {
            f->box->dismissed = true;
            zpHideBox(boxId);
            break;
        }
    }
    settle();
}

void WebHost::closeRequested(int formId) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f] { runtime_->closeRequested(*f); });
}

void WebHost::textEdited(int controlId, const char* text) {
    Control* c = control(controlId);
    if (c && c->form().loaded() && !c->design().locked) c->setText(text);
}

// ---- ids ---------------------------------------------------------------------

Form* WebHost::form(int id) const {
    return id > 0 && std::size_t(id) < formById_.size() ? formById_[std::size_t(id)] : nullptr;
}

Control* WebHost::control(int id) const {
    return id > 0 && std::size_t(id) < controlById_.size() ? controlById_[std::size_t(id)] : nullptr;
}

int WebHost::idOf(const Form& f) const {
    auto it = formIds_.find(&f);
    return it == formIds_.end() ? 0 : it->second;
}

int WebHost::idOf(const Control& c) const {
    auto it = controlIds_.find(&c);
    return it == controlIds_.end() ? 0 : it->second;
}

void WebHost::setFocus(Form& f, Control* c) {
    focus_[&f] = c;
    zpSetFocus(idOf(f), c ? idOf(*c) : 0);
}

Control* WebHost::focusOf(const Form& f) const {
    auto it = focus_.find(&f);
    return it == focus_.end() ? nullptr : it->second;
}

// ---- Host --------------------------------------------------------------------

void WebHost::createView(Form& form) {
    if (formById_.empty()) formById_.push_back(nullptr);
    if (controlById_.empty()) controlById_.push_back(nullptr);
    if (!formIds_.count(&form)) {
        formIds_[&form] = int(formById_.size());
        formById_.push_back(&form);
        for (const auto& c : form.controls()) {
            controlIds_[c.get()] = int(controlById_.size());
            controlById_.push_back(c.get());
        }
    }
    const FormDesign& d = form.design();
    Json j;
    j.open('{')
        .num("id", idOf(form))
        .str("name", d.name)
        .str("caption", d.caption)
        .num("border", int(d.border))
        .boolean("controlBox", d.controlBox)
        .num("width", px(d.clientWidth))
        .num("height", px(d.clientHeight))
        .boolean("manual", d.startPosition == StartPosition::Manual)
        .num("left", px(d.left))
        .num("top", px(d.top))
        .str("picture", d.picture)
        .str("pictureName", pictureName(d.picture));
    font(j, d.font);
    const auto reading = readingOrder(form);
    j.key("controls").open('[');
    for (const auto& cp : form.controls()) {
        const Control& c = *cp;
        const ControlDesign& cd = c.design();
        j.open('{')
            .num("id", idOf(c))
            .str("key", c.key())
            .str("kind", toString(c.kind()))
            .num("container", c.container() ? idOf(*c.container()) : 0)
            .num("left", px(c.Left()))
            .num("top", px(c.Top()))
            .num("width", px(c.Width()))
            .num("height", px(c.Height()))
            .str("caption", c.Caption())
            .str("fore", css(c.ForeColor()))
            .str("back", css(c.BackColor()))
            .str("fill", css(c.FillColor()))
            .str("line", css(c.BorderColor()));
        font(j, cd.font.empty() ? d.font : cd.font);
        j.num("align", int(cd.align))
            .boolean("border", cd.border == Border::FixedSingle)
            .boolean("transparent", cd.backStyle == BackStyle::Transparent)
            .boolean("visible", c.Visible())
            .boolean("enabled", c.Enabled())
            .boolean("locked", cd.locked)
            .boolean("multiLine", cd.multiLine)
            .num("scrollBars", int(cd.scrollBars))
            .num("maxLength", cd.maxLength)
            .boolean("selected", c.Selected())
            .boolean("circle", cd.shape == ShapeKind::Circle)
            .boolean("solid", cd.fillStyle == FillStyle::Solid)
            .num("borderWidth", cd.borderWidth)
            .num("x1", exact(cd.x1))
            .num("y1", exact(cd.y1))
            .num("x2", exact(cd.x2))
            .num("y2", exact(cd.y2))
            .str("picture", cd.picture)
            .boolean("stretch", cd.stretch)
            .num("min", c.Min())
            .num("max", c.Max())
            .num("value", c.Value())
            .num("reading", reading.at(&c));
        if (c.kind() == Kind::Image || c.kind() == Kind::PictureBox) j.str("access", pictureName(cd.picture));
        if (c.kind() == Kind::ProgressBar || c.kind() == Kind::TextBox) j.str("access", labelFor(form, c));
        j.close('}');
    }
    j.close(']').close('}');
    zpCreateForm(j.text().c_str());
}

void WebHost::showView(Form& form) {
    zpShowForm(idOf(form));
    setFocus(form, form.firstFocus());
}

void WebHost::destroyView(Form& form) {
    focus_.erase(&form);
    pressed_.erase(idOf(form));
    zpDestroyForm(idOf(form));
}

void WebHost::controlChanged(Control& c, Prop prop) {
    const int id = idOf(c);
    switch (prop) {
    case Prop::Caption: zpSetText(id, "caption", c.Caption().c_str()); break;
    case Prop::Left: zpSetNumber(id, "left", px(c.Left())); break;
    case Prop::Top: zpSetNumber(id, "top", px(c.Top())); break;
    case Prop::Visible: zpSetNumber(id, "visible", c.Visible() ? 1 : 0); break;
    case Prop::Enabled: zpSetNumber(id, "enabled", c.Enabled() ? 1 : 0); break;
    case Prop::ForeColor: zpSetText(id, "fore", css(c.ForeColor()).c_str()); break;
    case Prop::Selected: zpSetNumber(id, "selected", c.Selected() ? 1 : 0); break;
    case Prop::Value: zpSetNumber(id, "value", c.Value()); break;
    }
}

void WebHost::startTimer(Control& timer) { zpStartTimer(idOf(timer), timer.Interval()); }

void WebHost::stopTimer(Control& timer) { zpStopTimer(idOf(timer)); }

void WebHost::runMessageBox(MessageBox& box) {
    zpShowBox(box.id, box.owner ? idOf(*box.owner) : 0, box.text.c_str(), box.style, box.title.c_str());
    Fiber* me = current_;
    if (!me) return;  // never: every handler runs on a fiber
    me->box = &box;
    waiting_.push_back(me);
    // Back to the page; the handler goes on from here once its box is
    // dismissed and every box above it has returned.
    emscripten_fiber_swap(&me->context, &main_);
    current_ = me;
}

void WebHost::closeMessageBox(MessageBox& box) {
    box.dismissed = true;
    zpHideBox(box.id);
}

void WebHost::beep() { zpBeep(); }

void WebHost::quit() {
    ended_ = true;
    zpQuit();
}

}  // namespace rt::web
