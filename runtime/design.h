// Design descriptions: a screen and its controls as data, written as tables
// in the screen classes and read by the forms layer when a screen is created.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/types.h"

namespace rt {

struct ControlDesign {
    Kind kind = Kind::Label;
    std::string name;
    int index = -1;                                  // item of a control array, -1 for a plain control
    std::string container;                           // name of the frame it lies in; empty for the screen
    float left = 0, top = 0, width = 0, height = 0;  // twips, inside the container
    std::string caption;                             // caption, or the text of a text box

    std::optional<Color> foreColor;  // text colour; kind's default when unset
    std::optional<Color> backColor;  // background; kind's default when unset
    FontSpec font;                   // empty: the screen's font
    Align align = Align::Left;
    Border border = Border::None;
    BackStyle backStyle = BackStyle::Opaque;
    bool visible = true;
    bool enabled = true;

    // Text box.
    bool locked = false;
    bool multiLine = false;
    ScrollBars scrollBars = ScrollBars::None;
    int maxLength = 0;  // 0: no limit

    // Option button.
    bool selected = false;

    // Shape and line.
    ShapeKind shape = ShapeKind::Rectangle;
    FillStyle fillStyle = FillStyle::Transparent;
    std::optional<Color> fillColor;
    std::optional<Color> borderColor;      // black when unset
    int borderWidth = 1;                   // pixels
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, twips

    // Image and picture box: name of a picture of the program's assets, and
    // what it shows in words, for those who cannot see it.
    std::string picture;
    std::string pictureText;
    bool stretch = false;

    // Progress bar.
    float min = 0, max = 100;

    // Timer.
    int interval = 0;  // ms
};

enum class StartPosition : std::uint8_t { CenterScreen, Manual };

struct FormDesign {
    std::string name;
    std::string caption;
    FormBorder border = FormBorder::FixedDialog;
    bool controlBox = false;                  // system menu and close box
    float clientWidth = 0, clientHeight = 0;  // twips
    StartPosition startPosition = StartPosition::CenterScreen;
    float left = 0, top = 0;  // twips, client area from the screen's corner, Manual only
    bool showInTaskbar = false;
    // The program icon on its title bar and taskbar button; false: no icon of
    // its own.
    bool icon = true;
    FontSpec font{"MS Sans Serif", 8.25f, false};
    std::string picture;                  // background picture drawn from the top-left corner
    std::string pictureText;              // what it shows, in words
    std::vector<ControlDesign> controls;  // front to back
    // Controls that take the focus, in tab order: "Name" or "Name(index)".
    std::vector<std::string> tabOrder;
};

}  // namespace rt
