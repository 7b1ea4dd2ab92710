// Progress bars: a QProgressBar for assistive technology (its range and
// value), drawn as the forms layer's look says (look::progressBarLook) from
// the model's Value.
#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QProgressBar>

#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

namespace {

class ProgressBar : public QProgressBar {
public:
    ProgressBar(const Control& control, QWidget* parent) : QProgressBar(parent), control_(control) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawInBlocks(&painter, rect(), [&](QPainter* q) {
            QPainter& p = *q;
            const QPalette& pal = palette();
            const look::ProgressBarLook bar =
                look::progressBarLook(width(), height(), control_.Min(), control_.Max(), control_.Value());
            p.fillRect(rect(), pal.color(QPalette::Button));
            drawThinSunkenEdge(p, rect(), pal);
            for (const PixelRect& b : bar.blocks) p.fillRect(toQRect(b), pal.color(QPalette::Highlight));
        });
    }

private:
    const Control& control_;
};

QWidget* makeBar(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* p = new ProgressBar(c, parent);
    p->setOrientation(Qt::Horizontal);
    p->setTextVisible(false);
    p->setRange(int(std::floor(d.min)), int(std::floor(d.max)));
    initShared(c, p, QPalette::Window);
    nameForAccess(c, p);
    return p;
}

void showBar(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Value) return showShared(c, w, p);
    auto* bar = static_cast<QProgressBar*>(w);
    bar->setValue(std::clamp(int(std::floor(c.Value())), bar->minimum(), bar->maximum()));
    // The blocks follow the model's value, which may move within a whole number.
    bar->update();
}

}  // namespace

const Binding kProgressBar{makeBar, showBar};

}  // namespace rt::qt
