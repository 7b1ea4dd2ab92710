/*
 * A top-level window that takes its name, caption and font from the form at construction and
 * afterwards paints only the background picture. It keeps a reference, so the form must outlive
 * it.
 */
#include "runtime/qt/form_window.h"

#include <QPainter>

#include "runtime/form.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/graphics.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

FormWindow::FormWindow(Form& form) : QWidget(nullptr), form_(form) {
    setObjectName(qText(form.name()));
    setWindowTitle(qText(form.design().caption));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);
    setFont(fontOf(form.design()));
}

void FormWindow::paintEvent(QPaintEvent*) {
    if (form_.design().picture.empty()) return;
    QPainter p(this);
    // Not stretched: the picture keeps its natural size from the top-left corner and is clipped to
    // the window.
    drawInBlocks(&p, rect(), [&](QPainter* q) { Pictures::draw(*q, qText(form_.design().picture), rect(), false); });
}

}  // namespace rt::qt
