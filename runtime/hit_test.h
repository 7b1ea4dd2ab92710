// Which control a point of a screen's client area belongs to, the way the
// mouse is routed: the front-most visible control under the point, looking
// into frames; shapes, lines and timers let the mouse through.
#pragma once

namespace rt {

class Control;
class Form;

// x and y in twips from the client area's top-left corner. nullptr: the
// screen itself.
Control* hitTest(const Form& form, float x, float y);

// The top-left corner of a control in client twips (its place added up
// through the frames around it).
void clientOrigin(const Control& control, float& x, float& y);

}  // namespace rt
