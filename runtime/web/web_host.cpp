#include "runtime/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/box_layout.h"
#include "runtime/font_plan.h"
#include "runtime/host_room.h"
#include "runtime/text_layout.h"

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
    // A string as an element of an array.
    Json& item(std::string_view v) {
        comma();
        quote(s_, v);
        return *this;
    }
    // A value written elsewhere (JSON itself).
    Json& raw(std::string_view k, std::string_view json) {
        key(k);
        s_ += json;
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
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgbOf(c) & 0xFFFFFFu));
    return buf;
}

// Places and sizes in whole pixels, as every host rounds them, so that
// every edge is sharp; line ends keep their fraction.
double px(float twips) { return double(twipsToPixels(twips)); }
double exact(float twips) { return double(twips) / kTwipsPerPixel; }

// The page's window around a client area: a 3-pixel border, and a title bar
// of 18 pixels and a pixel's gap above it.
FrameMargins frameOf(const FormDesign& d) {
    if (d.border == FormBorder::None) return {};
    return {3, 3 + 19, 3, 3};
}

// The layer's keys by the page's names for them (KeyboardEvent.key).
Key keyOf(std::string_view name) {
    static const std::pair<std::string_view, Key> names[] = {
        {"Tab", Key::Tab},          {"Enter", Key::Enter}, {" ", Key::Space},        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},  {"ArrowDown", Key::Down},
    };
    for (const auto& [n, k] : names)
        if (n == name) return k;
    return Key::Other;
}

double now() { return emscripten_get_now(); }  // ms, the page's monotonic clock
TickSchedule::Time nowTime() { return std::chrono::nanoseconds(std::llround(now() * 1e6)); }

// The page's faces: the bitmap strikes as outline fonts of square pixels
// (crisp at any device scale, so a strike is always drawn as itself) and
// Tahoma.
const FaceSet& pageFaces() {
    static const FaceSet faces{[](int pixels, bool) { return pixels == 11 || pixels == 13 || pixels == 16; },
                               [] { return true; }, true};
    return faces;
}

FontPlan planOf(const FontSpec& f) { return planFont(f, pageFaces()); }

void plan(Json& j, const FontPlan& p) {
    j.open('{')
        .str("face", toString(p.face))
        .str("family", p.family)
        .num("size", p.pixelSize)
        .boolean("boldFace", p.boldFace)
        .boolean("embolden", p.embolden)
        .num("spacing", p.letterSpacing)
        .close('}');
}

void font(Json& j, const FontSpec& f) { plan(j.key("font"), planOf(f)); }

std::string planJson(const FontSpec& f) {
    Json j;
    plan(j, planOf(f));
    return j.text();
}

// Lines of a text as a JSON array of strings.
std::string linesText(std::string_view text, const std::vector<LineSpan>& spans) {
    Json j;
    j.open('[');
    for (const LineSpan& l : spans) j.item(text.substr(l.start, l.length));
    j.close(']');
    return j.text();
}

// The classic message font, and its bold in the title bar.
const FontSpec kBoxFont{"MS Sans Serif", 8.25f, false};
const FontSpec kTitleFont{"MS Sans Serif", 8.25f, true};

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
EM_JS(void, zpShowForm, (int id, int x, int y), { ZPage.showForm(id, x, y); });
EM_JS(int, zpPageWidth, (), { return ZPage.pageSize().width; });
EM_JS(int, zpPageHeight, (), { return ZPage.pageSize().height; });
EM_JS(void, zpDestroyForm, (int id), { ZPage.destroyForm(id); });
EM_JS(void, zpSetText, (int id, const char* prop, const char* value), { ZPage.setProp(id, UTF8ToString(prop), UTF8ToString(value)); });
EM_JS(void, zpSetNumber, (int id, const char* prop, double value), { ZPage.setProp(id, UTF8ToString(prop), value); });
EM_JS(void, zpSetFocus, (int formId, int id), { ZPage.setFocus(formId, id); });
EM_JS(void, zpArm, (int id, int delay), { ZPage.arm(id, delay); });
EM_JS(void, zpDisarm, (int id), { ZPage.disarm(id); });
EM_JS(void, zpShowBox, (int id, int owner, const char* json), { ZPage.showBox(id, owner, JSON.parse(UTF8ToString(json))); });
EM_JS(double, zpTextWidth, (const char* plan, const char* text, int length), {
    return ZPage.textWidth(JSON.parse(UTF8ToString(plan)), UTF8ToString(text, length)); });
EM_JS(int, zpLineHeight, (const char* plan), { return ZPage.lineHeight(JSON.parse(UTF8ToString(plan))); });
EM_JS(void, zpHideBox, (int id), { ZPage.hideBox(id); });
EM_JS(void, zpBeep, (int spacing), { ZPage.beep(spacing); });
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

void WebHost::pointerMoved(int formId, double x, double y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f, x, y] { runtime_->pointerMoved(*f, pixelToTwips(x), pixelToTwips(y)); });
}

void WebHost::pointerPressed(int formId, double x, double y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f, x, y] { runtime_->pointerPressed(*f, pixelToTwips(x), pixelToTwips(y)); });
}

void WebHost::pointerReleased(int formId, double x, double y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f, x, y] { runtime_->pointerReleased(*f, pixelToTwips(x), pixelToTwips(y)); });
}

void WebHost::key(int formId, const char* name, bool down, bool shift, bool repeat) {
    keyTaken_ = false;
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    const Key k = keyOf(name);
    // The answer is written when the layer returns; a key whose handler
    // still waits in a box has meant something, so it counts as taken.
    auto taken = std::make_shared<int>(-1);
    enter([this, f, k, down, shift, repeat, taken] {
        *taken = down ? runtime_->keyDown(*f, k, Modifiers{shift}, repeat) : runtime_->keyUp(*f, k, Modifiers{shift});
    });
    keyTaken_ = *taken != 0;
}

void WebHost::delayOver(int timerId) {
    auto it = schedules_.find(timerId);
    Control* c = control(timerId);
    if (it == schedules_.end() || !c) return;
    // The next delay is armed before the tick runs, so that a tick whose
    // handler waits in a box does not hold its timer back.
    it->second.advance(nowTime());
    arm(timerId);
    enter([this, c] { runtime_->tick(*c); });
}

void WebHost::arm(int timerId) {
    auto it = schedules_.find(timerId);
    if (it != schedules_.end()) zpArm(timerId, it->second.delayMs(nowTime()));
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
            .str("caption", c.Caption());
        if (const std::string lines = linesOf(c, c.Caption()); !lines.empty()) j.raw("lines", lines);
        j.str("fore", css(c.ForeColor()))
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
    const FormDesign& d = form.design();
    const int w = twipsToPixels(d.clientWidth), h = twipsToPixels(d.clientHeight);
    PixelPoint at{twipsToPixels(d.left), twipsToPixels(d.top)};
    if (d.startPosition != StartPosition::Manual)
        at = centredClientPlace(w, h, frameOf(d), PixelRect{0, 0, zpPageWidth(), zpPageHeight()});
    zpShowForm(idOf(form), at.x, at.y);
    zpSetFocus(idOf(form), form.focused() ? idOf(*form.focused()) : 0);
}

void WebHost::destroyView(Form& form) { zpDestroyForm(idOf(form)); }

void WebHost::focusChanged(Form& form, Control* focused) { zpSetFocus(idOf(form), focused ? idOf(*focused) : 0); }

float WebHost::textWidth(const FontSpec& font, std::string_view text) {
    const std::string p = planJson(font);
    return float(zpTextWidth(p.c_str(), text.data(), int(text.size())));
}

std::string WebHost::linesOf(const Control& c, const std::string& caption) const {
    // The room the page gives a caption: a label's inside its border, a
    // push button's inside its edges, an option button's beside its mark.
    const int width = twipsToPixels(c.Width());
    int room;
    switch (c.kind()) {
    case Kind::Label: room = width - (c.design().border == Border::FixedSingle ? 4 : 0); break;
    case Kind::PushButton: room = width - 4; break;
    case Kind::OptionButton: room = width - 17; break;
    default: return {};
    }
    return linesText(caption, runtime_->captionLines(c, caption, float(room)));
}

void WebHost::showPressed(Control& button, bool down) { zpSetNumber(idOf(button), "pressed", down ? 1 : 0); }

void WebHost::controlChanged(Control& c, Prop prop) {
    const int id = idOf(c);
    switch (prop) {
    case Prop::Caption:
        zpSetText(id, "caption", c.Caption().c_str());
        if (const std::string lines = linesOf(c, c.Caption()); !lines.empty()) zpSetText(id, "lines", lines.c_str());
        break;
    case Prop::Left: zpSetNumber(id, "left", px(c.Left())); break;
    case Prop::Top: zpSetNumber(id, "top", px(c.Top())); break;
    case Prop::Visible: zpSetNumber(id, "visible", c.Visible() ? 1 : 0); break;
    case Prop::Enabled: zpSetNumber(id, "enabled", c.Enabled() ? 1 : 0); break;
    case Prop::ForeColor: zpSetText(id, "fore", css(c.ForeColor()).c_str()); break;
    case Prop::Selected: zpSetNumber(id, "selected", c.Selected() ? 1 : 0); break;
    case Prop::Value: zpSetNumber(id, "value", c.Value()); break;
    }
}

void WebHost::startTimer(Control& timer) {
    const int id = idOf(timer);
    schedules_[id].start(nowTime(), std::chrono::milliseconds(timer.Interval()));
    arm(id);
}

void WebHost::stopTimer(Control& timer) {
    const int id = idOf(timer);
    schedules_.erase(id);
    zpDisarm(id);
}

void WebHost::runMessageBox(MessageBox& box) {
    // Laid out by the layer's rule, in the classic message font.
    const std::string font = planJson(kBoxFont);
    const auto measure = [&](std::string_view piece) { return textWidth(kBoxFont, piece); };
    const BoxLayout b = layoutMessageBox(box.text, boxIconOf(box.style), measure, zpLineHeight(font.c_str()),
                                         int(std::ceil(textWidth(kTitleFont, box.title) - 0.01f)), zpPageWidth());
    const auto rect = [](Json& j, std::string_view k, const PixelRect& r) {
        j.key(k).open('{').num("x", r.x).num("y", r.y).num("width", r.width).num("height", r.height).close('}');
    };
    Json out;
    out.open('{').str("title", box.title).num("style", box.style).num("width", b.width).num("height", b.height);
    rect(out, "icon", b.icon);
    rect(out, "text", b.text);
    rect(out, "button", b.button);
    out.raw("font", font).raw("lines", linesText(box.text, b.lines)).close('}');
    zpShowBox(box.id, box.owner ? idOf(*box.owner) : 0, out.text().c_str());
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

void WebHost::beep() { zpBeep(BeepQueue::kSpacingMs); }

void WebHost::quit() {
    ended_ = true;
    zpQuit();
}

}  // namespace rt::web
