// Helpers for the tests of the look: whether a text shows whole in the widget
// of a control, the captions that handlers put into controls later, and pixel
// reading from grabbed windows.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "runtime/form.h"
#include "runtime/qt/widgets.h"
#include "tests/qt/support.h"

// Readable failures.
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}
inline void PrintTo(const QImage& i, std::ostream* os) { *os << "image " << i.width() << "x" << i.height(); }

namespace test {

// Why a text does not show whole; empty when it does.
using Cut = QString;

inline QString plain(const std::string& s) {
    return QString::fromStdString(s).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// A label wraps at blanks within its contents; a text is cut when a word is
// wider than that or the ink of the last line runs below it.
// Where the ink of `text` lies around its baseline: exactly from the
// outlines of an outline face, from the glyphs' boxes in a bitmap face (whose
// glyph advances Qt 6.4 spoils when it is asked for a path of them).
inline QRectF inkOf(const QString& text, const QFont& font) {
    const QFontInfo info(font);
    if (!QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()))
        return QFontMetricsF(font).tightBoundingRect(text);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path.boundingRect();
}

inline Cut labelCut(const QLabel* l, const QString& text, const QFont& font) {
    const QRect cr = l->contentsRect();
    const QFontMetricsF fm(font);
    qreal inkBottom = 0;
    Cut cut;
    // The lines the label draws, laid out by the host's own line breaker.
    const std::vector<rt::qt::TextLine> lines = rt::qt::wrapAtBlanks(text, font, cr.width());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const rt::qt::TextLine& line = lines[i];
        const QString part = text.mid(line.start, line.length).trimmed();
        // A break with nothing between the lines split a word too wide for
        // the label.
        if (cut.isEmpty() && i + 1 < lines.size() && lines[i + 1].start == line.start + line.length)
            cut = QStringLiteral("a word is wider than %1 px: broken after \"%2\"").arg(cr.width()).arg(part);
        const qreal width = fm.horizontalAdvance(part);
        if (cut.isEmpty() && width > cr.width() + 0.01)
            cut = QStringLiteral("\"%1\" is %2 px wide in %3 px").arg(part).arg(width).arg(cr.width());
        if (!part.isEmpty()) inkBottom = std::max(inkBottom, line.top + fm.ascent() + inkOf(part, font).bottom());
    }
    // Glyphs land on whole pixels: half a pixel is rounding, not a cut.
    if (cut.isEmpty() && inkBottom > cr.height() + 0.5)
        cut = QStringLiteral("the text runs to %1 px in %2 px").arg(inkBottom).arg(cr.height());
    return cut;
}

// One line in a box: as wide as the box at most, and its ink as high.
inline Cut lineCut(const QString& text, const QFont& font, const QRect& box) {
    const QFontMetricsF fm(font);
    const qreal width = fm.horizontalAdvance(text);
    if (width > box.width() + 0.01) return QStringLiteral("%1 px wide in %2 px").arg(width).arg(box.width());
    const qreal ink = inkOf(text, font).height();
    if (ink > box.height() + 0.01) return QStringLiteral("%1 px high in %2 px").arg(ink).arg(box.height());
    return {};
}

// Whether `text` shows whole in `w`, the widget of a control, drawn in `font`.
inline Cut textCut(QWidget* w, const QString& text, const QFont& font) {
    if (text.isEmpty()) return {};
    if (auto* l = qobject_cast<QLabel*>(w)) return labelCut(l, text, font);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // Measured with the black frame a focused button wears.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.features = QStyleOptionButton::DefaultButton;
        return lineCut(text, font, b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b));
    }
    if (auto* o = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(o);
        opt.text = text;
        QRect box = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o);
        box.setTop(0);
        box.setHeight(o->height());
        return lineCut(text, font, box);
    }
    if (auto* f = qobject_cast<rt::qt::FrameBox*>(w))
        return lineCut(text, font, QRect(0, 0, f->width() - 2 * rt::qt::FrameBox::kTitleLeft, f->height()));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QMargins m = e->textMargins();
        // The edit keeps two pixels aside and one above and below the text.
        return lineCut(text, font, e->contentsRect().marginsRemoved(m).adjusted(2, 1, -2, -1));
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // A box with a scroll bar may run longer than its height, but its
        // lines wrap at word boundaries, and no word may be wider.
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(t->document()->documentMargin());
        doc.setDefaultTextOption(t->document()->defaultTextOption());
        doc.setPlainText(text);
        doc.setTextWidth(t->viewport()->width());
        if (doc.idealWidth() > doc.textWidth() + 0.01)
            return QStringLiteral("%1 px wide in %2 px").arg(doc.idealWidth()).arg(doc.textWidth());
        if (t->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && doc.size().height() > t->viewport()->height())
            return QStringLiteral("%1 px high in %2 px").arg(doc.size().height()).arg(t->viewport()->height());
        return {};
    }
    return QStringLiteral("no text in a %1").arg(QString::fromLatin1(w->metaObject()->className()));
}

// Captions and texts that handlers set later, by screen and control.
struct LaterTexts {
    const char* form;
    const char* control;
    int index;
    std::vector<const char*> texts;
};

inline const std::vector<LaterTexts>& laterTexts() {
    // clang-format off
    static const std::vector<LaterTexts> t = {
        {"Form3", "Lbl", -1,
         {"Сохраняет все системные файлы WINDOWS 95/98/NT/2000 на дискетах(215 дискет минимум).",
          "Проверить диск на наличие ошибок перед форматированием.",
          "Позволяет увеличить объем HDD на 200% после форматирования. Время сжатия от 20 минут до 30 часов.",
          "Позволяет вычислить объем вашего диска до/после сжатия.",
          "Запустить одну из дополнительных опций. Пометьте ОДНУ из доп.опций флажком.", "ЭТО Я - QUICK HELP SYSTEM!",
          "Очистить оглавление диска.", "Полное форматирование всех жестких дисков.",
          "Пропустить нулевую дорожку для дальнейшего ее использования системой.",
          "Поддержка новой FAT64 для ускорения работы системы.",
          "Старая система FAT32 поддерживает диски большого объема."}},
        {"format", "Label5", -1,
         {"Затем будет спалена ваша звуковая карта (если она есть), затем мы спалим вашу видеокарту (уж она точно "
          "есть). Затем перепишем вам BiOS. Ну и хватит."}},
        {"format", "Label2", -1, {"1", "50", "88", "100"}},
        {"titri", "Lbl", -1, {"ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ НАШИМ ОТМОРОЖЕНЫМ БРАТЬЯМ ПО РАЗУМУ:"}},
        {"titri", "Label2", -1, {"Умбрику"}},
        {"titri", "Label3", 0, {"Тарвелу"}},
        {"titri", "Label3", 1, {"Сквозину"}},
        {"titri", "Label3", 2, {"Пелтуну"}},
        {"titri", "Label4", -1, {"Спасибо вам за то, что такие ЛАМЕРЫ как вы существуют!!!"}},
        {"save", "text1", -1, {"меньше минуты", "5869", "1000"}},
        {"save", "Lbl", -1, {"ПОДОЖДИТЕ..."}},
        {"save", "Label1", -1, {"8", "88", "100"}},
        {"save2", "Label2", -1, {"1000", "5869"}},
        {"drvspase", "Label7", -1,
         {"Отлично", "Хорошо", "Неплохо", "Нормально", "Не очень", "Хреново", "М-м-м да...", "#$@дь, пи@#^ц"}},
        {"calc", "label3", -1, {"8888888888888888", "0000000000000000"}},
        {"calc", "Label1", -1, {"88888888888888888", "007"}},
    };
    // clang-format on
    return t;
}

// Every screen loaded and shown, with its widgets laid out.
struct AllScreens : QtApp {
    AllScreens() {
        for (rt::Form* f : program.runtime().forms()) f->Show();
    }
    QWidget* at(const char* form, const char* control, int index = -1) {
        QWidget* w = widget(form, control, index);
        EXPECT_TRUE(w) << form << "." << control;
        return w;
    }
};

inline const rt::FontSpec& specOf(const rt::Control& c) {
    return c.design().font.empty() ? c.form().design().font : c.design().font;
}

struct Text {
    const rt::Control* control;
    QString text;
};

// The texts of every control: as designed, and as handlers set them later.
inline std::vector<Text> allTexts(QtApp& app) {
    std::vector<Text> out;
    for (rt::Form* form : app.program.runtime().forms())
        for (const auto& c : form->controls())
            if (!c->design().caption.empty()) out.push_back({c.get(), plain(c->design().caption)});
    for (const LaterTexts& later : laterTexts()) {
        const rt::Control* c = app.program.screen(later.form).peek(later.control, later.index);
        EXPECT_TRUE(c) << later.form << "." << later.control;
        if (!c) continue;
        for (const char* t : later.texts) out.push_back({c, QString::fromUtf8(t)});
    }
    return out;
}

inline std::string where(const Text& t) {
    return t.control->form().name() + "." + t.control->key() + " \"" + t.text.toStdString() + "\"";
}

// Colours of a grabbed widget, in its own logical pixels.
class Pixels {
public:
    explicit Pixels(QWidget* w) : image_(w->grab().toImage().convertToFormat(QImage::Format_RGB32)) {
        dpr_ = image_.devicePixelRatio();
    }
    QColor at(int x, int y) const { return image_.pixelColor(int(x * dpr_), int(y * dpr_)); }
    QColor at(QPoint p) const { return at(p.x(), p.y()); }
    // How many device pixels of `r` (logical) have exactly this colour.
    int count(const QRect& r, const QColor& c) const {
        int n = 0;
        const QRect d(int(r.x() * dpr_), int(r.y() * dpr_), int(r.width() * dpr_), int(r.height() * dpr_));
        for (int y = d.top(); y <= d.bottom(); ++y)
            for (int x = d.left(); x <= d.right(); ++x)
                if (image_.pixel(x, y) == c.rgb()) ++n;
        return n;
    }
    const QImage& image() const { return image_; }

private:
    QImage image_;
    qreal dpr_ = 1;
};

}  // namespace test
