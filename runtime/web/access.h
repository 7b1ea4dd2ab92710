// What the page tells those who hear it rather than see it: the words for a
// picture, the label that names a bar or a text box, and the order the
// controls are read in.
#pragma once

#include <map>
#include <string>

#include "runtime/form.h"

namespace rt::web {

// What the program's pictures show: their own words, not their file names
// (empty for a picture that shows nothing to name).
std::string pictureName(const std::string& file);

// A bar or a text box is named by the label that says what it holds: the
// nearest one above it whose span meets its own, or else the nearest to its
// left on its line; the screen's caption where there is none.
std::string labelFor(const Form& form, const Control& bar);

// A frame is named by its caption; one without is named by the first label
// inside it, as it is read (the screen's caption where there is none).
std::string groupName(const Form& form, const Control& frame);

// The order a screen reader meets the controls in: those that take the
// focus in their tab order, then the others as a page is read, line by line
// from the top, each line from the left.
std::map<const Control*, int> readingOrder(const Form& form);

}  // namespace rt::web
