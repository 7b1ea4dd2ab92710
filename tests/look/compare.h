// One look on every host: each host's picture of a screen or box held
// against the reference picture of it (the Qt host's, docs/screens/NAME.png),
// pixel for pixel, but for the regions that the allowance table
// (allowances.txt) names with their reasons.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace look {

// One line of the table: on `host`'s pictures whose names match `pattern`
// (a wildcard: "msgbox-*") at `scale`, what may differ in `region` of the
// reference's client area (the whole picture when empty, sizes too), by at
// most `tolerance` levels a channel (-1: by anything).
struct Allowance {
    QString host;
    QString pattern;
    int scale = 1;
    QRect region;
    // A control of the picture's screen whose box (at the picture's scale)
    // is the region; resolved by the caller into `region`.
    QString control;
    int tolerance = -1;
    QString reason;
    bool whole() const { return region.isNull() && control.isEmpty(); }
    bool matches(const QString& host, const QString& picture, int scale) const;
};

// How a host's pictures hold its client area: the window's border and title
// bar around it, in device pixels at one device pixel a pixel, for the
// pictures that are larger than the reference by that much.
struct Frame {
    QString host;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Table {
    std::vector<Allowance> allowances;
    std::vector<Frame> frames;
    // Lines it could not read, with their numbers.
    QStringList errors;
};

// The table's text: one entry a line, '#' to the end of a line a comment.
//   allow HOST PICTURE SCALE REGION TOLERANCE REASON...
//     REGION: "all", X,Y,WxH (in the reference's pixels at that scale) or
//     @KEY, a control of the picture's screen (its box at that scale);
//     TOLERANCE: "any" or the levels a channel may be off
//   frame HOST LEFT TOP RIGHT BOTTOM
Table parse(const QString& text);
Table load(const QString& path);

struct Result {
    QSize reference, host;
    bool sizesDiffer = false;  // and no allowance covers the whole picture
    long long pixels = 0;      // of the reference
    long long differing = 0;   // pixels not equal, before allowances
    long long unallowed = 0;   // pixels not equal that no allowance covers
    QPoint first{-1, -1};      // the first unallowed one
    QImage clientArea;         // the host's picture, cut to its client area
    QImage mask;               // red unallowed, yellow allowed, the reference washed out elsewhere
    bool passed() const { return !sizesDiffer && unallowed == 0; }
    double percentDiffering() const { return pixels ? 100.0 * double(differing) / double(pixels) : 0; }
};

// Holds `host`'s picture of `name` at `scale` against the reference.
Result compare(const QImage& reference, const QImage& host, const QString& hostName, const QString& name, int scale,
               const Table& table);

}  // namespace look
