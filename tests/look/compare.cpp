/*
 * Turns the text of the allowance table into allowances and frames, then holds two pictures
 * against each other under it. Parsing carries on past a line it cannot read and keeps that line
 * as an error, so a caller has to look at the errors itself. The comparison first cuts off a
 * window frame of known size, next picks the allowances for this host, name and scale, and last
 * counts and paints each pixel. Control regions must be filled in between the two steps, since an
 * unresolved one covers nothing.
 */
#include "tests/look/compare.h"

#include <algorithm>
#include <cstdlib>

#include <QFile>
#include <QRegularExpression>

namespace look {

// The converted wildcard is anchored, so the pattern has to fit the whole picture name, not a part
// of it.
bool Allowance::matches(const QString& h, const QString& picture, int s) const {
    if (h != host || s != scale) return false;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
    return re.match(picture).hasMatch();
}

namespace {

// "all" gives a null rectangle, which whole() takes for the entire picture. A zero width or height
// is refused, so 0,0,0x0 cannot pass for "all".
bool parseRegion(const QString& s, QRect& out) {
    if (s == QLatin1String("all")) {
        out = QRect();
        return true;
    }
    static const QRegularExpression re(QStringLiteral("^(\\d+),(\\d+),(\\d+)x(\\d+)$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return false;
    out = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return !out.isEmpty();
}

}  // namespace

Table parse(const QString& text) {
    Table t;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (const int hash = line.indexOf(QLatin1Char('#')); hash >= 0) line.truncate(hash);
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        // Quotes the line as written, comment included, and counts from 1.
        const auto bad = [&] { t.errors << QStringLiteral("line %1: %2").arg(n + 1).arg(lines[n].trimmed()); };
        bool ok = true;
        if (w[0] == QLatin1String("allow") && w.size() >= 7) {
            Allowance a;
            a.host = w[1];
            a.pattern = w[2];
            a.scale = w[3].toInt(&ok);
            if (w[4].startsWith(QLatin1Char('@'))) {
                a.control = w[4].mid(1);
            } else if (!parseRegion(w[4], a.region)) {
                ok = false;
            }
            // A lone "@" would leave both control and region empty, and the entry would then cover
            // the whole picture.
            if (!ok || a.scale < 1 || (a.control.isEmpty() && w[4] == QLatin1String("@"))) {
                bad();
                continue;
            }
            // "any" keeps the default of -1, which compare() takes as no limit; a negative number
            // written out is refused.
            if (w[5] != QLatin1String("any")) {
                a.tolerance = w[5].toInt(&ok);
                if (!ok || a.tolerance < 0) {
                    bad();
                    continue;
                }
            }
            a.reason = w.mid(6).join(QLatin1Char(' '));
            t.allowances.push_back(a);
        } else if (w[0] == QLatin1String("frame") && w.size() == 6) {
            Frame f{w[1]};
            int* v[] = {&f.left, &f.top, &f.right, &f.bottom};
            // Stops at the first bad number, or a later good one would set ok back to true.
            for (int i = 0; i < 4 && ok; ++i) *v[i] = w[2 + i].toInt(&ok);
            if (!ok) {
                bad();
                continue;
            }
            t.frames.push_back(f);
        } else {
            bad();
        }
    }
    return t;
}

Table load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Table t;
        t.errors << QStringLiteral("cannot read %1").arg(path);
        return t;
    }
    return parse(QString::fromUtf8(f.readAll()));
}

Result compare(const QImage& referenceIn, const QImage& hostIn, const QString& hostName, const QString& name, int scale,
               const Table& table) {
    const QImage ref = referenceIn.convertToFormat(QImage::Format_RGB32);
    QImage host = hostIn.convertToFormat(QImage::Format_RGB32);
    Result r;
    r.reference = ref.size();
    r.pixels = qint64(ref.width()) * ref.height();

    // A host whose pictures hold the window: its client area.
    for (const Frame& f : table.frames) {
        if (f.host != hostName) continue;
        // A frame of 4 30 4 4 round a 200x100 reference at scale 1 makes 208x134, cut from 4,30. A
        // host picture of any other size stays uncut.
        const QSize framed = ref.size() + QSize(f.left + f.right, f.top + f.bottom) * scale;
        if (host.size() == framed) host = host.copy(QRect(QPoint(f.left, f.top) * scale, ref.size()));
    }
    r.host = host.size();
    r.clientArea = host;

    std::vector<const Allowance*> here;
    bool wholeAny = false;
    for (const Allowance& a : table.allowances) {
        if (!a.matches(hostName, name, scale)) continue;
        here.push_back(&a);
        // A whole-picture allowance with a numeric tolerance does not excuse a difference in size.
        if (a.whole() && a.tolerance < 0) wholeAny = true;
    }
    r.sizesDiffer = ref.size() != host.size() && !wholeAny;

    const auto allowed = [&](int x, int y, QRgb a, QRgb b) {
        // The worst channel decides: 10,20,30 against 12,20,25 is off by 5. One allowance must
        // cover that alone; tolerances do not add up.
        const int off =
            std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        for (const Allowance* al : here) {
            if (!al->whole() && !al->region.contains(x, y)) continue;  // an unresolved control: no region
            if (al->tolerance < 0 || off <= al->tolerance) return true;
        }
        return false;
    };

    r.mask = QImage(std::max(ref.width(), host.width()), std::max(ref.height(), host.height()), QImage::Format_RGB32);
    // What lies outside the overlap keeps this colour, as the loop below never reaches it.
    r.mask.fill(wholeAny ? qRgb(255, 255, 0) : qRgb(255, 0, 0));
    for (int y = 0; y < std::min(ref.height(), host.height()); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
        const auto* hb = reinterpret_cast<const QRgb*>(host.constScanLine(y));
        auto* m = reinterpret_cast<QRgb*>(r.mask.scanLine(y));
        for (int x = 0; x < std::min(ref.width(), host.width()); ++x) {
            // The top byte of an RGB32 pixel carries no meaning, so it is set alike on both sides
            // before comparing.
            const QRgb a = ra[x] | 0xff000000u, b = hb[x] | 0xff000000u;
            if (a == b) {
                m[x] = qRgb(191 + qRed(a) / 4, 191 + qGreen(a) / 4, 191 + qBlue(a) / 4);
                continue;
            }
            ++r.differing;
            if (allowed(x, y, a, b)) {
                m[x] = qRgb(255, 255, 0);
                continue;
            }
            m[x] = qRgb(255, 0, 0);
            if (!r.unallowed++) r.first = QPoint(x, y);
        }
    }
    // Pixels of the reference that the host's picture does not have differ too.
    const qint64 overlap = qint64(std::min(ref.width(), host.width())) * std::min(ref.height(), host.height());
    // A 100x50 reference against a 90x50 host adds 500. A region allowance does not excuse these;
    // pixels only the host has are not counted, and show up through sizesDiffer.
    r.differing += r.pixels - overlap;
    if (!wholeAny) r.unallowed += r.pixels - overlap;
    return r;
}

}  // namespace look
