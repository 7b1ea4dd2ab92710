// One binding per control kind: how its widget is made and how each
// property of the model is shown on it. Input is the same for every kind
// (Input, input.h, and the forms layer's rules); a kind that lets the mouse
// through says so to Qt when its widget is made.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "runtime/control.h"

class QWidget;

namespace rt::qt {

struct Binding {
    // The kind's widget inside `parent`, with the design's look and place;
    // nullptr for a kind without a view (timers).
    QWidget* (*make)(Control& c, QWidget* parent);
    // Shows one property of the control on its widget.
    void (*show)(Control& c, QWidget* w, Prop p);
};

const Binding& bindingOf(Kind kind);

// Each kind's binding, in a file of its own.
extern const Binding kPushButton, kLabel, kTextBox, kFrame, kOptionButton, kProgressBar, kShape, kLine, kImage,
    kPictureBox;

// ---- shared by the bindings ------------------------------------------------------

// Twips to logical pixels.
int px(float twips);
// Resolves a colour of the forms layer against the application's palette.
QColor toQColor(const Color& c);
// The font of a control, or of its screen when the control has none.
QFont fontOf(const Control& c);
QFont fontOf(const FormDesign& form);
QString qText(const std::string& s);
// Text boxes show line breaks; the model keeps the text as written.
QString shownText(const std::string& s);
Qt::Alignment hAlign(Align a);
void setRole(QWidget* w, QPalette::ColorRole role, const QColor& colour);

// The design's place (Left, Top, Width, Height), font, name for tests and
// assistive technology, and back colour in `backRole` when the design has one.
void initShared(Control& c, QWidget* w, QPalette::ColorRole backRole);
// The properties every kind shows alike: place, visibility, enabled state
// and text colour. Caption, Selected and Value mean nothing here.
void showShared(Control& c, QWidget* w, Prop p);
// The accessible name of a captioned control: its caption, or its name.
void nameForAccess(Control& c, QWidget* w);

}  // namespace rt::qt
