// What the browser host tells the page, as JSON and CSS: colours, places in
// whole pixels, font plans, lines with their places, the drawn art (focus
// dots, shapes' and lines' runs, progress blocks), the design tables and the
// look. The host (web_host.cpp) sends these with its calls into the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/font_plan.h"
#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/text_layout.h"
#include "runtime/web/json.h"

namespace rt::web {

// Colours as CSS: "#rrggbb", system colours from the classic palette.
std::string css(const Color& c);
std::string hex(std::uint32_t rgb);

// Places and sizes in whole pixels, as every host rounds them, so that every
// edge is sharp; line ends keep their fraction (exact).
double px(float twips);
double exact(float twips);

// The page's faces, and a font's plan on them: as a "font" key of an object
// being written, or as a JSON text of its own.
const FaceSet& pageFaces();
FontPlan planOf(const FontSpec& f);
void font(Json& j, const FontSpec& f);
std::string planJson(const FontSpec& f);

// Lines of a text with their places, as JSON: [{"t": text, "x", "y"}...].
std::string placedText(std::string_view text, const std::vector<LineSpan>& spans, const std::vector<PixelRect>& places);
// The dots of a focus rectangle as an SVG path of one-pixel squares.
std::string dotsPath(const PixelRect& ring);
// Runs of pixels as SVG paths: the keys "penPath" and "fillPath".
void runsPaths(Json& j, const std::vector<look::Run>& runs);
// The progress bar's blocks as JSON: [[x, width]...] (all as high as the inside).
std::string blocksJson(const Control& c);

// Every screen's design table as JSON, in twips as the tables give them
// (the page's tests measure the page against them).
std::string designsJson(const std::vector<Form*>& forms);

// The layer's palette and option mark for the page's drawing, as JSON.
std::string lookJson();

}  // namespace rt::web
