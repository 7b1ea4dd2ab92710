#include "runtime/qt/widgets.h"

#include <cmath>

#include <QCloseEvent>
#include <QFile>
#include <QImageReader>
#include <QPixmapCache>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

#include "runtime/form.h"
#include "runtime/qt/qt_host.h"

namespace rt::qt {

namespace {

QString resourcePath(const QString& name) { return QStringLiteral(":/assets/") + name; }

// A vector picture drawn once per size and device pixel ratio, so it is as
// sharp as the screen allows and not parsed again on every paint. Qt's SVG
// image reader loads the SVG module only when the first screen with clip art
// is drawn.
QPixmap vectorPicture(const QString& path, const QSize& size, qreal dpr) {
    const QString key = QStringLiteral("zornex:%1@%2x%3@%4").arg(path).arg(size.width()).arg(size.height()).arg(dpr);
    QPixmap pix;
    if (QPixmapCache::find(key, &pix)) return pix;
    if (size.isEmpty()) return pix;
    QImageReader reader(path);
    reader.setScaledSize((QSizeF(size) * dpr).toSize());
    pix = QPixmap::fromImage(reader.read());
    pix.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pix);
    return pix;
}

bool integerRatio(qreal dpr) { return std::abs(dpr - std::round(dpr)) < 1e-6; }

}  // namespace

void Pictures::draw(QPainter& p, const QString& name, const QRect& target, bool stretch) {
    if (name.isEmpty() || target.isEmpty()) return;
    const QString path = resourcePath(name);
    const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    if (name.endsWith(QLatin1String(".svg"))) {
        const QSize size = stretch ? target.size() : naturalSize(name);
        p.drawPixmap(target.topLeft(), vectorPicture(path, size, dpr));
    } else {
        // QPixmap keeps the pictures it loaded from files in QPixmapCache.
        const QPixmap pix(path);
        if (stretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(target, pix);
        } else {
            // Natural size from the top-left corner, cut at the target's
            // edges; at a whole device pixel ratio every pixel becomes a
            // block of pixels, without blur.
            p.setRenderHint(QPainter::SmoothPixmapTransform, !integerRatio(dpr));
            p.drawPixmap(target.topLeft(), pix);
        }
    }
    p.restore();
}

QSize Pictures::naturalSize(const QString& name) { return QImageReader(resourcePath(name)).size(); }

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

void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The focused button is the one the keyboard presses, and like a
    // dialog's default button it wears a black frame.
    if (hasFocus()) opt.features |= QStyleOptionButton::DefaultButton;
    p.drawControl(QStyle::CE_PushButton, opt);
}

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::nextCheckState() {
    // A click selects; only the forms layer clears.
    setChecked(true);
}

// ---- FrameBox -------------------------------------------------------------------

FrameBox::FrameBox(QWidget* parent) : QGroupBox(parent) { setAutoFillBackground(true); }

int FrameBox::frameTop() const { return QFontMetrics(font()).height() / 2 - 1; }

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // An etched edge: a dark line with a white one beside it, lowered by
    // half a line of the caption's font whether or not there is a caption.
    const QRect edge(0, frameTop(), width(), height() - frameTop());
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(edge.adjusted(0, 0, -2, -2));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(edge.adjusted(1, 1, -1, -1));
    if (title().isEmpty()) return;
    const QRect text = titleRect();
    p.fillRect(text.adjusted(-1, 0, 1, 0), pal.color(QPalette::Window));
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextHideMnemonic, title());
}

QRect FrameBox::titleRect() const {
    const QFontMetrics fm(font());
    return QRect(kTitleLeft, 0, std::min(fm.horizontalAdvance(title()), std::max(0, width() - 2 * kTitleLeft)),
                 fm.height());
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
        // Shapes and lines are drawn with hard edges, as on the classic
        // desktop; the pen stays inside the box.
        const int bw = std::max(1, d.borderWidth);
        QPen pen(toQColor(control_.BorderColor()), bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(d.fillStyle == FillStyle::Solid ? QBrush(toQColor(control_.FillColor())) : Qt::NoBrush);
        QRectF box = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        if (d.shape == ShapeKind::Circle) {
            // The largest circle that fits the box, centred in it.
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
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(lineInWidget());
        break;
    }
    case Kind::Image:
        Pictures::draw(p, QString::fromStdString(d.picture), rect(), d.stretch);
        break;
    case Kind::PictureBox: {
        // A sunken two-pixel edge, the picture inside it from the corner.
        p.fillRect(rect(), palette().color(QPalette::Button));
        Pictures::draw(p, QString::fromStdString(d.picture), rect().adjusted(2, 2, -2, -2), false);
        qDrawWinPanel(&p, rect(), palette(), true);
        break;
    }
    default: break;
    }
}

}  // namespace rt::qt
