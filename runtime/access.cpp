/*
 * Finds names and a reading order for a form's controls from their captions and places alone.
 * Places are summed through the enclosing frames first, so controls in different frames can be
 * compared. A frame without a caption takes its name by way of the reading order, and bars and
 * text boxes take theirs from the nearest label.
 */
#include "runtime/access.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rt {

namespace {

// A control's place on its screen, in twips, through its frames.
std::pair<float, float> placeOf(const Control& c) {
    float x = c.Left(), y = c.Top();
    for (const Control* f = c.container(); f; f = f->container()) {
        x += f->Left();
        y += f->Top();
    }
    return {x, y};
}

// A frame without a caption is named by the first label inside it, as it is
// read; by its key where it holds none.
std::string frameName(const Control& frame) {
    const Form& form = frame.form();
    const auto order = readingOrder(form);
    const Control* first = nullptr;
    // Only labels directly in this frame count, not those in a frame nested in it. order.at()
    // can't fail, as readingOrder() numbers every control of the form.
    for (const auto& cp : form.controls()) {
        const Control& c = *cp;
        if (c.kind() != Kind::Label || c.Caption().empty() || c.container() != &frame) continue;
        if (!first || order.at(&c) < order.at(first)) first = &c;
    }
    return first ? first->Caption() : frame.key();
}

}  // namespace

std::string accessibleName(const Control& c) {
    switch (c.kind()) {
    case Kind::Image:
    case Kind::PictureBox: return c.design().pictureText;
    case Kind::ProgressBar:
    case Kind::TextBox: return labelFor(c.form(), c);
    case Kind::Frame:
        if (c.Caption().empty()) return frameName(c);
        return c.Caption();
    default: return c.Caption().empty() ? c.key() : c.Caption();
    }
}

std::string labelFor(const Form& form, const Control& bar) {
    const auto [bx, by] = placeOf(bar);
    const Control* best = nullptr;
    float bestDistance = 0;
    for (const auto& cp : form.controls()) {
        const Control& l = *cp;
        if (l.kind() != Kind::Label || l.Caption().empty()) continue;
        const auto [lx, ly] = placeOf(l);
        float distance;
        // The 1 twip of slack lets edges that touch pass despite rounding. A label placed
        // diagonally fits neither case.
        if (ly + l.Height() <= by + 1 && lx < bx + bar.Width() && bx < lx + l.Width()) {
            distance = by - (ly + l.Height());
        } else if (lx + l.Width() <= bx + 1 && ly < by + bar.Height() && by < ly + l.Height()) {
            distance = bx - (lx + l.Width());
        } else {
            continue;
        }
        // Labels above and to the left compete by distance alone: one 20 twips to the left beats
        // one 50 above. On a tie the first in the form's order stays.
        if (!best || distance < bestDistance) {
            best = &l;
            bestDistance = distance;
        }
    }
    return best ? best->Caption() : form.design().caption;
}

std::map<const Control*, int> readingOrder(const Form& form) {
    std::map<const Control*, int> order;
    int n = 0;
    for (const Control* c : form.tabOrder()) order.emplace(c, n++);
    std::vector<const Control*> rest;
    for (const auto& cp : form.controls())
        if (!order.count(cp.get())) rest.push_back(cp.get());
    // Comparing rounded rows, rather than allowing a tolerance, keeps the order consistent, as
    // sorting requires. Controls at the same place keep the form's order.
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

}  // namespace rt
