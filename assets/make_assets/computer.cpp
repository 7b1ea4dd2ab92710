// The clip art of the main screen: a desktop computer of the 1990s.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSvgRenderer>

#include <vector>

#include "assets/make_assets/pictures.h"

namespace assets {

// A 1990s desktop computer as clip art.  Mostly literal SVG; only the key
// caps of the keyboard are laid out by a loop (they follow its slanted outline).
QByteArray computerSvg() {
    // The markup grows in three pieces: this literal, the key caps from the loop and a last
    // literal with the mouse. SVG paints in document order, so the keyboard's case and dark well
    // end this piece and the caps land on top. The svg element stays open until the last piece
    // closes it.
    QByteArray s = R"SVG(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="151" height="145" viewBox="0 0 151 145">
  <title>Desktop computer</title>
  <!-- flat colours only (no gradients, no opacity): renders the same everywhere -->
  <!-- mouse cable, runs behind the system unit -->
  <path d="M138.5,114 C138,106 146.5,106 143.5,99.5 C141.5,95 136,96 134,92" fill="none" stroke="#3a3a3a" stroke-width="1.1" stroke-linecap="round"/>
  <!-- system unit -->
  <path d="M15,59.5 L136,59.5 L141.5,65 L9.5,65 Z" fill="#eceae3" stroke="#4a4a46" stroke-width="0.8" stroke-linejoin="round"/>
  <rect x="9.5" y="65" width="132" height="31" rx="1.5" fill="#d6d5cd" stroke="#4a4a46" stroke-width="0.8"/>
  <rect x="10.5" y="66" width="130" height="1.2" fill="#e9e8e1" stroke="none"/>
  <rect x="10.5" y="91.5" width="130" height="3.6" fill="#aeada4" stroke="none"/>
  <!-- 5.25" bay -->
  <rect x="17" y="69" width="46" height="9" rx="0.8" fill="#c9c8c0" stroke="#6d6c66" stroke-width="0.5"/>
  <rect x="20" y="72.7" width="40" height="1.6" rx="0.6" fill="#2a2a2a" stroke="none"/>
  <rect x="55" y="75.3" width="5" height="1.6" rx="0.5" fill="#9a9990" stroke="none"/>
  <!-- 3.5" floppy drive -->
  <rect x="17" y="81" width="36" height="9" rx="0.8" fill="#c9c8c0" stroke="#6d6c66" stroke-width="0.5"/>
  <rect x="20.5" y="84.3" width="25" height="1.8" rx="0.5" fill="#1e1e1e" stroke="none"/>
  <rect x="47" y="86.5" width="4" height="1.6" rx="0.5" fill="#8c8b83" stroke="#6d6c66" stroke-width="0.3"/>
  <rect x="47.5" y="83" width="2.5" height="1.2" fill="#5fd35f" stroke="none"/>
  <!-- vents -->
  <g stroke="#8e8d85" stroke-width="0.9" stroke-linecap="round">
    <line x1="72" y1="71" x2="102" y2="71"/><line x1="72" y1="74" x2="102" y2="74"/>
    <line x1="72" y1="77" x2="102" y2="77"/><line x1="72" y1="80" x2="102" y2="80"/>
    <line x1="72" y1="83" x2="102" y2="83"/><line x1="72" y1="86" x2="102" y2="86"/>
  </g>
  <!-- power switch and lights -->
  <rect x="117" y="70" width="16" height="11" rx="1.5" fill="#bebdb4" stroke="#5b5a55" stroke-width="0.6"/>
  <rect x="119.5" y="72.5" width="11" height="6" rx="1" fill="#e9e8e1" stroke="#8a8981" stroke-width="0.4"/>
  <circle cx="120" cy="87" r="1.6" fill="#3cf03c" stroke="#1c6a1c" stroke-width="0.4"/>
  <circle cx="119.6" cy="86.6" r="0.6" fill="#d8ffd8" stroke="none"/>
  <circle cx="127" cy="87" r="1.6" fill="#e89a20" stroke="#7a4a08" stroke-width="0.4"/>
  <!-- monitor stand -->
  <ellipse cx="75.5" cy="61.5" rx="25" ry="2.6" fill="#a3a29a" stroke="#4a4a46" stroke-width="0.7"/>
  <path d="M63,55 L88,55 L93,61 L58,61 Z" fill="#bdbcb4" stroke="#4a4a46" stroke-width="0.7" stroke-linejoin="round"/>
  <!-- monitor: bevelled case, dark recess, blue screen -->
  <rect x="27" y="1.5" width="97" height="56" rx="4" fill="#b3b2aa" stroke="#4a4a46" stroke-width="0.9"/>
  <rect x="27.5" y="2" width="94.5" height="53.5" rx="3.6" fill="#dddcd4" stroke="none"/>
  <path d="M31,2.6 L120,2.6" stroke="#f4f3ed" stroke-width="1" stroke-linecap="round"/>
  <rect x="33.5" y="6" width="84" height="42" rx="3" fill="#8c8b84" stroke="none"/>
  <rect x="36" y="8" width="79" height="38" rx="2.5" fill="#1d48c0" stroke="#0a1a55" stroke-width="0.6"/>
  <path d="M37.5,9.4 L72,9.4 L50,44.6 L37.5,44.6 Z" fill="#2a5ad2" stroke="none"/>
  <g fill="#dfe8ff" stroke="none">
    <rect x="40" y="12" width="22" height="1.6"/><rect x="40" y="15.5" width="34" height="1.6"/>
    <rect x="40" y="19" width="15" height="1.6"/><rect x="40" y="22.5" width="6" height="1.6"/>
    <rect x="47" y="22.5" width="3" height="1.6" fill="#ffffff"/>
  </g>
  <circle cx="112" cy="52.5" r="1.3" fill="#3cf03c" stroke="#1c6a1c" stroke-width="0.3"/>
  <rect x="103" y="51.2" width="5.5" height="2.6" rx="0.8" fill="#cfcec6" stroke="#6d6c66" stroke-width="0.4"/>
  <rect x="40" y="51.3" width="16" height="2.2" rx="0.5" fill="#cfcec6" stroke="#8a8981" stroke-width="0.3"/>
  <!-- keyboard -->
  <path d="M21,103 L117,103 L125,129 Q125.5,132 122.5,132 L10.5,132 Q7.5,132 8.5,129 Z" fill="#cfcec6" stroke="#4a4a46" stroke-width="0.8" stroke-linejoin="round"/>
  <path d="M8.3,129.6 L124.9,129.6 Q125.5,132 122.5,132 L10.5,132 Q7.5,132 8.3,129.6 Z" fill="#9a9991" stroke="none"/>
  <path d="M23,105 L115,105 L121.5,127.5 L12,127.5 Z" fill="#7b7a73" stroke="none"/>
)SVG";

    // Key caps: five rows on the trapezoid (23,105)-(115,105)-(121.5,127.5)-(12,127.5).
    auto at = [](double u, double v) {  // u across, v down, both 0..1
        // v 0 is the top edge of the well at y 105, v 1 its bottom edge at 127.5.
        const double y = 105 + v * 22.5;
        // Both sides move outwards with the depth: a row is 92 units wide at v 0 and 109.5 at v 1.
        // For at(0.5, 0.5), left is 17.5 and right 118.25, which gives the point (67.875, 116.25).
        const double left = 23 + (12 - 23) * v, right = 115 + (121.5 - 115) * v;
        return QPointF(left + u * (right - left), y);
    };
    // Writes a decimal point in any locale; a decimal comma would break the path data, where
    // commas part the coordinates.
    auto num = [](double d) { return QByteArray::number(d, 'f', 2); };
    // The caps inherit fill and outline from this group, which is closed after the loop.
    s += "  <g fill=\"#ecebe4\" stroke=\"#5b5a55\" stroke-width=\"0.3\" stroke-linejoin=\"round\">\n";
    const int rows = 5;
    for (int r = 0; r < rows; ++r) {
        // widths in key units; the last row has the space bar
        std::vector<double> keys =
            r == rows - 1 ? std::vector<double>{1.5, 1.5, 1.5, 7, 1.5, 1.5, 1.5} : std::vector<double>(15, 1.0);
        // Rows 1 to 3 replace the fifteen equal keys. Their widths still add up to 15, so a key of
        // width 1 takes the same share of the row in rows 0 to 3; the last row adds up to 16.
        if (r == 1) keys = {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5};
        if (r == 2) keys = {1.8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.2};
        if (r == 3) keys = {2.3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.7};
        // Dividing by the sum makes any list of widths fill the row.
        double total = 0;
        for (double k : keys) total += k;
        // gap is a share of the row's width. Each row has a fifth of the height and leaves 12 % of
        // that free above and below: row 0 runs from v 0.024 to 0.176, which is y 105.54 to
        // 108.96.
        const double gap = 0.012, v0 = (r + 0.12) / rows, v1 = (r + 0.88) / rows;
        double u = 0.01;
        for (double k : keys) {
            // The keys share 0.98 of the width, so 0.01 stays free at both ends. The space bar
            // takes 0.98 * 7 / 16 = 0.42875, from u 0.285625 to 0.714375, and so sits in the
            // middle.
            const double u1 = u + 0.98 * k / total;
            const QPointF a = at(u + gap / 2, v0), b = at(u1 - gap / 2, v0);
            // The lower corners are worked out at their own depth, so the cap's sides lean with
            // the well. The corners go round the cap in order; with c and d swapped the outline
            // would cross itself.
            const QPointF c = at(u1 - gap / 2, v1), d = at(u + gap / 2, v1);
            s += "    <path d=\"M" + num(a.x()) + "," + num(a.y()) + " L" + num(b.x()) + "," + num(b.y()) + " L" +
                 num(c.x()) + "," + num(c.y()) + " L" + num(d.x()) + "," + num(d.y()) + " Z\"/>\n";
            // Goes on from the full edge, not the drawn one: half a gap from each neighbour makes
            // one whole gap.
            u = u1;
        }
    }
    s += "  </g>\n";

    // Drawn last, the mouse covers the end of its cable, which the first piece drew before all
    // else.
    s += R"SVG(  <!-- mouse -->
  <path d="M138.5,113.5 C144.5,113.5 146.5,119 146.5,124.5 C146.5,131 142.5,134.5 138.5,134.5 C134.5,134.5 130.5,131 130.5,124.5 C130.5,119 132.5,113.5 138.5,113.5 Z" fill="#b9b8b0" stroke="#4a4a46" stroke-width="0.8"/>
  <path d="M138.5,114 C133.3,114 131,119 131,124.5 C131,129.5 133.8,133 137.5,133.4 C134.8,131 133.8,127.5 134,123 C134.2,118.5 136,115.2 141.5,114.6 C140.6,114.2 139.6,114 138.5,114 Z" fill="#eeede7" stroke="none"/>
  <path d="M131,121 Q138.5,122.8 146,121 M138.5,113.7 L138.5,121.9" fill="none" stroke="#6d6c66" stroke-width="0.6"/>
</svg>
)SVG";
    return s;
}

// The clip-art for a desktop that draws no SVG: rendered at the size the
// main screen shows it (151 x 145), on the classic button face it lies on.
QImage computerPicture() {
    QSvgRenderer svg(computerSvg());
    QImage img(151, 145, QImage::Format_RGB32);
    // A new QImage has undefined pixels and the SVG leaves parts uncovered, so the fill must come
    // first; smoothed edges blend into this grey.
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The target is as large as the viewBox, so one SVG unit is one pixel.
    svg.render(&p, QRectF(0, 0, img.width(), img.height()));
    p.end();
    return img;
}

}  // namespace assets
