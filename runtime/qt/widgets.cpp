#include "runtime/qt/widgets.h"

#include <cmath>

#include <QCloseEvent>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include "runtime/form.h"
#include "runtime/qt/qt_host.h"

namespace rt::qt {

namespace {
QString resourcePath(const QString& name) { return QStringLiteral(":/assets/") + name; }
}  // namespace

void Pictures::draw(QPainter& p, const QString& name, const QRect& target, bool stretch) {
    if (name.isEmpty()) return;
    const QString path = resourcePath(name);
    if (name.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) return;
        const QSize size = stretch ? target.size() : svg.defaultSize();
        svg.render(&p, QRectF(target.topLeft(), size));
        return;
    }
    const QPixmap pix(path);
    if (pix.isNull()) return;
    if (stretch) {
        p.drawPixmap(target, pix);
    } else {
        // Natural size from the top-left corner, cut at the target's edges.
        p.save();
        p.setClipRect(target);
        p.drawPixmap(target.topLeft(), pix);
        p.restore();
    }
}

QSize Pictures::naturalSize(const QString& name) {
    if (name.endsWith(QLatin1String(".svg"))) return QSvgRenderer(resourcePath(name)).defaultSize();
    return QImageReader(resourcePath(name)).size();
}

// ---- FormWindow -------------------------------------------------------------

FormWindow::FormWindow(QtHost& host, Form& form) : QWidget(nullptr), host_(host), form_(form) {
    setMouseTracking(true);
    setObjectName(QString::fromStdString(form.name()));
    setWindowTitle(QString::fromStdString(form.design().caption));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);
    setFont(fontOf(form.design()));
}

void FormWindow::paintEvent(QPaintEvent*) {
    if (form_.design().picture.empty()) return;
    QPainter p(this);
    Pictures::draw(p, QString::fromStdString(form_.design().picture), rect(), false);
}

void FormWindow::mouseMoveEvent(QMouseEvent* e) {
    host_.fire(form_, nullptr, Event::MouseMove);
    e->accept();
}

void FormWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        host_.fire(form_, nullptr, Event::Click);
    e->accept();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The forms layer decides: the screen is unloaded, and the host hides
    // and later destroys this window.
    e->ignore();
    host_.requestClose(form_);
}

// ---- PushButton, OptionButton ----------------------------------------------

void PushButton::keyPressEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::nextCheckState() {
    // A click selects; only the forms layer clears.
    setChecked(true);
}

// ---- GraphicWidget ------------------------------------------------------------

GraphicWidget::GraphicWidget(Control& control, QWidget* parent) : QWidget(parent), control_(control) {}

QLineF GraphicWidget::lineInWidget() const {
    const auto& d = control_.design();
    const qreal x0 = std::min(d.x1, d.x2) / kTwipsPerPixel, y0 = std::min(d.y1, d.y2) / kTwipsPerPixel;
    const qreal pad = d.borderWidth;
    return QLineF(d.x1 / kTwipsPerPixel - x0 + pad, d.y1 / kTwipsPerPixel - y0 + pad,
                  d.x2 / kTwipsPerPixel - x0 + pad, d.y2 / kTwipsPerPixel - y0 + pad);
}

void GraphicWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& d = control_.design();
    switch (control_.kind()) {
    case Kind::Shape: {
        p.setRenderHint(QPainter::Antialiasing, d.shape == ShapeKind::Circle);
        const int bw = std::max(1, d.borderWidth);
        QPen pen(toQColor(control_.BorderColor()), bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(d.fillStyle == FillStyle::Solid ? QBrush(toQColor(control_.FillColor())) : Qt::NoBrush);
        // The pen is centred on the outline: keep it inside the box.
        QRectF box = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        if (d.shape == ShapeKind::Circle) {
            const qreal side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
            p.drawEllipse(box);
        } else {
            p.drawRect(box);
        }
        break;
    }
    case Kind::Line: {
        QPen pen(toQColor(control_.BorderColor()), std::max(1, d.borderWidth));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(lineInWidget());
        break;
    }
    case Kind::Image:
        Pictures::draw(p, QString::fromStdString(d.picture), rect(), d.stretch);
        break;
    case Kind::PictureBox: {
        // A sunken two-pixel border, the picture inside it from the corner.
        const QRect inner = rect().adjusted(2, 2, -2, -2);
        p.fillRect(rect(), palette().color(QPalette::Button));
        Pictures::draw(p, QString::fromStdString(d.picture), inner, false);
        const QPalette& pal = palette();
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(1, 1, width() - 2, 1);
        p.drawLine(1, 1, 1, height() - 2);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        if (hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
            p.drawRect(inner.adjusted(0, 0, -1, -1));
        }
        break;
    }
    default: break;
    }
}

}  // namespace rt::qt
