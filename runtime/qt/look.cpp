#include "runtime/qt/look.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QScreen>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include "runtime/font_plan.h"
#include "runtime/palette.h"
#include "runtime/qt/font_file.h"
#include "runtime/units.h"

namespace rt::qt {

namespace {

const QString kFontDir = QStringLiteral("/usr/share/wine/fonts/");
const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kTahoma = QStringLiteral("Tahoma");
const QString kFallback = QStringLiteral("DejaVu Sans");

// Each face is made and registered the first time a font asks for it: the
// splash needs one strike of the bitmap face, most screens no bold twin and
// no Tahoma.
struct Faces {
    bool loaded = false;
    std::optional<bool> tahoma;  // unset: not tried yet
    std::optional<BitmapStrikes> strikes;
    std::map<std::pair<int, bool>, bool> sansSerif;  // (em pixels, bold): registered
};

Faces& faces() {
    static Faces f;
    return f;
}

bool addFace(const QByteArray& face, const QString& family) {
    const int id = face.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(face);
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

void loadClassicFaces() {
    Faces& f = faces();
    if (f.loaded) return;
    f.loaded = true;
    QFile file(kFontDir + QStringLiteral("ms_sans_serif.ttf"));
    if (file.open(QIODevice::ReadOnly)) f.strikes.emplace(file.readAll());
}

bool needTahoma() {
    Faces& f = faces();
    if (!f.tahoma) {
        // Only the regular Tahoma: the bold file of fonts-wine is drawn
        // hardly heavier than the regular one, while Qt's emboldened regular
        // face looks like the real bold.
        QFile tahoma(kFontDir + QStringLiteral("tahoma.ttf"));
        f.tahoma = tahoma.open(QIODevice::ReadOnly) &&
                   addFace(outlineFaceWithWindowsMetrics(tahoma.readAll()), kTahoma);
    }
    return *f.tahoma;
}

// A strike of the bitmap face, regular or its bold twin.
bool needSansSerif(int size, bool bold) {
    Faces& f = faces();
    if (!f.strikes || !f.strikes->sizes().contains(size)) return false;
    const auto key = std::make_pair(size, bold);
    auto it = f.sansSerif.find(key);
    if (it == f.sansSerif.end()) it = f.sansSerif.emplace(key, addFace(f.strikes->face(size, bold, kSansSerif), kSansSerif)).first;
    return it->second;
}

int pixels(float points) { return pointsToPixels(points); }

// A bitmap face drawn on a screen of two device pixels a pixel would come
// out half its size; there, all text is in outline faces.
bool onePixelPerPixel() { return !qGuiApp || qGuiApp->devicePixelRatio() == 1.0; }

QFont sized(const QString& family, const FontSpec& spec) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels(spec.size));
    f.setBold(spec.bold);
    return f;
}

// On a screen of more device pixels than pixels the bitmap face would be
// drawn at its own pixel size, half as large or less. The outline Tahoma
// stands in for it there, scaled to the bitmap's line and stretched to its
// width, so that texts break into the same lines and fit the same controls
// as they do in the bitmap face.
QFont outlineLike(const QFont& bitmap, const FontSpec& spec) {
    static QHash<QString, QFont> made;
    const QString key = QStringLiteral("%1/%2").arg(bitmap.pixelSize()).arg(spec.bold);
    if (auto it = made.constFind(key); it != made.constEnd()) return *it;
    static const QString sample = QString::fromUtf8(
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?\"'()-/");
    const QFontMetricsF classic(bitmap);
    QFont f = sized(kTahoma, spec);
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    // Lines no further apart than the bitmap's (a layout starts each line
    // on a whole pixel) and the baseline no lower.
    for (qreal px = f.pixelSize(); px > f.pixelSize() * 0.8; px -= 0.05) {
        f.setPointSizeF(px * 72 / dpi);
        const QFontMetricsF m(f);
        if (std::ceil(m.height()) <= classic.height() && m.ascent() <= classic.ascent()) break;
    }
    const qreal width = QFontMetricsF(f).horizontalAdvance(sample);
    if (width > 0) f.setStretch(std::clamp(int(std::lround(100 * classic.horizontalAdvance(sample) / width)), 50, 200));
    made.insert(key, f);
    return f;
}

// ---- the style -------------------------------------------------------------

// Qt's "Windows" style, with the option button's mark drawn pixel for pixel
// as the classic one instead of as smoothed circles.
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (pe == PE_IndicatorRadioButton) {
            drawOptionMark(opt, p);
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        if (ce == CE_ProgressBar) {
            if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(opt)) {
                drawProgress(*bar, p);
                return;
            }
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }

private:
    // The classic bar: a sunken edge, a gap of the face colour, and blocks
    // two thirds as wide as they are high, two pixels apart, from the left.
    static void drawProgress(const QStyleOptionProgressBar& bar, QPainter* p) {
        const QPalette& pal = bar.palette;
        qDrawWinPanel(p, bar.rect, pal, true, &pal.brush(QPalette::Button));
        const QRect inner = bar.rect.adjusted(3, 3, -3, -3);
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        if (inner.isEmpty() || range <= 0) return;
        const qint64 done = std::clamp<qint64>(qint64(bar.progress) - bar.minimum, 0, range);
        const int end = inner.left() + int(inner.width() * done / range);
        const int block = std::max(1, inner.height() * 2 / 3);
        p->save();
        p->setClipRect(inner);
        for (int x = inner.left(); x < end; x += block + 2)
            p->fillRect(QRect(x, inner.top(), block, inner.height()), pal.color(QPalette::Highlight));
        p->restore();
    }

    // 12 x 12: outer ring dark above-left (d) and white below-right (w),
    // inner ring black (k) and light (l), the well (f) and the dot (*).
    static void drawOptionMark(const QStyleOption* opt, QPainter* p) {
        static const char* const kMark[12] = {
            "    dddd    ", "  ddkkkkdd  ", " dkkffffklw ", " dkfffffflw ", "dkfff**ffflw", "dkff****fflw",
            "dkff****fflw", "dkfff**ffflw", " dkfffffflw ", " dllffffllw ", "  wwllllww  ", "    wwww    ",
        };
        const QPalette& pal = opt->palette;
        const bool enabled = opt->state & State_Enabled;
        const bool on = opt->state & State_On;
        const QColor well = enabled && !(opt->state & State_Sunken) ? pal.color(QPalette::Base)
                                                                      : pal.color(QPalette::Button);
        const QColor dot = enabled ? pal.color(QPalette::Text) : pal.color(QPalette::Dark);
        const QPoint at = opt->rect.topLeft() + QPoint((opt->rect.width() - 12) / 2, (opt->rect.height() - 12) / 2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                QColor c;
                switch (kMark[y][x]) {
                case 'd': c = pal.color(QPalette::Dark); break;
                case 'w': c = pal.color(QPalette::Light); break;
                case 'k': c = pal.color(QPalette::Shadow); break;
                case 'l': c = pal.color(QPalette::Midlight); break;
                case 'f': c = well; break;
                case '*': c = on ? dot : well; break;
                default: continue;
                }
                p->fillRect(QRect(at + QPoint(x, y), QSize(1, 1)), c);
            }
        p->restore();
    }
};

}  // namespace

void installClassicLook() {
    if (QStyle* windows = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(new ClassicStyle(windows));

    const auto rgb = [](std::uint32_t c) { return QColor::fromRgb(QRgb(c)); };
    const QColor face = rgb(classic::kFace), text = rgb(classic::kText), window = rgb(classic::kWindow);
    QPalette pal;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, face);
        pal.setColor(group, QPalette::Button, face);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::Base, window);
        pal.setColor(group, QPalette::AlternateBase, window);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::Light, rgb(classic::kLight));
        // The inner light edge is the face colour itself on the classic
        // desktop: raised edges show one white line, sunken ones one white
        // line outside.
        pal.setColor(group, QPalette::Midlight, face);
        pal.setColor(group, QPalette::Mid, rgb(classic::kMid));
        pal.setColor(group, QPalette::Dark, rgb(classic::kDark));
        pal.setColor(group, QPalette::Shadow, rgb(classic::kShadow));
        pal.setColor(group, QPalette::Highlight, rgb(classic::kHighlight));
        pal.setColor(group, QPalette::HighlightedText, rgb(classic::kHighlightText));
        pal.setColor(group, QPalette::ToolTipBase, rgb(classic::kToolTip));
        pal.setColor(group, QPalette::ToolTipText, text);
    }
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, rgb(classic::kGrayText));
    QApplication::setPalette(pal);

    loadClassicFaces();
    for (const QString& name : {kSansSerif, kTahoma})
        QFont::insertSubstitutions(name, {kFallback, QStringLiteral("Liberation Sans")});
    // Message boxes and anything else without a font of its own.
    QApplication::setFont(classicFont(FontSpec{kSansSerif.toStdString(), 8.25f, false}));
}

FontPlan fontPlan(const FontSpec& spec) {
    FaceSet faces;
    faces.hasStrike = needSansSerif;
    faces.hasTahoma = needTahoma;
    faces.wholePixels = onePixelPerPixel();
    return planFont(spec, faces);
}

QFont classicFont(const FontSpec& spec) {
    const FontPlan plan = fontPlan(spec);
    QFont f(QString::fromStdString(plan.family));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(plan.pixelSize);
    // A face of its own or the regular one emboldened: with only the regular
    // Tahoma loaded, Qt emboldens it.
    f.setBold(plan.boldFace || plan.embolden);
    switch (plan.face) {
    case Face::SansSerifStrike: f.setStyleStrategy(QFont::PreferBitmap); break;
    case Face::TahomaAsStrike: {
        QFont strike = sized(kSansSerif, FontSpec(kSansSerif.toStdString(), spec.size, spec.bold));
        strike.setStyleStrategy(QFont::PreferBitmap);
        return outlineLike(strike, spec);
    }
    default: break;
    }
    if (plan.letterSpacing) f.setLetterSpacing(QFont::AbsoluteSpacing, plan.letterSpacing);
    return f;
}

QFont fallbackFont(const FontSpec& spec) { return sized(kFallback, spec); }

QList<int> bitmapSansSerifSizes() {
    QList<int> out;
    if (faces().strikes)
        for (int size : faces().strikes->sizes())
            if (needSansSerif(size, false) && needSansSerif(size, true)) out.append(size);
    return out;
}

bool haveTahoma() { return needTahoma(); }

// The two 16-colour images of the icon file, read by Qt's ICO reader: no
// PNG to decode and no other image plugin to load at the first window.
QIcon programIcon() {
    static const QIcon icon(QStringLiteral(":/assets/icon.ico"));
    return icon;
}

}  // namespace rt::qt
