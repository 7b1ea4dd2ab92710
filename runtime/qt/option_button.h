// Option buttons.
#pragma once

#include <QRadioButton>

class QAccessibleInterface;

namespace rt {
class Control;
}

namespace rt::qt {

// An option button that reacts on its whole area and whose selection only
// the forms layer changes (one group per direct container), drawn as the
// layer's look says (look::optionButtonLook).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(Control& control, QWidget* parent) : QRadioButton(parent), control_(control) {}

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent*) override;

private:
    Control& control_;
};

// Option buttons are grouped by the forms layer, not by Qt's exclusivity,
// which Qt's own interface would then report as check boxes.
QAccessibleInterface* optionAccess(const QString& className, QObject* object);

}  // namespace rt::qt
