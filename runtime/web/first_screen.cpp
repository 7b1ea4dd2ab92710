// Writes the program's first screen as the page draws it, so that the page
// can show it before the program has arrived (scripts/build-web runs this
// under node). The program starts here on a host that only records what it
// is told; the first screen it shows is written as the elements the page
// makes of a screen (page/screens.js, page/kinds.js: the same classes,
// attributes and text, in the same order), and their places and fonts as a
// style sheet, which the page keeps inside itself. Captions are broken by
// the layer and measured in the page's own faces, as the browser measures
// them (their advances, from fonts/advances.py). When the program starts,
// it draws the screen anew in its place; the page's tests hold the two to
// the same pixels.
//
//   zornex_first_screen FACES HTML CSS
//
// Only what a first screen needs is written (a screen without a title bar,
// its picture, push buttons); a first screen with anything else stops the
// build with a message, rather than being shown wrong.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "runtime/access.h"
#include "runtime/font_plan.h"
#include "runtime/host.h"
#include "runtime/look.h"
#include "runtime/palette.h"
#include "runtime/units.h"
#include "runtime/web/page_look.h"

namespace {

using namespace rt;
using rt::web::CaptionPlan;
using rt::web::captionPlan;
using rt::web::dotsPath;
using rt::web::hex;
using rt::web::pageFrame;
using rt::web::paletteCss;

// The page's faces at one device pixel a pixel, or any whole number of them
// (the strikes drawn in blocks, laid out alike): the first screen is written
// for those.
FontPlan planOf(const FontSpec& f) {
    static const FaceSet faces = rt::web::pageFaces(1);
    return planFont(f, faces);
}

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "zornex_first_screen: " << why << "\n";
    std::exit(1);
}

// The advances of the page's square-pixel faces, by pixel size and weight.
struct Advances {
    int ascent = 0, descent = 0;
    std::map<char32_t, int> advance;
};
using Faces = std::map<std::pair<int, int>, Advances>;

Faces readFaces(const char* path) {
    std::ifstream in(path);
    if (!in) fail(std::string("cannot read ") + path);
    Faces faces;
    Advances* face = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "face") {
            int pixels = 0, weight = 0;
            Advances f;
            words >> pixels >> weight >> f.ascent >> f.descent;
            face = &(faces[{pixels, weight}] = f);
        } else if (face && !first.empty()) {
            int advance = 0;
            words >> advance;
            face->advance[char32_t(std::stoul(first))] = advance;
        }
    }
    if (faces.empty()) fail(std::string("no faces in ") + path);
    return faces;
}

// UTF-8 to code points.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += std::size_t(n);
    }
    return out;
}

// The page's CSS of a font plan (as page/text.js's fontOf writes it).
struct Css {
    std::string family;
    int size = 0, weight = 400;
};
Css cssOf(const FontPlan& p) {
    if (p.face != rt::Face::SansSerifStrike) fail("the first screen's text is not in a square-pixel face");
    return {"\"MS Sans Serif " + std::to_string(p.pixelSize) + "px\", \"Tahoma Web\", sans-serif", p.pixelSize,
            p.boldFace || p.embolden ? 700 : 400};
}

// Records what the program shows; measures in the page's faces.
class FirstScreenHost : public Host {
public:
    explicit FirstScreenHost(const Faces& faces) : faces_(faces) {}
    Form* shown = nullptr;

    void createView(Form&) override {}
    void showView(Form& form) override {
        if (!shown) shown = &form;
    }
    void destroyView(Form&) override {}
    void controlChanged(Control&, Prop) override {}
    void startTimer(Control&) override {}
    void stopTimer(Control&) override {}
    void runMessageBox(MessageBox&) override { fail("the program opens a box at its start"); }
    void closeMessageBox(MessageBox&) override {}
    void beep() override {}
    void quit() override {}
    float textWidth(const FontSpec& font, std::string_view text) override { return float(width(planOf(font), text)); }

    const Advances& face(const FontPlan& p) const {
        const Css css = cssOf(p);
        const auto it = faces_.find({css.size, css.weight});
        if (it == faces_.end()) fail("no advances of the face " + css.family);
        return it->second;
    }
    int width(const FontPlan& p, std::string_view text) const {
        const Advances& f = face(p);
        int w = 0;
        for (char32_t c : decode(text)) {
            const auto it = f.advance.find(c);
            if (it == f.advance.end())
                fail("the face of " + std::to_string(p.pixelSize) + " px lacks U+" + std::to_string(c));
            w += it->second + int(p.letterSpacing);
        }
        return w;
    }

private:
    const Faces& faces_;
};

// Text as HTML, in an element or an attribute.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string pxText(int v) { return std::to_string(v) + "px"; }

std::string fontRules(const Css& f) {
    return "font-family:" + f.family + ";font-size:" + pxText(f.size) + ";font-weight:" + std::to_string(f.weight);
}

struct Written {
    std::string html, css;
};

Written write(const Form& form, const FirstScreenHost& host, const Runtime& runtime) {
    const FormDesign& d = form.design();
    if (d.border != FormBorder::None) fail("the first screen has a title bar, which first_screen.cpp does not write");
    const std::string scope = "#first-screen";
    const int width = twipsToPixels(d.clientWidth), height = twipsToPixels(d.clientHeight);
    const Css formFont = cssOf(planOf(d.font));
    Written out;
    // The layer's palette, as the page sets it when the program starts (page/run.js).
    out.css += paletteCss();
    // The window and its client area (page/screens.js, createForm), with
    // what placing it takes before the program can: its size, frame and place.
    const FrameMargins frame = pageFrame(d);
    out.html += "<div class=\"window borderless\" role=\"dialog\" aria-label=\"" + escape(d.caption) +
                "\" data-screen=\"" + escape(d.name) + "\" id=\"first-screen\" data-client=\"" + std::to_string(width) +
                " " + std::to_string(height) + "\" data-frame=\"" + std::to_string(frame.left) + " " +
                std::to_string(frame.top) + " " + std::to_string(frame.right) + " " + std::to_string(frame.bottom) +
                "\" data-place=\"" + (d.startPosition == StartPosition::Manual ? "1 " : "0 ") +
                std::to_string(twipsToPixels(d.left)) + " " + std::to_string(twipsToPixels(d.top)) +
                "\" data-picture=\"" + escape(d.picture) + "\">";
    out.html += "<div class=\"client\">";
    out.css +=
        scope + " .client{width:" + pxText(width) + ";height:" + pxText(height) + ";" + fontRules(formFont) + "}\n";
    if (!d.picture.empty() && !d.pictureText.empty())
        out.html += "<div class=\"backdrop\" role=\"img\" aria-label=\"" + escape(d.pictureText) + "\"></div>";
    // Controls in reading order; their stacking from the table's order.
    const auto reading = readingOrder(form);
    std::vector<const Control*> order;
    for (const auto& c : form.controls()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [&](const Control* a, const Control* b) { return reading.at(a) < reading.at(b); });
    const int n = int(form.controls().size());
    std::map<const Control*, int> tableIndex;
    for (int i = 0; i < n; ++i) tableIndex[form.controls()[std::size_t(i)].get()] = i;
    for (const Control* c : order) {
        if (c->kind() == Kind::Timer) continue;
        if (c->kind() != Kind::PushButton)
            fail("the first screen holds a " + std::string(toString(c->kind())) +
                 ", which first_screen.cpp does not write");
        if (c->container()) fail("a button in a frame on the first screen");
        const ControlDesign& cd = c->design();
        const FontPlan plan = planOf(cd.font.empty() ? d.font : cd.font);
        const Css font = cssOf(plan);
        std::string cls = "ctl btn";
        if (!c->Visible()) cls += " hidden";
        if (!c->Enabled()) cls += " disabled";
        if (form.focused() == c) cls += " focus";
        out.html += "<button class=\"" + cls + "\" tabindex=\"-1\" data-control=\"" + escape(c->key()) +
                    "\" aria-label=\"" + escape(c->Caption()) + "\" aria-disabled=\"" +
                    (c->Enabled() ? "false" : "true") + "\"><span class=\"lines\">";
        const std::string sel = scope + " [data-control=\"" + c->key() + "\"]";
        const int w = twipsToPixels(c->Width()), h = twipsToPixels(c->Height());
        out.css += sel + "{left:" + pxText(twipsToPixels(c->Left())) + ";top:" + pxText(twipsToPixels(c->Top())) +
                   ";width:" + pxText(w) + ";height:" + pxText(h) + ";z-index:" + std::to_string(n - tableIndex[c]) +
                   ";" + fontRules(font) + "}\n";
        // The caption's lines where the layer's look puts them (page/text.js, placeText).
        const CaptionPlan room = *captionPlan(*c);
        const auto lines = runtime.captionLines(*c, c->Caption(), float(room.breakWidth));
        const Advances& face = host.face(plan);
        std::vector<float> widths;
        for (const LineSpan& l : lines)
            widths.push_back(float(host.width(plan, c->Caption().substr(l.start, l.length))));
        const auto places = look::placeLines(widths, face.ascent + face.descent, room.room, room.align, room.middle);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            out.html +=
                "<span class=\"line\">" + escape(c->Caption().substr(lines[k].start, lines[k].length)) + "</span>";
            out.css += sel + " .line:nth-child(" + std::to_string(k + 1) + "){left:" + pxText(places[k].x) +
                       ";top:" + pxText(places[k].y) + "}\n";
        }
        // The focus rectangle's dots, shown while it has the focus (page/art.js, focusRing).
        const std::string ring = dotsPath(look::pushButtonLook(w, h, true, false).focus);
        const std::string colour = hex(look::focusDotColour(rgbOf(c->BackColor())));
        out.html += "</span><svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                    "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" aria-hidden=\"true\" class=\"focusring\"><path d=\"" + ring + "\" fill=\"" + colour +
                    "\"></path></svg></button>";
    }
    out.html += "</div></div>";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: zornex_first_screen FACES HTML CSS");
    const Faces faces = readFaces(argv[1]);
    FirstScreenHost host(faces);
    app::Program program(host);
    program.start();
    if (!host.shown) fail("the program shows no screen at its start");
    const Written w = write(*host.shown, host, program.runtime());
    std::ofstream(argv[2]) << w.html << "\n";
    std::ofstream(argv[3]) << w.css;
    if (!std::ofstream(argv[2], std::ios::app) || !std::ofstream(argv[3], std::ios::app))
        fail("cannot write the output");
    return 0;
}
