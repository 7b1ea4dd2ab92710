// What the browser host tells the page, as JSON and CSS, beside the calls
// it makes into the page (web_host.cpp): colours, places in whole pixels,
// font plans, lines with their places, shapes' and lines' runs, progress
// blocks, and the design tables. page_look.h holds what the first-screen
// writer shares with the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/font_plan.h"
#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/text_layout.h"
#include "runtime/web/json.h"

namespace rt::web {

namespace page {

// Colours as CSS, system colours from the classic palette.
std::string css(const Color& c);

// Places and sizes in whole pixels, as every host rounds them, so that every
// edge is sharp; line ends keep their fraction (exact).
double px(float twips);
double exact(float twips);

// A font's plan on the page's faces, at the page's scale as the browser has
// it when the program starts: as a "font" key of the object being written,
// or as a JSON text of its own.
FontPlan planOf(const FontSpec& f);
void font(Json& j, const FontSpec& f);
std::string planJson(const FontSpec& f);

// Lines of a text with their places, as JSON: [{"t": text, "x", "y"}...].
std::string placedText(std::string_view text, const std::vector<LineSpan>& spans, const std::vector<PixelRect>& places);
// Runs of pixels as SVG paths: the keys "penPath" and "fillPath".
void runsPaths(Json& j, const std::vector<look::Run>& runs);
// The progress bar's blocks as JSON: [[x, width]...] (all as high as the inside).
std::string blocksJson(const Control& c);

}  // namespace page

// Every screen's design table as JSON, in twips as the tables give them
// (the page's tests measure the page against them).
std::string designsJson(const std::vector<Form*>& forms);

}  // namespace rt::web
