// A message box laid out by the forms layer's rule (box_layout.h): Qt's
// QMessageBox keeps its text, icon, button and keys, and its parts are put
// where the rule says, the text in the lines the layer broke it into.
#pragma once

#include <QMessageBox>

#include "runtime/box_layout.h"

namespace rt::qt {

class LaidOutBox : public QMessageBox {
public:
    // `depth`: how many boxes are open below it.
    LaidOutBox(Icon icon, const QString& title, const QString& text, QWidget* parent, int depth);
    // Where the rule put the parts, once the box has been shown.
    const BoxLayout& boxLayout() const { return layout_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void applyLayout();
    // Puts the parts in place again (Qt sizes the box anew on every layout
    // request).
    void place();
    QWidget* text_ = nullptr;
    int depth_ = 0;
    BoxLayout layout_;
};

}  // namespace rt::qt
