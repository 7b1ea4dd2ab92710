#include "runtime/qt/look.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <qdrawutil.h>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>

#include "runtime/box_layout.h"
#include "runtime/font_plan.h"
#include "runtime/palette.h"
#include "runtime/qt/font_file.h"
#include "runtime/qt/paint.h"
#include "runtime/units.h"

namespace rt::qt {

namespace {

const QString kFontDir = QStringLiteral("/usr/share/wine/fonts/");
// The faces by the font plan's names for them.
const QString kSansSerif = QString::fromLatin1(kSansSerifFace);
const QString kTahoma = QString::fromLatin1(kTahomaFace);
const QString kFallback = QString::fromLatin1(kFallbackFace);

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
        f.tahoma =
            tahoma.open(QIODevice::ReadOnly) && addFace(outlineFaceWithWindowsMetrics(tahoma.readAll()), kTahoma);
    }
    return *f.tahoma;
}

// A strike of the bitmap face, regular or its bold twin.
bool needSansSerif(int size, bool bold) {
    Faces& f = faces();
    if (!f.strikes || !f.strikes->sizes().contains(size)) return false;
    const auto key = std::make_pair(size, bold);
    auto it = f.sansSerif.find(key);
    if (it == f.sansSerif.end())
        it = f.sansSerif.emplace(key, addFace(f.strikes->face(size, bold, kSansSerif), kSansSerif)).first;
    return it->second;
}

int pixels(float points) { return pointsToPixels(points); }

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

// Qt's "Windows" style, drawn at one device pixel a pixel and shown in
// blocks on a screen of two or three (paint.h), with the layer's focus
// rectangle.
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        drawInBlocks(p, opt->rect, [&](QPainter* q) {
            if (pe == PE_FrameFocusRect) {
                const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(opt);
                const QColor under =
                    f && f->backgroundColor.isValid() ? f->backgroundColor : opt->palette.color(QPalette::Button);
                drawFocusRing(*q, {opt->rect.x(), opt->rect.y(), opt->rect.width(), opt->rect.height()}, under);
                return;
            }
            QProxyStyle::drawPrimitive(pe, opt, q, w);
        });
    }

    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        drawInBlocks(p, opt->rect, [&](QPainter* q) { QProxyStyle::drawControl(ce, opt, q, w); });
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        drawInBlocks(p, opt->rect, [&](QPainter* q) { QProxyStyle::drawComplexControl(cc, opt, q, w); });
    }

    void drawItemText(QPainter* p, const QRect& r, int flags, const QPalette& pal, bool enabled, const QString& text,
                      QPalette::ColorRole role) const override {
        // A disabled text's light copy lies a pixel below and to the right.
        drawInBlocks(p, r.adjusted(0, 0, 1, 1),
                     [&](QPainter* q) { QProxyStyle::drawItemText(q, r, flags, pal, enabled, text, role); });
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
        pal.setColor(group, QPalette::Midlight, rgb(classic::kLight3D));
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
    QApplication::setFont(classicFont(boxFont()));
}

FontPlan fontPlan(const FontSpec& spec) {
    FaceSet faces;
    faces.hasStrike = needSansSerif;
    faces.hasTahoma = needTahoma;
    faces.scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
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
