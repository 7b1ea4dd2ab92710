// Labels: captions in the lines the forms layer breaks them into.
#pragma once

#include <vector>

#include <QLabel>

namespace rt {
class Control;
}

namespace rt::qt {

// One line of a wrapped caption: its characters in the caption, and the top
// of its line box from the top of the text.
struct TextLine {
    int start = 0, length = 0;
    qreal top = 0;
};

// The forms layer's line breaking (rt::breakLines: blanks and line breaks
// only, never after a hyphen as Qt's own would) of `text`, `width` pixels
// wide, measured in `font`. Lines lie as Qt lays out lines of text: each
// starts on a whole pixel, the font's leading above it.
std::vector<TextLine> wrapAtBlanks(const QString& text, const QFont& font, int width);

// A label's widget: QLabel keeps the caption for assistive technology and
// draws the edge; the caption is drawn in the lines the layer gives
// (Runtime::captionLines, measured through the host's textWidth).
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setControl(const Control* control) { control_ = control; }
    // The lines `text` would show in, in this label's font and width.
    std::vector<TextLine> linesOf(const QString& text) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Control* control_ = nullptr;
};

}  // namespace rt::qt
