// Labels: captions wrapped at blanks only.
#pragma once

#include <vector>

#include <QLabel>

namespace rt::qt {

// One line of a wrapped caption: its characters in the caption, and the top
// of its line box from the top of the text.
struct TextLine {
    int start = 0, length = 0;
    qreal top = 0;
};

// Breaks `text` into lines no wider than `width` pixels in `font`: at
// blanks and at line breaks only (never after a hyphen, as Qt's own line
// breaking would), dropping the blanks at a break; a word wider than a line
// breaks where it must. Lines lie as Qt lays out lines of text: each starts
// on a whole pixel, the font's leading above it.
std::vector<TextLine> wrapAtBlanks(const QString& text, const QFont& font, int width);

// A label's widget: QLabel keeps the caption for assistive technology and
// draws the edge; the caption is drawn in the lines of wrapAtBlanks.
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The lines `text` would show in, in this label's font and width.
    std::vector<TextLine> linesOf(const QString& text) const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace rt::qt
