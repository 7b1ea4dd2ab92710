// Push buttons.
#pragma once

#include <QPushButton>

namespace rt::qt {

// A push button that wears the classic black frame while it holds the focus.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rt::qt
