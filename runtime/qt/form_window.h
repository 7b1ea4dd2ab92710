// The window of a screen: its client area, with the background picture.
#pragma once

#include <QWidget>

namespace rt {
class Form;
}

namespace rt::qt {

class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form& form);
    Form& form() const { return form_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Form& form_;
};

}  // namespace rt::qt
