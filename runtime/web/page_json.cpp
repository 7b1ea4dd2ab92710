#include "runtime/web/page_json.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>

#include "runtime/palette.h"
#include "runtime/units.h"
#include "runtime/web/page_look.h"

namespace rt::web {

namespace {

EM_JS(double, zpDeviceScale, (), { return window.devicePixelRatio || 1; });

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

}  // namespace

namespace page {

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

// The page's faces at the page's scale as the browser has it when the
// program starts.
FontPlan planOf(const FontSpec& f) {
    static const FaceSet faces = pageFaces(zpDeviceScale());
    return planFont(f, faces);
}

void font(Json& j, const FontSpec& f) { plan(j.key("font"), planOf(f)); }

std::string planJson(const FontSpec& f) {
    Json j;
    plan(j, planOf(f));
    return j.text();
}

// Lines of a text with their places, as JSON: [{"t": text, "x", "y"}...].
std::string placedText(std::string_view text, const std::vector<LineSpan>& spans,
                       const std::vector<PixelRect>& places) {
    Json j;
    j.open('[');
    for (std::size_t i = 0; i < spans.size(); ++i)
        j.open('{')
            .str("t", text.substr(spans[i].start, spans[i].length))
            .num("x", places[i].x)
            .num("y", places[i].y)
            .close('}');
    j.close(']');
    return j.text();
}

// Runs of pixels as SVG paths, the pen's and the fill's.
void runsPaths(Json& j, const std::vector<look::Run>& runs) {
    std::string pen, fill;
    for (const look::Run& r : runs)
        (r.pen ? pen : fill) += "M" + std::to_string(r.x) + " " + std::to_string(r.y) + "h" + std::to_string(r.length) +
                                "v1h-" + std::to_string(r.length) + "z";
    j.str("penPath", pen).str("fillPath", fill);
}

// The progress bar's blocks as JSON: [[x, width]...] (all as high as the inside).
std::string blocksJson(const Control& c) {
    const look::ProgressBarLook bar =
        look::progressBarLook(twipsToPixels(c.Width()), twipsToPixels(c.Height()), c.Min(), c.Max(), c.Value());
    std::string out = "[";
    for (const PixelRect& b : bar.blocks)
        out += (out.size() > 1 ? ",[" : "[") + std::to_string(b.x) + "," + std::to_string(b.width) + "]";
    return out + "]";
}

}  // namespace page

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

}  // namespace rt::web
