/*
 * Searches the form's flat control list once per nesting level, shifting the point into each
 * frame's own coordinates, while clientOrigin adds those offsets back up the container chain.
 */
#include "runtime/hit_test.h"

#include "runtime/form.h"

namespace rt {

namespace {

Control* hitIn(const Form& form, const Control* container, float x, float y) {
    // Table order is front to back: the first control that takes the point wins.
    for (const auto& c : form.controls()) {
        if (c->container() != container) continue;
        const Kind k = c->kind();
        if (k == Kind::Timer || k == Kind::Shape || k == Kind::Line || !c->Visible()) continue;
        // Right and bottom edges are excluded: with Left 100 and Width 50, x 149 hits and 150
        // misses.
        if (x < c->Left() || y < c->Top() || x >= c->Left() + c->Width() || y >= c->Top() + c->Height()) continue;
        if (k == Kind::Frame) {
            // When nothing inside takes the point, the frame itself does.
            if (Control* inner = hitIn(form, c.get(), x - c->Left(), y - c->Top())) return inner;
        }
        return c.get();
    }
    return nullptr;
}

}  // namespace

Control* hitTest(const Form& form, float x, float y) { return hitIn(form, nullptr, x, y); }

void clientOrigin(const Control& control, float& x, float& y) {
    x = control.Left();
    y = control.Top();
    for (const Control* f = control.container(); f; f = f->container()) {
        x += f->Left();
        y += f->Top();
    }
}

}  // namespace rt
