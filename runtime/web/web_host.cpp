/*
 * Joins the layer to the page in both directions. Calls from the page carry ids, which form() and
 * control() turn back into pointers; most then go through enter(), which runs the layer on a fiber
 * so that a handler can wait in a message box while the page goes on. Calls from the layer become
 * EM_JS calls with ids, numbers and JSON text. formById_, controlById_ and their reverse maps are
 * filled by createView(), so a form needs its view before its other calls mean anything. area_,
 * places_ and boxes_ hold what is needed to place windows again when the page's room changes.
 */
#include "runtime/web/web_host.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/access.h"
#include "runtime/beep_queue.h"
#include "runtime/box_icon.h"
#include "runtime/box_layout.h"
#include "runtime/font_plan.h"
#include "runtime/look.h"
#include "runtime/palette.h"
#include "runtime/text_layout.h"
#include "runtime/units.h"
#include "runtime/web/json.h"
#include "runtime/web/page_json.h"
#include "runtime/web/page_look.h"
#include "runtime/window_place.h"

namespace rt::web {

namespace {

// The layer's keys by the page's names for them (KeyboardEvent.key).
Key keyOf(std::string_view name) {
    static const std::pair<std::string_view, Key> names[] = {
        {"Tab", Key::Tab},          {"Enter", Key::Enter}, {" ", Key::Space},        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},  {"ArrowDown", Key::Down}, {"Escape", Key::Escape},
    };
    // A name missing from the table still reaches the layer, as Key::Other, and is not dropped
    // here.
    for (const auto& [n, k] : names)
        if (n == name) return k;
    return Key::Other;
}

// The page's kinds of pointer (Pointer Events' pointerType, page/screens.js).
Pointer pointerOf(int kind) { return kind == 2 ? Pointer::Touch : kind == 1 ? Pointer::Pen : Pointer::Mouse; }

double now() { return emscripten_get_now(); }  // ms, the page's monotonic clock
// Milliseconds become whole nanoseconds, so fractions survive: 1.5 ms is 1500000 ns.
TickSchedule::Time nowTime() { return std::chrono::nanoseconds(std::llround(now() * 1e6)); }

using page::blocksJson;
using page::css;
using page::exact;
using page::font;
using page::placedText;
using page::planJson;
using page::px;
using page::runsPaths;

}  // namespace

// ---- the page's side, in page.js ---------------------------------------------

// clang-format off
EM_JS(void, zpCreateForm, (const char* json), { ZPage.createForm(JSON.parse(UTF8ToString(json))); });
EM_JS(void, zpShowForm, (int id, int x, int y), { ZPage.showForm(id, x, y); });
EM_JS(int, zpPageWidth, (), { return ZPage.pageSize().width; });
EM_JS(int, zpPageHeight, (), { return ZPage.pageSize().height; });
EM_JS(void, zpFit, (int id), { ZPage.fit(id); });
EM_JS(void, zpPlaceForm, (int id, int x, int y), { ZPage.placeForm(id, x, y); });
EM_JS(void, zpPlaceBox, (int id, int x, int y), { ZPage.placeBox(id, x, y); });
EM_JS(void, zpDestroyForm, (int id), { ZPage.destroyForm(id); });
// UTF8ToString makes a JavaScript string during the call, so the caller's buffer need not outlive
// it. That lets controlChanged() pass c_str() of a temporary.
EM_JS(void, zpSetText, (int id, const char* prop, const char* value), { ZPage.setProp(id, UTF8ToString(prop), UTF8ToString(value)); });
EM_JS(void, zpSetNumber, (int id, const char* prop, double value), { ZPage.setProp(id, UTF8ToString(prop), value); });
EM_JS(void, zpSetFocus, (int formId, int id), { ZPage.setFocus(formId, id); });
EM_JS(void, zpArm, (int id, int delay), { ZPage.arm(id, delay); });
EM_JS(void, zpDisarm, (int id), { ZPage.disarm(id); });
EM_JS(void, zpShowBox, (int id, int owner, const char* json), { ZPage.showBox(id, owner, JSON.parse(UTF8ToString(json))); });
// The length is in bytes and goes along because the text may be a piece of a longer string, with
// no null at its end.
EM_JS(double, zpTextWidth, (const char* plan, const char* text, int length), {
    return ZPage.textWidth(JSON.parse(UTF8ToString(plan)), UTF8ToString(text, length)); });
EM_JS(int, zpLineHeight, (const char* plan), { return ZPage.lineHeight(JSON.parse(UTF8ToString(plan))); });
EM_JS(void, zpHideBox, (int id), { ZPage.hideBox(id); });
EM_JS(void, zpBeep, (int spacing), { ZPage.beep(spacing); });
EM_JS(void, zpQuit, (), { ZPage.quit(); });
// clang-format on

// ---- entries from the page -------------------------------------------------

WebHost::WebHost() = default;

WebHost::~WebHost() = default;

// Every call into the layer, each on a fiber of its own; none after the end.
void WebHost::enter(std::function<void()> work) {
    // Before attach() there is no runtime to call, and after quit() the page may still send
    // events; both are dropped without an error.
    if (ended_ || !runtime_) return;
    fibers_.run(std::move(work));
}

void WebHost::start(std::function<void()> startup) { enter(std::move(startup)); }

void WebHost::pointerMoved(int formId, double x, double y, int kind) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    const Pointer p = pointerOf(kind);
    // The work captures by value: a handler waiting in a box keeps its fiber alive after this
    // method has returned, when references to the arguments would dangle.
    enter([this, f, x, y, p] { runtime_->pointerMoved(*f, pixelToTwips(x), pixelToTwips(y), p); });
}

void WebHost::pointerPressed(int formId, double x, double y, int kind) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    const Pointer p = pointerOf(kind);
    enter([this, f, x, y, p] { runtime_->pointerPressed(*f, pixelToTwips(x), pixelToTwips(y), p); });
}

void WebHost::pointerReleased(int formId, double x, double y) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f, x, y] { runtime_->pointerReleased(*f, pixelToTwips(x), pixelToTwips(y)); });
}

void WebHost::key(int formId, const char* name, bool down, Modifiers mods, bool repeat) {
    // Cleared first, so that a key for an unknown or unloaded form does not keep the answer of the
    // key before it.
    keyTaken_ = false;
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    const Key k = keyOf(name);
    // The answer is written when the layer returns; a key whose handler
    // still waits in a box has meant something, so it counts as taken.
    auto taken = std::make_shared<int>(-1);
    // The shared int is owned by the work as well: a handler that waited in a box writes its
    // answer long after key() has returned, when a plain local would be gone.
    enter([this, f, k, down, mods, repeat, taken] {
        *taken = down ? runtime_->keyDown(*f, k, mods, repeat) : runtime_->keyUp(*f, k, mods);
    });
    // 0 means the layer had no use for the key. A handler still waiting leaves -1, which is not 0,
    // so the key is taken; an answer written later no longer changes keyTaken_.
    keyTaken_ = *taken != 0;
}

void WebHost::delayOver(int timerId) {
    auto it = schedules_.find(timerId);
    Control* c = control(timerId);
    // A delay can run out on the page just as its timer is stopped. stopTimer() has erased the
    // schedule by then, so the late call neither ticks nor arms again.
    if (it == schedules_.end() || !c) return;
    // The next delay is armed before the tick runs, so that a tick whose
    // handler waits in a box does not hold its timer back.
    it->second.advance(nowTime());
    arm(timerId);
    enter([this, c] { runtime_->tick(*c); });
}

void WebHost::arm(int timerId) {
    auto it = schedules_.find(timerId);
    // The delay is worked out anew from the clock at each arming, so the schedule decides how long
    // is left, not the page.
    if (it != schedules_.end()) zpArm(timerId, it->second.delayMs(nowTime()));
}

void WebHost::dismiss(int boxId) {
    // The box leaves boxes_ first, so placeShown() cannot move it any more. It is hidden before
    // settle(), so that handlers going on from there do not find it still on the page. A second
    // call for the same id erases nothing.
    boxes_.erase(boxId);
    if (fibers_.dismiss(boxId)) zpHideBox(boxId);
    fibers_.settle();
}

void WebHost::closeRequested(int formId) {
    Form* f = form(formId);
    if (!f || !f->loaded()) return;
    enter([this, f] { runtime_->closeRequested(*f); });
}

void WebHost::textEdited(int controlId, const char* text) {
    Control* c = control(controlId);
    // The edit goes straight to the control and not through enter(). A locked box refuses it here,
    // whatever the page sends.
    if (c && c->form().loaded() && !c->design().locked) c->setText(text);
}

// ---- ids ---------------------------------------------------------------------

Form* WebHost::form(int id) const {
    // Ids come from the page, so they are checked against the table. Testing for above 0 first
    // keeps a negative id from becoming a huge index in the cast, and slot 0 stands for none.
    return id > 0 && std::size_t(id) < formById_.size() ? formById_[std::size_t(id)] : nullptr;
}

Control* WebHost::control(int id) const {
    return id > 0 && std::size_t(id) < controlById_.size() ? controlById_[std::size_t(id)] : nullptr;
}

int WebHost::idOf(const Form& f) const {
    auto it = formIds_.find(&f);
    // 0 for a form that has had no view yet, the same value the page gets for "none".
    return it == formIds_.end() ? 0 : it->second;
}

int WebHost::idOf(const Control& c) const {
    auto it = controlIds_.find(&c);
    return it == controlIds_.end() ? 0 : it->second;
}

// ---- Host --------------------------------------------------------------------

void WebHost::createView(Form& form) {
    // The null in slot 0 makes the first real id 1, which leaves 0 free to mean no form, no
    // container or no focus.
    if (formById_.empty()) formById_.push_back(nullptr);
    if (controlById_.empty()) controlById_.push_back(nullptr);
    // Ids are given once per form. destroyView() takes none away, so a form shown again keeps its
    // ids and those of its controls, and the tables do not grow.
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
        .str("pictureName", d.pictureText);
    const FrameMargins frame = pageFrame(d);
    j.num("frameLeft", frame.left).num("frameTop", frame.top);
    font(j, d.font);
    // Must hold an entry for every control of the form: reading.at() below throws for one that is
    // absent.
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
        // The key is left out when there are no lines, because raw() with an empty string would
        // write a key without a value and JSON.parse would fail on the page. A planned caption
        // without any lines still gives "[]", which is valid.
        if (const std::string lines = linesOf(c, c.Caption()); !lines.empty()) j.raw("lines", lines);
        if (const std::string focus = focusOf(c); !focus.empty())
            j.str("focusPath", focus).str("focusColour", hex(look::focusDotColour(rgbOf(c.BackColor()))));
        if (c.kind() == Kind::OptionButton)
            j.num("markTop", look::optionButtonLook(twipsToPixels(c.Width()), twipsToPixels(c.Height())).mark.y);
        j.str("fore", css(c.ForeColor()))
            .str("back", css(c.BackColor()))
            .str("fill", css(c.FillColor()))
            .str("line", css(c.BorderColor()));
        // A control without a font of its own takes the form's. linesOf() and focusOf() choose the
        // same way, and must, or lines would be measured in one font and drawn in another.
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
        if (c.kind() == Kind::Image || c.kind() == Kind::PictureBox || c.kind() == Kind::ProgressBar ||
            c.kind() == Kind::TextBox || c.kind() == Kind::Frame)
            j.str("access", accessibleName(c));
        if (c.kind() == Kind::ProgressBar) j.raw("blocks", blocksJson(c));
        if (c.kind() == Kind::Shape)
            runsPaths(j, look::shapeRuns(cd.shape, twipsToPixels(c.Width()), twipsToPixels(c.Height()), cd.borderWidth,
                                         cd.fillStyle == FillStyle::Solid));
        if (c.kind() == Kind::Line) {
            // Line ends are divided without rounding, so a slanted line keeps its fraction of a
            // pixel until lineRuns() turns it into runs.
            const auto k = float(kTwipsPerPixel);
            runsPaths(j, look::lineRuns(cd.x1 / k, cd.y1 / k, cd.x2 / k, cd.y2 / k, cd.borderWidth));
        }
        j.close('}');
    }
    j.close(']').close('}');
    zpCreateForm(j.text().c_str());
}

PixelPoint WebHost::placeOf(const Form& form) {
    const FormDesign& d = form.design();
    const int w = twipsToPixels(d.clientWidth), h = twipsToPixels(d.clientHeight);
    const FrameMargins frame = pageFrame(d);
    // The result is the client area's corner, while places_ gets the whole window. With a frame of
    // 3 left and 22 top, a client area at 100, 80 is stored from 97, 58. Calling this is therefore
    // also what keeps boxAt() up to date.
    const PixelPoint at = d.startPosition == StartPosition::Manual
                              ? keptClientPlace({twipsToPixels(d.left), twipsToPixels(d.top)}, w, h, frame, area_)
                              : centredClientPlace(w, h, frame, area_);
    // The window's own place, for the boxes it opens.
    places_[&form] =
        PixelRect{at.x - frame.left, at.y - frame.top, w + frame.left + frame.right, h + frame.top + frame.bottom};
    return at;
}

bool WebHost::readArea() {
    const PixelRect now{0, 0, zpPageWidth(), zpPageHeight()};
    // Compared before area_ is overwritten; callers use the answer to leave the other windows
    // alone when the room is the same.
    const bool changed = !(now == area_);
    area_ = now;
    return changed;
}

void WebHost::showView(Form& form) {
    // The page fits its desktop to the windows with this one among them and
    // says what room that leaves; the others go where the layer puts them on it.
    zpFit(idOf(form));
    // The form being shown is left out because it is placed just below, by zpShowForm() itself.
    // area_ must be read before placeOf(), which centres or keeps the window on it.
    if (readArea()) placeShown(&form);
    const PixelPoint at = placeOf(form);
    zpShowForm(idOf(form), at.x, at.y);
    zpSetFocus(idOf(form), form.focused() ? idOf(*form.focused()) : 0);
}

void WebHost::placeShown(const Form* except) {
    // Forms come before boxes: placeOf() refreshes places_, and boxAt() then reads the owner's new
    // place from it. The other way round, boxes would follow where their owners used to be.
    for (Form* f : runtime_->forms()) {
        if (f == except || !f->shown()) continue;
        const PixelPoint at = placeOf(*f);
        zpPlaceForm(idOf(*f), at.x, at.y);
    }
    for (const auto& [id, b] : boxes_) {
        const PixelPoint at = boxAt(b);
        zpPlaceBox(id, at.x, at.y);
    }
}

PixelPoint WebHost::boxAt(const OpenBox& b) const {
    PixelRect owner;
    // Without an owner, or with one that is unloaded or has not been placed, the rectangle keeps
    // its default value. The loaded() test matters because places_ keeps its entry after a form's
    // view is destroyed.
    if (b.owner)
        if (auto it = places_.find(b.owner); it != places_.end() && b.owner->loaded()) owner = it->second;
    return boxPlace(b.width, b.height, owner, b.depth, area_);
}

void WebHost::refit() {
    if (ended_ || !runtime_) return;
    // No form has the id 0, so this fits the desktop to the windows without adding a new one, and
    // placeShown(nullptr) then leaves none out.
    zpFit(0);
    if (readArea()) placeShown(nullptr);
}

// The page's view goes but the ids stay, so a late event can still be looked up and be tested with
// loaded().
void WebHost::destroyView(Form& form) { zpDestroyForm(idOf(form)); }

void WebHost::focusChanged(Form& form, Control* focused) { zpSetFocus(idOf(form), focused ? idOf(*focused) : 0); }

// Passes on to a const method, so that linesOf() and focusOf(), const themselves, can measure text
// too.
float WebHost::textWidth(const FontSpec& font, std::string_view text) { return textWidthOf(font, text); }

float WebHost::textWidthOf(const FontSpec& font, std::string_view text) const {
    const std::string p = planJson(font);
    return float(zpTextWidth(p.c_str(), text.data(), int(text.size())));
}

std::string WebHost::linesOf(const Control& c, const std::string& caption) const {
    const std::optional<CaptionPlan> plan = captionPlan(c);
    if (!plan) return {};
    // Lines are broken at the plan's breakWidth but placed in its room, and the two can differ: a
    // push button 80 pixels wide breaks at 76. The spans are byte offsets into this caption, so
    // measuring and placing must use the same string.
    const std::vector<LineSpan> spans = runtime_->captionLines(c, caption, float(plan->breakWidth));
    const FontSpec& font = c.design().font.empty() ? c.form().design().font : c.design().font;
    std::vector<float> widths;
    for (const LineSpan& l : spans)
        widths.push_back(textWidthOf(font, std::string_view(caption).substr(l.start, l.length)));
    const int lineHeight = zpLineHeight(planJson(font).c_str());
    return placedText(caption, spans, look::placeLines(widths, lineHeight, plan->room, plan->align, plan->middle));
}

std::string WebHost::focusOf(const Control& c) const {
    const int width = twipsToPixels(c.Width()), height = twipsToPixels(c.Height());
    // A push button's ring depends on its size alone. Asking for the look with true as its third
    // argument is what differs from captionPlan(), which passes false.
    if (c.kind() == Kind::PushButton) return dotsPath(look::pushButtonLook(width, height, true, false).focus);
    if (c.kind() != Kind::OptionButton) return {};
    const look::OptionButtonLook o = look::optionButtonLook(width, height);
    const std::string& caption = c.Caption();
    const FontSpec& font = c.design().font.empty() ? c.form().design().font : c.design().font;
    std::vector<float> widths;
    for (const LineSpan& l : runtime_->captionLines(c, caption, float(o.caption.width)))
        widths.push_back(textWidthOf(font, std::string_view(caption).substr(l.start, l.length)));
    const int lineHeight = zpLineHeight(planJson(font).c_str());
    // The ring goes around the caption's lines, so they must be broken and placed just as
    // captionPlan() does for an option button: in the look's caption room, to the left, centred in
    // height. Change one and the dots no longer fit the text.
    return dotsPath(look::optionFocus(
        look::linesBox(look::placeLines(widths, lineHeight, o.caption, Align::Left, true)), width, height));
}

void WebHost::showPressed(Control& button, bool down) { zpSetNumber(idOf(button), "pressed", down ? 1 : 0); }

void WebHost::controlChanged(Control& c, Prop prop) {
    const int id = idOf(c);
    switch (prop) {
    case Prop::Caption:
        zpSetText(id, "caption", c.Caption().c_str());
        // The page gets finished lines and dots, not rules for them, so a new caption must send
        // both again. They are skipped where empty, as for an editable text box.
        if (const std::string lines = linesOf(c, c.Caption()); !lines.empty()) zpSetText(id, "lines", lines.c_str());
        if (const std::string focus = focusOf(c); !focus.empty()) zpSetText(id, "focusPath", focus.c_str());
        break;
    case Prop::Left: zpSetNumber(id, "left", px(c.Left())); break;
    case Prop::Top: zpSetNumber(id, "top", px(c.Top())); break;
    case Prop::Visible: zpSetNumber(id, "visible", c.Visible() ? 1 : 0); break;
    case Prop::Enabled: zpSetNumber(id, "enabled", c.Enabled() ? 1 : 0); break;
    case Prop::ForeColor: zpSetText(id, "fore", css(c.ForeColor()).c_str()); break;
    case Prop::Selected: zpSetNumber(id, "selected", c.Selected() ? 1 : 0); break;
    case Prop::Value:
        // The blocks are worked out here from the value, so they go along with it; the number
        // alone would leave the old bar on the page.
        zpSetNumber(id, "value", c.Value());
        zpSetText(id, "blocks", blocksJson(c).c_str());
        break;
    }
}

void WebHost::startTimer(Control& timer) {
    const int id = idOf(timer);
    // Starting a timer that already runs reuses its entry and begins the schedule again from now.
    // It must be started before arm(), which reads the delay from it.
    schedules_[id].start(nowTime(), std::chrono::milliseconds(timer.Interval()));
    arm(id);
}

void WebHost::stopTimer(Control& timer) {
    const int id = idOf(timer);
    // With the schedule gone, a delay already on its way finds nothing in delayOver().
    schedules_.erase(id);
    zpDisarm(id);
}

void WebHost::runMessageBox(MessageBox& box) {
    // Laid out by the layer's rule, in the classic message font.
    const FontSpec boxFace = boxFont();
    const std::string font = planJson(boxFace);
    const auto measure = [&](std::string_view piece) { return textWidth(boxFace, piece); };
    const int lineHeight = zpLineHeight(font.c_str());
    // The title's width is rounded up so that it is not cut, less a hundredth to absorb float
    // noise: 120.004 gives 120, not 121, while 120.3 gives 121.
    const BoxLayout b = layoutMessageBox(box.text, boxIconOf(box.style), measure, lineHeight,
                                         int(std::ceil(textWidth(titleFont(), box.title) - 0.01f)), zpPageWidth());
    const auto rect = [](Json& j, std::string_view k, const PixelRect& r) {
        j.key(k).open('{').num("x", r.x).num("y", r.y).num("width", r.width).num("height", r.height).close('}');
    };
    // Its window centred on its screen's, stepped down and right above others.
    const FrameMargins frame = kDialogFrame;
    const int outerWidth = b.width + frame.left + frame.right, outerHeight = b.height + frame.top + frame.bottom;
    // A box can open before any form is shown, when area_ has not been read and there would be
    // nothing to centre it on.
    if (area_.width == 0) readArea();
    // The runtime has already counted this box among the open ones, so less 1 gives its depth: 0
    // for the first, 1 for a box above it. The entry must be stored before boxAt(), and stays so
    // that placeShown() can move the box later.
    boxes_[box.id] = OpenBox{outerWidth, outerHeight, box.owner, int(runtime_->openBoxes().size()) - 1};
    const PixelPoint at = boxAt(boxes_[box.id]);
    // The lines from the text's top left; OK's caption centred both ways.
    std::vector<float> widths;
    for (const LineSpan& l : b.lines) widths.push_back(measure(std::string_view(box.text).substr(l.start, l.length)));
    // The room has no height because the lines are not centred in it; they run down from 0, 0, and
    // the "text" rectangle says where that corner lies in the box.
    const std::vector<PixelRect> places =
        look::placeLines(widths, lineHeight, {0, 0, b.text.width, 0}, Align::Left, false);
    const std::string ok = "OK";
    const std::vector<PixelRect> okPlace =
        look::placeLines({measure(ok)}, lineHeight, {0, 0, b.button.width, b.button.height}, Align::Center, true);
    Json out;
    out.open('{').str("title", box.title).num("style", box.style).num("width", b.width).num("height", b.height);
    out.num("x", at.x).num("y", at.y).num("frameLeft", frame.left).num("frameTop", frame.top);
    rect(out, "icon", b.icon);
    rect(out, "text", b.text);
    rect(out, "button", b.button);
    out.raw("font", font)
        .raw("lines", placedText(box.text, b.lines, places))
        .raw("ok", placedText(ok, {LineSpan{0, ok.size()}}, okPlace))
        .str("okFocus", dotsPath(look::pushButtonLook(b.button.width, b.button.height, true, false).focus))
        .close('}');
    // The page must have the box before waitIn(), where this fiber stops. Owner 0 tells the page
    // that no form opened it.
    zpShowBox(box.id, box.owner ? idOf(*box.owner) : 0, out.text().c_str());
    // The handler goes on from here once its box is dismissed and every box
    // above it has returned.
    fibers_.waitIn(box);
}

int WebHost::boxKey(int boxId, const char* name, bool down, bool repeat, bool okPressed) {
    // The rt:: is needed: inside the class, the plain name would find this method and not the
    // layer's rule. The action goes back to the page as a number even after the box is dismissed.
    const BoxKey action = rt::boxKey(keyOf(name), down, repeat, okPressed);
    if (action == BoxKey::Dismiss) dismiss(boxId);
    return int(action);
}

void WebHost::closeMessageBox(MessageBox& box) {
    // Closes a box from the layer's side. Unlike dismiss(), it marks the box itself and does not
    // call settle(), so this method does not set waiting handlers going while its caller is still
    // at work.
    boxes_.erase(box.id);
    box.dismissed = true;
    zpHideBox(box.id);
}

void WebHost::beep() { zpBeep(BeepQueue::kSpacingMs); }

void WebHost::quit() {
    // Set before the page is told, so that an event it sends while quitting is already turned away
    // by enter().
    ended_ = true;
    zpQuit();
}

}  // namespace rt::web
