#include "runtime/qt/graphics.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleWidget>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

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

// ---- GraphicWidget ------------------------------------------------------------

GraphicWidget::GraphicWidget(Control& control, QWidget* parent) : QWidget(parent), control_(control) {}

std::vector<look::Run> GraphicWidget::lineRuns() const {
    const auto& d = control_.design();
    const auto k = float(kTwipsPerPixel);
    return look::lineRuns(d.x1 / k, d.y1 / k, d.x2 / k, d.y2 / k, d.borderWidth);
}

void GraphicWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) { paint(*q); });
}

void GraphicWidget::paint(QPainter& p) {
    const auto& d = control_.design();
    switch (control_.kind()) {
    case Kind::Shape: {
        // Hard-edged, on whole pixels, as the layer rasterises it.
        const QColor pen = toQColor(control_.BorderColor()), fill = toQColor(control_.FillColor());
        for (const look::Run& r :
             look::shapeRuns(d.shape, width(), height(), d.borderWidth, d.fillStyle == FillStyle::Solid))
            p.fillRect(QRect(r.x, r.y, r.length, 1), r.pen ? pen : fill);
        break;
    }
    case Kind::Line: {
        // The layer's pixels of the line, in the container's pixels.
        const QColor pen = toQColor(control_.BorderColor());
        for (const look::Run& r : lineRuns()) p.fillRect(QRect(QPoint(r.x, r.y) - pos(), QSize(r.length, 1)), pen);
        break;
    }
    case Kind::Image: Pictures::draw(p, QString::fromStdString(d.picture), rect(), d.stretch); break;
    case Kind::PictureBox: {
        // A sunken two-pixel edge, the picture inside it from the corner.
        p.fillRect(rect(), palette().color(QPalette::Button));
        Pictures::draw(p, QString::fromStdString(d.picture), rect().adjusted(2, 2, -2, -2), false);
        drawSunkenEdge(p, rect(), palette());
        break;
    }
    default: break;
    }
}

// ---- the bindings ------------------------------------------------------------------

namespace {

QWidget* makeGraphic(Control& c, QWidget* parent) {
    auto* g = new GraphicWidget(c, parent);
    initShared(c, g, c.kind() == Kind::PictureBox ? QPalette::Button : QPalette::Window);
    nameForAccess(c, g);
    if (c.kind() == Kind::PictureBox) g->setFocusPolicy(Qt::StrongFocus);
    // Shapes and lines are drawn on their container: the mouse goes through
    // to it.
    if (c.kind() == Kind::Shape || c.kind() == Kind::Line) g->setAttribute(Qt::WA_TransparentForMouseEvents);
    return g;
}

QWidget* makeLine(Control& c, QWidget* parent) {
    auto* w = static_cast<GraphicWidget*>(makeGraphic(c, parent));
    // The widget covers the line's pixels.
    QRect box;
    for (const look::Run& r : w->lineRuns()) box |= QRect(r.x, r.y, r.length, 1);
    w->setGeometry(box.isEmpty() ? QRect(0, 0, 1, 1) : box);
    return w;
}

void showGraphic(Control& c, QWidget* w, Prop p) { showShared(c, w, p); }

void showLine(Control& c, QWidget* w, Prop p) {
    // A line is placed by its ends, not by Left and Top.
    if (p != Prop::Left && p != Prop::Top) showShared(c, w, p);
}

}  // namespace

// Shapes, lines and pictures are graphics to assistive technology.
QAccessibleInterface* graphicAccess(const QString&, QObject* object) {
    if (auto* g = qobject_cast<GraphicWidget*>(object)) return new QAccessibleWidget(g, QAccessible::Graphic);
    return nullptr;
}

const Binding kShape{makeGraphic, showGraphic};
const Binding kLine{makeLine, showLine};
const Binding kImage{makeGraphic, showGraphic};
const Binding kPictureBox{makeGraphic, showGraphic};

}  // namespace rt::qt
