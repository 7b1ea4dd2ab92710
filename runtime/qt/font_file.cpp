/*
 * Takes a TrueType file apart into a map of tables, changes a few of them and writes a new file
 * around the result. The BitmapStrikes constructor splits the file with tablesOf and decodes its
 * bitmaps with readStrikes; face() later picks one strike and sends it through deriveFace, which
 * smears it if bold, encodes it with writeStrike, renames the font and ends in assemble.
 * outlineFaceWithWindowsMetrics goes straight from tablesOf to assemble with fewer edits. Input
 * that cannot be used travels as an empty map, vector or byte array, not as an exception. The
 * parsed data stays constant after construction, and each derived face edits its own copy.
 */
#include "runtime/qt/font_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace rt::qt {

namespace {

// Big-endian reads that turn into a failed flag instead of reading past the end.
class Bytes {
public:
    explicit Bytes(const QByteArray& d) : d_(d) {}
    bool ok() const { return ok_; }
    // A read outside the data yields 0 and clears ok_, which is not set again, so a caller can
    // make a run of reads and check ok() once before using them.
    std::uint32_t u8(qsizetype at) {
        if (at < 0 || at >= d_.size()) {
            ok_ = false;
            return 0;
        }
        return std::uint8_t(d_[at]);
    }
    std::uint32_t u16(qsizetype at) { return (u8(at) << 8) | u8(at + 1); }
    std::uint32_t u32(qsizetype at) { return (u16(at) << 16) | u16(at + 2); }
    int i8(qsizetype at) { return int(std::int8_t(std::uint8_t(u8(at)))); }
    // Bit n counted from byte `from`, highest bit first: n = 11 is in the second byte, shifted
    // right by 7 - 3 = 4.
    bool bit(qsizetype from, std::size_t n) { return (u8(from + qsizetype(n / 8)) >> (7 - n % 8)) & 1u; }

private:
    // A reference, so the array must outlive the reader.
    const QByteArray& d_;
    bool ok_ = true;
};

// Only the low byte is kept, so a negative bearing survives the cast to unsigned: -1 is stored as
// 0xff, which i8() reads back as -1.
void put8(QByteArray& o, std::uint32_t v) { o.append(char(v & 0xffu)); }
void put16(QByteArray& o, std::uint32_t v) {
    put8(o, v >> 8);
    put8(o, v);
}
void put32(QByteArray& o, std::uint32_t v) {
    put16(o, v >> 16);
    put16(o, v);
}
// Overwrites bytes already there, without growing the array or checking the range; callers make
// sure beforehand that the table is long enough.
void set16(QByteArray& o, qsizetype at, std::uint32_t v) {
    o[at] = char((v >> 8) & 0xffu);
    o[at + 1] = char(v & 0xffu);
}
void set32(QByteArray& o, qsizetype at, std::uint32_t v) {
    set16(o, at, v >> 16);
    set16(o, at + 2, v);
}

using Tables = std::map<QByteArray, QByteArray>;

// The directory has a 12-byte header and 16-byte records of tag, checksum, offset and length. The
// checksums are not compared. One record that reaches past the end gives up the whole file, and if
// a tag is repeated the last one wins.
Tables tablesOf(const QByteArray& font) {
    Bytes b(font);
    Tables out;
    const std::uint32_t n = b.u16(4);
    for (std::uint32_t i = 0; i < n; ++i) {
        const qsizetype rec = 12 + 16 * qsizetype(i);
        const qsizetype off = b.u32(rec + 8), len = b.u32(rec + 12);
        if (!b.ok() || off + len > font.size()) return {};
        out[font.mid(rec, 4)] = font.mid(off, len);
    }
    return out;
}

struct Glyph {
    int id = 0;
    int width = 0, height = 0, bearingX = 0, bearingY = 0, advance = 0;
    std::vector<bool> ink;  // row after row
};

// Height, width, bearings and advance, as the bitmap tables store them.
void readSmallMetrics(Bytes& b, qsizetype at, Glyph& gl) {
    gl.height = int(b.u8(at));
    gl.width = int(b.u8(at + 1));
    gl.bearingX = b.i8(at + 2);
    gl.bearingY = b.i8(at + 3);
    gl.advance = int(b.u8(at + 4));
}

struct Strike {
    QByteArray hori, vert;  // line metrics, 12 bytes each
    int flags = 1;
    std::vector<Glyph> glyphs;  // ascending ids
    int ascent() const { return int(std::int8_t(hori[0])); }
};

// The monochrome strikes of an EBLC/EBDT pair; empty if any part of them is
// in a form we do not read.
std::vector<Strike> readStrikes(const QByteArray& eblc, const QByteArray& ebdt) {
    Bytes l(eblc), d(ebdt);
    std::vector<Strike> strikes;
    const std::uint32_t count = l.u32(4);
    // Bounds the loop by a plausible number before a damaged count can drive it.
    if (!l.ok() || count > 64) return {};
    for (std::uint32_t s = 0; s < count; ++s) {
        const qsizetype st = 8 + 48 * qsizetype(s);
        Strike k;
        k.hori = eblc.mid(st + 16, 12);
        k.vert = eblc.mid(st + 28, 12);
        // Strikes of other bit depths are passed over, while an unknown format inside a monochrome
        // strike discards the whole result.
        if (l.u8(st + 46) != 1) continue;
        k.flags = int(l.u8(st + 47));
        const qsizetype array = l.u32(st);
        const std::uint32_t subtables = l.u32(st + 8);
        for (std::uint32_t t = 0; t < subtables && l.ok() && d.ok(); ++t) {
            const qsizetype a = array + 8 * qsizetype(t);
            const int first = int(l.u16(a)), last = int(l.u16(a + 2));
            const qsizetype sub = array + l.u32(a + 4);
            const std::uint32_t indexFormat = l.u16(sub), imageFormat = l.u16(sub + 2);
            const qsizetype imageData = l.u32(sub + 4);
            if (last < first || last - first > 65535) return {};
            for (int g = first; g <= last; ++g) {
                const qsizetype i = g - first;
                qsizetype start = 0, end = 0;
                // Formats 1 and 3 hold one offset more than there are glyphs, so a picture ends
                // where the next begins; they differ in offset width, 32 against 16 bits. Format 2
                // gives all its glyphs one size, so glyph i starts at size * i.
                switch (indexFormat) {
                case 1:
                    start = imageData + l.u32(sub + 8 + 4 * i);
                    end = imageData + l.u32(sub + 8 + 4 * (i + 1));
                    break;
                case 3:
                    start = imageData + l.u16(sub + 8 + 2 * i);
                    end = imageData + l.u16(sub + 8 + 2 * (i + 1));
                    break;
                case 2: {
                    const qsizetype size = l.u32(sub + 8);
                    start = imageData + size * i;
                    end = start + size;
                    break;
                }
                default: return {};
                }
                if (end <= start) continue;  // no picture for this glyph
                Glyph gl;
                gl.id = g;
                qsizetype bits = 0;
                bool byteAligned = false;
                switch (imageFormat) {
                case 1:
                case 2:
                    readSmallMetrics(d, start, gl);
                    bits = start + 5;
                    byteAligned = imageFormat == 1;
                    break;
                case 6:
                case 7:
                    readSmallMetrics(d, start, gl);  // the big metrics begin the same way
                    bits = start + 8;
                    byteAligned = imageFormat == 6;
                    break;
                case 5:
                    // Image format 5 has no metrics beside the picture. They are in the index
                    // subtable, after the common size, and only index format 2 has them there.
                    if (indexFormat != 2) return {};
                    readSmallMetrics(l, sub + 12, gl);
                    bits = start;
                    break;
                default: return {};
                }
                // Bits from one row to the next. A glyph 6 pixels wide takes 8 bits a row when
                // rows are byte-aligned and 6 when they are packed, so pixel (3, 1) is bit 11 or
                // bit 9.
                const std::size_t stride = byteAligned ? std::size_t((gl.width + 7) / 8 * 8) : std::size_t(gl.width);
                gl.ink.resize(std::size_t(gl.width * gl.height));
                for (int y = 0; y < gl.height; ++y)
                    for (int x = 0; x < gl.width; ++x)
                        gl.ink[std::size_t(y * gl.width + x)] = d.bit(bits, std::size_t(y) * stride + std::size_t(x));
                k.glyphs.push_back(std::move(gl));
            }
        }
        if (!l.ok() || !d.ok() || k.glyphs.empty()) return {};
        // The subtables need not come in id order, but writeStrike takes the first and last glyph
        // as the id range and walks the list in step with it.
        std::sort(k.glyphs.begin(), k.glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.id < b.id; });
        strikes.push_back(std::move(k));
    }
    return strikes;
}

// A pixel is inked if it or its left neighbour was, so the row 1001 becomes 11011. Width and
// advance grow together, which keeps the gap to the next glyph as it was.
Glyph emboldened(const Glyph& g) {
    Glyph b = g;
    b.width = g.width + 1;
    b.advance = g.advance + 1;
    b.ink.assign(std::size_t(b.width * b.height), false);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const bool here = x < g.width && g.ink[std::size_t(y * g.width + x)];
            const bool left = x > 0 && g.ink[std::size_t(y * g.width + x - 1)];
            b.ink[std::size_t(y * b.width + x)] = here || left;
        }
    return b;
}

// One strike as an EBLC/EBDT pair: a single index subtable of format 1 over
// image format 2 (small metrics, bit-aligned rows).
std::pair<QByteArray, QByteArray> writeStrike(const Strike& k, const std::vector<Glyph>& glyphs, int ppem, bool bold) {
    QByteArray dt;
    put32(dt, 0x00020000);
    const int first = glyphs.front().id, last = glyphs.back().id;
    std::vector<std::uint32_t> offsets;
    std::size_t gi = 0;
    for (int g = first; g <= last; ++g) {
        // Offsets count from the image data, which begins after the 4-byte version. An id without
        // a glyph repeats the next offset and so has length zero, which readStrikes also takes as
        // no picture. Ids 5 and 7 with 13 bytes each give 0, 13, 13 and, with the closing entry,
        // 26.
        offsets.push_back(std::uint32_t(dt.size() - 4));
        if (gi < glyphs.size() && glyphs[gi].id == g) {
            const Glyph& gl = glyphs[gi++];
            put8(dt, std::uint32_t(gl.height));
            put8(dt, std::uint32_t(gl.width));
            put8(dt, std::uint32_t(gl.bearingX));
            put8(dt, std::uint32_t(gl.bearingY));
            put8(dt, std::uint32_t(gl.advance));
            QByteArray bits(qsizetype((gl.ink.size() + 7) / 8), '\0');
            for (std::size_t i = 0; i < gl.ink.size(); ++i)
                if (gl.ink[i]) bits[qsizetype(i / 8)] = char(std::uint8_t(bits[qsizetype(i / 8)]) | (0x80u >> (i % 8)));
            dt += bits;
        }
    }
    // The closing offset gives the last glyph its end.
    offsets.push_back(std::uint32_t(dt.size() - 4));

    QByteArray lc;
    put32(lc, 0x00020000);
    put32(lc, 1);
    QByteArray hori = k.hori;
    if (bold) hori[2] = char(std::uint8_t(hori[2]) + 1);   // widthMax
    put32(lc, 8 + 48);                                     // the index subtable array follows
    // An 8-byte array entry, an 8-byte subtable header and the offsets: three ids need four
    // offsets, so 8 + 8 + 16 = 32.
    put32(lc, std::uint32_t(8 + 8 + 4 * offsets.size()));  // its size with the one subtable
    put32(lc, 1);
    put32(lc, 0);
    lc += hori;
    lc += k.vert;
    put16(lc, std::uint32_t(first));
    put16(lc, std::uint32_t(last));
    put8(lc, std::uint32_t(ppem));
    put8(lc, std::uint32_t(ppem));
    put8(lc, 1);
    put8(lc, std::uint32_t(k.flags));
    put16(lc, std::uint32_t(first));
    put16(lc, std::uint32_t(last));
    // Counted from the start of the index subtable array, so it skips just this one 8-byte entry.
    put32(lc, 8);
    put16(lc, 1);
    put16(lc, 2);
    put32(lc, 4);
    for (std::uint32_t o : offsets) put32(lc, o);
    return {lc, dt};
}

QByteArray nameTable(const QString& family, const QString& style) {
    QString postscript = family + QLatin1Char('-') + style;
    // PostScript names may not contain spaces: family "A B" in bold becomes "AB-Bold".
    postscript.remove(QLatin1Char(' '));
    const std::pair<int, QString> names[] = {
        {1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, postscript}};
    QByteArray out, strings;
    put16(out, 0);
    put16(out, std::size(names));
    put16(out, 6 + 12 * std::size(names));
    // The records must be sorted, and as platform, encoding and language are the same throughout,
    // the ascending ids do that. Lengths and offsets are in bytes, two for each UTF-16 unit, with
    // offsets counted from the start of the strings.
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (QChar c : text) put16(utf16, c.unicode());
        put16(out, 3);  // Windows, Unicode BMP, US English
        put16(out, 1);
        put16(out, 0x409);
        put16(out, std::uint32_t(id));
        put16(out, std::uint32_t(utf16.size()));
        put16(out, std::uint32_t(strings.size()));
        strings += utf16;
    }
    return out + strings;
}

// The sum of the table's big-endian 32-bit words, wrapping on overflow. Zero padding fills the
// last word, and assemble pads the same way in the file.
std::uint32_t checksum(const QByteArray& t) {
    QByteArray padded = t;
    while (padded.size() % 4) padded.append('\0');
    Bytes b(padded);
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4) sum += b.u32(i);
    return sum;
}

QByteArray assemble(Tables tables) {
    if (!tables.count("head") || tables.at("head").size() < 54) return {};
    // The field must be zero while both the head table's checksum and the sum over the whole file
    // are taken.
    set32(tables["head"], 8, 0);  // checkSumAdjustment, set at the end
    const auto n = std::uint32_t(tables.size());
    // Finds the largest power of two not above n, for the directory's binary search fields. Ten
    // tables give selector 3, a search range of 16 * 8 = 128 and a remainder of 160 - 128 = 32.
    std::uint32_t selector = 0;
    while ((2u << selector) <= n) ++selector;
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, 16u << selector);
    put16(out, selector);
    put16(out, n * 16 - (16u << selector));
    std::uint32_t offset = 12 + 16 * n;
    qsizetype headAt = 0;
    // The map iterates in ascending tag order, which the directory requires. Both loops must keep
    // the same order and padding, or the offsets written here would miss their tables.
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, std::uint32_t(data.size()));
        if (tag == "head") headAt = offset;
        // The directory records the true length, but the next table starts on a multiple of four:
        // 13 bytes take up 16.
        offset += std::uint32_t((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        while (out.size() % 4) out.append('\0');
    }
    set32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

// Works on a copy of the table map, so one parsed file can yield several faces.
QByteArray deriveFace(const Tables& original, const Strike& k, bool bold, const QString& family) {
    Tables t = original;
    // No outlines: the file's are empty, and a glyph loaded from them would
    // bring an advance that is not the bitmap's. No OpenType layout either:
    // raster text knows no ligatures, and the file's turns "..." into an
    // ellipsis that the smear fills in.
    for (const char* gone : {"EBLC", "EBDT", "EBSC", "FFTM", "name", "GSUB", "GPOS", "GDEF", "glyf", "loca"})
        t.erase(gone);
    std::vector<Glyph> glyphs;
    for (const Glyph& g : k.glyphs) glyphs.push_back(bold ? emboldened(g) : g);
    auto [eblc, ebdt] = writeStrike(k, glyphs, k.ascent(), bold);
    t["EBLC"] = eblc;
    t["EBDT"] = ebdt;
    t["name"] = nameTable(family, bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    // Indexing adds an empty table where one is absent, and the size check below then rejects it
    // before any field is written.
    QByteArray& os2 = t["OS/2"];
    QByteArray& head = t["head"];
    if (os2.size() < 64 || head.size() < 54) return {};
    Bytes o(os2);
    const std::uint32_t selection = o.u16(62) & ~0x61u;  // no italic, bold or regular bit
    set16(os2, 4, bold ? 700 : 400);
    // The style is stated three times, in the weight class, here and in macStyle, and the three
    // have to agree for the bold twin to be taken as bold.
    set16(os2, 62, selection | (bold ? 0x20u : 0x40u));
    set16(head, 44, bold ? 1 : 0);  // macStyle
    return assemble(std::move(t));
}

}  // namespace

struct BitmapStrikes::Data {
    Tables tables;
    std::vector<Strike> strikes;
};

// Without all four tables the strikes stay empty, but d_ is set in either case, so sizes() and
// face() need no null check.
BitmapStrikes::BitmapStrikes(const QByteArray& file) {
    auto d = std::make_shared<Data>();
    d->tables = tablesOf(file);
    const Tables& t = d->tables;
    if (t.count("EBLC") && t.count("EBDT") && t.count("head") && t.count("OS/2"))
        d->strikes = readStrikes(t.at("EBLC"), t.at("EBDT"));
    d_ = std::move(d);
}

// Strikes of equal ascent are listed once, matching face(), which uses the first that fits.
QList<int> BitmapStrikes::sizes() const {
    QList<int> out;
    for (const Strike& k : d_->strikes)
        if (k.ascent() > 0 && !out.contains(k.ascent())) out.append(k.ascent());
    std::sort(out.begin(), out.end());
    return out;
}

QByteArray BitmapStrikes::face(int emPixels, bool bold, const QString& family) const {
    for (const Strike& k : d_->strikes)
        if (k.ascent() == emPixels) return deriveFace(d_->tables, k, bold, family);
    return {};
}

QByteArray outlineFaceWithWindowsMetrics(const QByteArray& file) {
    Tables t = tablesOf(file);
    // The file asks for its typographic line metrics, which put the capitals
    // at the very top of the line; Windows lays text out with the taller
    // ones, and so do we. Its bitmaps for the small sizes would lend their
    // tight line metrics to text that is drawn from the outlines on a dense
    // screen: outlines only.
    if (t.count("OS/2") && t.at("OS/2").size() >= 64) {
        QByteArray& os2 = t["OS/2"];
        // Clears the bit that asks for typographic line metrics and leaves the other selection
        // bits alone.
        set16(os2, 62, Bytes(os2).u16(62) & ~0x80u);
    }
    for (const char* bitmaps : {"EBLC", "EBDT", "EBSC", "BDF "}) t.erase(bitmaps);
    // An unreadable file has produced an empty map, and assemble returns an empty array for want
    // of a head table.
    return assemble(std::move(t));
}

}  // namespace rt::qt
