// Option buttons.
#pragma once

#include <QRadioButton>

class QAccessibleInterface;

namespace rt::qt {

// An option button that reacts on its whole area and whose selection only
// the forms layer changes (one group per direct container).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
};

// Option buttons are grouped by the forms layer, not by Qt's exclusivity,
// which Qt's own interface would then report as check boxes.
QAccessibleInterface* optionAccess(const QString& className, QObject* object);

}  // namespace rt::qt
