// Frames.
#pragma once

#include <QGroupBox>

namespace rt::qt {

// A frame: the classic etched group box, opaque, its caption in the top
// edge; its controls are its children.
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

}  // namespace rt::qt
