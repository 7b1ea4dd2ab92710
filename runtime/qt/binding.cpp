/*
 * Picks the binding for a control kind and holds the steps the bindings share for carrying model
 * values to Qt widgets. initShared applies the design's geometry, font, names and back colour,
 * while showShared carries over one property at a time from the model's present state. Lengths
 * pass through twipsToPixels and colours through rgbOf before Qt sees them.
 */
#include "runtime/qt/binding.h"

#include <cmath>

#include <QApplication>
#include <QWidget>

#include "runtime/access.h"
#include "runtime/form.h"
#include "runtime/palette.h"
#include "runtime/qt/look.h"
#include "runtime/units.h"

namespace rt::qt {

const Binding& bindingOf(Kind kind) {
    // A timer's make gives nullptr and its show does nothing, so callers get a usable binding for
    // it, but must expect no widget.
    static const Binding none{[](Control&, QWidget*) -> QWidget* { return nullptr; }, [](Control&, QWidget*, Prop) {}};
    switch (kind) {
    case Kind::PushButton: return kPushButton;
    case Kind::Label: return kLabel;
    case Kind::TextBox: return kTextBox;
    case Kind::Frame: return kFrame;
    case Kind::OptionButton: return kOptionButton;
    case Kind::ProgressBar: return kProgressBar;
    case Kind::Shape: return kShape;
    case Kind::Line: return kLine;
    case Kind::Image: return kImage;
    case Kind::PictureBox: return kPictureBox;
    case Kind::Timer: return none;
    }
    return none;
}

int px(float twips) { return twipsToPixels(twips); }

// fromRgb ignores the alpha byte and makes the colour opaque, so a plain 0xRRGGBB value will do.
QColor toQColor(const Color& c) { return QColor::fromRgb(QRgb(rgbOf(c))); }

QFont fontOf(const FormDesign& form) { return classicFont(form.font); }

QFont fontOf(const Control& c) {
    return c.design().font.empty() ? fontOf(c.form().design()) : classicFont(c.design().font);
}

QString qText(const std::string& s) { return QString::fromStdString(s); }

// Only CR LF pairs change: "a\r\nb" shrinks from four characters to three, so positions in the
// shown text can differ from the model's.
QString shownText(const std::string& s) { return qText(s).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

Qt::Alignment hAlign(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

// Sets the role for every colour group, disabled included, unlike setTextRole below.
void setRole(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

namespace {

// A text colour for the enabled states only: disabled controls keep the
// palette's grey.
void setTextRole(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    w->setPalette(pal);
}

}  // namespace

void initShared(Control& c, QWidget* w, QPalette::ColorRole backRole) {
    w->setGeometry(px(c.Left()), px(c.Top()), px(c.Width()), px(c.Height()));
    w->setFont(fontOf(c));
    w->setObjectName(qText(c.key()));
    w->setAccessibleDescription(QString::fromLatin1(toString(c.kind())));
    // Only the role the kind fills its face with: edges and scroll bars keep
    // the desktop's colours.
    if (c.design().backColor) setRole(w, backRole, toQColor(*c.design().backColor));
}

void showShared(Control& c, QWidget* w, Prop p) {
    switch (p) {
    case Prop::Left:
    // move takes both coordinates, so a change of either sends both; the size stays as initShared
    // set it.
    case Prop::Top: w->move(px(c.Left()), px(c.Top())); break;
    case Prop::Visible: w->setVisible(c.Visible()); break;
    case Prop::Enabled: w->setEnabled(c.Enabled()); break;
    case Prop::ForeColor: {
        const QColor fg = toQColor(c.ForeColor());
        // Both roles are set because Qt widgets differ in which one they draw their text with.
        setTextRole(w, QPalette::WindowText, fg);
        setTextRole(w, QPalette::Text, fg);
        // A text box's scroll bars keep the desktop's arrows.
        if (c.kind() != Kind::TextBox) setTextRole(w, QPalette::ButtonText, fg);
        break;
    }
    case Prop::Caption:
    case Prop::Selected:
    case Prop::Value: break;
    }
}

void nameForAccess(Control& c, QWidget* w) {
    // The layer's name for it; its key where the layer has no words.
    const std::string name = accessibleName(c);
    w->setAccessibleName(qText(name.empty() ? c.key() : name));
}

}  // namespace rt::qt
