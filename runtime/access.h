// What every host tells those who hear the screens rather than see them: a
// control's name (its caption; the design's words for a picture; the label
// that names a bar or a text box) and the order the controls are read in.
#pragma once

#include <map>
#include <string>

#include "runtime/form.h"

namespace rt {

// What a control is called: a picture by the design's words for what it
// shows (empty for one without), a bar or a text box by its label
// (labelFor), a captioned control by its caption, a frame without one by
// the first label inside it, or else by its key.
std::string accessibleName(const Control& c);

// A bar or a text box is named by the label that says what it holds: the
// nearest one above it whose span meets its own, or else the nearest to its
// left on its line; the screen's caption where there is none.
std::string labelFor(const Form& form, const Control& bar);

// The order a screen reader meets the controls in: those that take the
// focus in their tab order, then the others as a page is read, line by line
// from the top, each line from the left.
std::map<const Control*, int> readingOrder(const Form& form);

}  // namespace rt
