// Shapes, lines, images and picture boxes, and the pictures they draw.
#pragma once

#include <vector>

#include <QWidget>

#include "runtime/control.h"
#include "runtime/look.h"

class QAccessibleInterface;

class QPainter;

namespace rt::qt {

// Pictures of the program's assets, from the embedded resources.
class Pictures {
public:
    // Draws a picture into `target`: stretched to it, or at natural size from
    // its top-left corner. Vector pictures are drawn at the device's
    // resolution.
    static void draw(QPainter& p, const QString& name, const QRect& target, bool stretch);
    static QSize naturalSize(const QString& name);
};

// Shapes, lines, images and picture boxes, drawn from their control.
class GraphicWidget : public QWidget {
    Q_OBJECT
public:
    GraphicWidget(Control& control, QWidget* parent);
    // A line's pixels, in its container's pixels (its widget covers them).
    std::vector<look::Run> lineRuns() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paint(QPainter& p);
    Control& control_;
};

QAccessibleInterface* graphicAccess(const QString& className, QObject* object);

}  // namespace rt::qt
