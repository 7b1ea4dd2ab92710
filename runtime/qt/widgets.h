// The Qt widgets that show the controls of a screen.
#pragma once

#include <QGroupBox>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "runtime/control.h"

namespace rt::qt {

class QtHost;

// Pictures of the program's assets, from the embedded resources.
class Pictures {
public:
    // Draws a picture into `target`: stretched to it, or at natural size from
    // its top-left corner. Vector pictures are drawn at the device's
    // resolution.
    static void draw(QPainter& p, const QString& name, const QRect& target, bool stretch);
    static QSize naturalSize(const QString& name);
};

// The client area of a screen.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    FormWindow(QtHost& host, Form& form);
    Form& form() const { return form_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    QtHost& host_;
    Form& form_;
};

// A push button that the keyboard presses with Space and with Enter, and
// that wears the classic black frame while it holds the focus.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;
};

// An option button that reacts on its whole area and whose selection the
// forms layer decides (one group per direct container).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
};

// A frame: the classic etched group box, opaque, its caption in the top
// edge.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kTitleLeft = 7;
    explicit FrameBox(QWidget* parent);
    // Where the caption is drawn, and where the edge runs.
    QRect titleRect() const;
    int frameTop() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Shapes, lines, images and picture boxes, drawn from their control.
class GraphicWidget : public QWidget {
    Q_OBJECT
public:
    GraphicWidget(Control& control, QWidget* parent);
    Control& control() const { return control_; }
    // A line's widget covers its ends; this is where they lie inside it.
    QLineF lineInWidget() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Control& control_;
};

}  // namespace rt::qt
