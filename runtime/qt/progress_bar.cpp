// Progress bars: a horizontal fill from Min to Max by Value (drawn by the
// classic style, look.cpp).
#include <algorithm>
#include <cmath>

#include <QProgressBar>

#include "runtime/qt/binding.h"

namespace rt::qt {

namespace {

QWidget* makeBar(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* p = new QProgressBar(parent);
    p->setOrientation(Qt::Horizontal);
    p->setTextVisible(false);
    p->setRange(int(std::floor(d.min)), int(std::floor(d.max)));
    initShared(c, p, QPalette::Window);
    p->setAccessibleName(qText(c.key()));
    return p;
}

void showBar(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Value) return showShared(c, w, p);
    auto* bar = static_cast<QProgressBar*>(w);
    bar->setValue(std::clamp(int(std::floor(c.Value())), bar->minimum(), bar->maximum()));
}

}  // namespace

const Binding kProgressBar{makeBar, showBar};

}  // namespace rt::qt
