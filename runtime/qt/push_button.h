// Push buttons.
#pragma once

#include <QPushButton>

namespace rt {
class Control;
}

namespace rt::qt {

// A push button drawn as the forms layer's look says (look::pushButtonLook):
// the black frame while it holds the focus, its caption in the layer's lines.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    PushButton(Control& control, QWidget* parent) : QPushButton(parent), control_(control) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Control& control_;
};

}  // namespace rt::qt
