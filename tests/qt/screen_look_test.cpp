// The look of the screens in Qt windows (offscreen): the classic faces, the
// colours, edges, shapes and pictures of the design tables, the program icon,
// and every text whole in its control.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTextEdit>

#include "runtime/form.h"
#include "runtime/qt/font_file.h"
#include "runtime/qt/label.h"
#include "runtime/qt/look.h"
#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"
#include "tests/qt/look_support.h"
#include "tests/qt/support.h"

using test::AllScreens;
using test::Pixels;
using test::QtApp;
using test::specOf;

namespace {

// QFontInfo answers with the family that Qt matched, not the one that was asked for, so a face
// that failed to load shows up here under the name of its substitute.
std::string faceOf(const QFont& f) { return QFontInfo(f).family().toStdString(); }

// One font of the design tables and what it must resolve to. pixelSize is the point size at 96
// dots per inch: 8.25 pt * 96 / 72 = 11 pixels, 29.25 pt gives 39.
struct FaceCase {
    rt::FontSpec spec;
    const char* family;
    int pixelSize;
    int lineHeight;  // 0: not checked
    // Chooses the set of checks: a bitmap face must not scale smoothly and is known by its style
    // name, while an outline face is checked by its ascent and the gap above its capitals.
    bool bitmap;
};

// The classic faces: the bitmap "MS Sans Serif" at the three sizes it was
// drawn for (cells of 13, 16 and 20 pixels), Tahoma for the rest.
const FaceCase kFaces[] = {
    {{"MS Sans Serif", 8.25f, false}, "MS Sans Serif", 11, 13, true},
    {{"MS Sans Serif", 8.25f, true}, "MS Sans Serif", 11, 13, true},
    {{"MS Sans Serif", 9.75f, true}, "MS Sans Serif", 13, 16, true},
    {{"MS Sans Serif", 12.0f, true}, "MS Sans Serif", 16, 20, true},
    {{"MS Sans Serif", 18.0f, true}, "Tahoma", 24, 0, false},
    {{"Tahoma", 14.25f, true}, "Tahoma", 19, 0, false},
    {{"Tahoma", 18.0f, true}, "Tahoma", 24, 0, false},
    {{"Tahoma", 29.25f, true}, "Tahoma", 39, 0, false},
};

// Looks a font up by its whole spec, so the same name and size in another weight is another case.
// Null means that the tables do not hold the font; callers assert on it, which makes a new font in
// a design fail until it gets a row here.
const FaceCase* faceCase(const rt::FontSpec& spec) {
    for (const FaceCase& c : kFaces)
        if (c.spec == spec) return &c;
    return nullptr;
}

}  // namespace

// ---- fonts --------------------------------------------------------------------

// The strikes written as faces of their own read back as the same strikes:
// a face written from a face read back is the same bytes, and its bold twin
// is the bold twin of the original.
TEST(QtLookFonts, StrikeFacesReadBackAsWritten) {
    // The test reads the installed font file itself rather than a loaded face, so it needs no
    // QtApp, but it does need the font package at this path.
    QFile file(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "fonts-wine's MS Sans Serif";
    const rt::qt::BitmapStrikes original(file.readAll());
    // These are em sizes in pixels, not the cell heights: the strike of size 11 has the 13 pixel
    // cell, 13 has 16, and 16 has 20.
    ASSERT_EQ(original.sizes(), QList<int>({11, 13, 16}));
    const QString family = QStringLiteral("Round Trip");
    for (int size : original.sizes()) {
        SCOPED_TRACE(size);
        const QByteArray regular = original.face(size, false, family);
        const QByteArray bold = original.face(size, true, family);
        // Asserted before the round trip, because face() answers an unknown size with an empty
        // array and two empty arrays would compare equal further down.
        ASSERT_FALSE(regular.isEmpty());
        ASSERT_NE(regular, bold);
        // A written face holds a single strike, so reading it back must list just this size,
        // although the original lists three.
        const rt::qt::BitmapStrikes again(regular);
        EXPECT_EQ(again.sizes(), QList<int>({size}));
        EXPECT_EQ(again.face(size, false, family), regular);
        EXPECT_EQ(again.face(size, true, family), bold);
        // A size without a strike gives an empty array instead of the nearest strike: for 11 this
        // asks for 12, which nobody drew.
        EXPECT_TRUE(again.face(size + 1, false, family).isEmpty());
        // A bold face reads back as ordinary strikes under its own size; nothing in the reader
        // undoes the smear.
        const rt::qt::BitmapStrikes boldAgain(bold);
        EXPECT_EQ(boldAgain.sizes(), QList<int>({size}));
        // Bold once more smears once more.
        EXPECT_NE(boldAgain.face(size, true, family), bold);
    }
    // Empty, senseless and truncated data must all end in an empty size list. The last array is
    // given its length of 6 because it starts with a zero byte and would otherwise be taken for an
    // empty string.
    for (const QByteArray& junk : {QByteArray(), QByteArray(300, '\xff'), QByteArray("\0\1\0\0\0\7", 6)})
        EXPECT_TRUE(rt::qt::BitmapStrikes(junk).sizes().isEmpty());
}

// Checks each row of kFaces twice over: against the literal values of the row, and against the
// plan that the font layer makes for the same spec. A change to the plan alone or to the table
// alone therefore fails.
TEST(QtLookFonts, EachFontOfTheTablesIsItsClassicFace) {
    QtApp app(false);  // the host loads the faces
    // Asserted first, since without the installed faces each row below would fail with a
    // misleading substitute.
    ASSERT_EQ(rt::qt::bitmapSansSerifSizes(), QList<int>({11, 13, 16})) << "fonts-wine's MS Sans Serif";
    ASSERT_TRUE(rt::qt::haveTahoma()) << "fonts-wine's Tahoma";
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.spec.name + " " + std::to_string(c.spec.size) + (c.spec.bold ? " bold" : ""));
        const QFont f = rt::qt::classicFont(c.spec);
        const QFontInfo info(f);
        EXPECT_EQ(info.family().toStdString(), c.family);
        const rt::FontPlan plan = rt::qt::fontPlan(c.spec);
        EXPECT_EQ(info.family().toStdString(), plan.family) << "drawn as the layer's plan says";
        // The font asks for bold both when a bold face of its own is used and when the regular one
        // is thickened, so either flag of the plan must show up here.
        EXPECT_EQ(f.bold(), plan.boldFace || plan.embolden);
        // For TahomaAsStrike the requested pixel size is not compared with the plan. The size that
        // Qt resolved is still compared with the table right after.
        if (plan.face != rt::Face::TahomaAsStrike) {
            EXPECT_EQ(f.pixelSize(), plan.pixelSize);
        }
        EXPECT_EQ(info.pixelSize(), c.pixelSize);
        EXPECT_EQ(QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()), !c.bitmap);
        if (c.lineHeight) {
            EXPECT_EQ(QFontMetrics(f).height(), c.lineHeight);
        }
        if (c.bitmap) {
            EXPECT_EQ(info.styleName().toStdString(), c.spec.bold ? "Bold" : "Regular");
        } else {
            // Laid out with the Windows line metrics: a full em above the
            // baseline, so capitals keep a gap to the top of their line.
            EXPECT_GE(QFontMetricsF(f).ascent(), c.pixelSize - 0.5);
            // The rectangle is relative to the baseline with y growing downwards, so its top is
            // negative and ascent + capTop is the free space above the capitals. For a 24 pixel
            // face that must be at least 3.6 pixels.
            const qreal capTop = QFontMetricsF(f).tightBoundingRect(QStringLiteral("ФОРМАТ0")).top();
            EXPECT_GE(QFontMetricsF(f).ascent() + capTop, 0.15 * c.pixelSize);
        }
    }
}

// Walks all forms of the running program and compares the font each widget really carries with the
// row for its control's spec. A font that has no row stops the test, so kFaces has to grow along
// with the designs.
TEST(QtLookFonts, EveryControlAndScreenShowsItsTableFont) {
    AllScreens app;
    int checked = 0;
    for (rt::Form* form : app.program.runtime().forms()) {
        const FaceCase* screenFace = faceCase(form->design().font);
        ASSERT_TRUE(screenFace) << form->name() << ": a screen font not in the table";
        EXPECT_EQ(faceOf(app.host.window(*form)->font()), screenFace->family) << form->name();
        for (const auto& c : form->controls()) {
            QWidget* w = app.host.widget(*c);
            // Shapes and lines carry no text, and a control without a widget has no font to ask
            // for.
            if (!w || c->kind() == rt::Kind::Shape || c->kind() == rt::Kind::Line) continue;
            const FaceCase* face = faceCase(specOf(*c));
            ASSERT_TRUE(face) << form->name() << "." << c->key() << ": a font not in the table";
            const QFontInfo info(w->font());
            EXPECT_EQ(info.family().toStdString(), face->family) << form->name() << "." << c->key();
            EXPECT_EQ(info.pixelSize(), face->pixelSize) << form->name() << "." << c->key();
            ++checked;
        }
    }
    // Keeps the test from passing on an empty or nearly empty walk.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(faceOf(QApplication::font()), "MS Sans Serif") << "message boxes";
}

// Draws the same character with the regular and the bold font at one position and compares the two
// images pixel by pixel. This holds for the bitmap sizes only, hence the three sizes of the loop.
TEST(QtLookFonts, BoldBitmapTextIsTheRegularOneSmearedOnePixelToTheRight) {
    QtApp app(false);
    for (float size : {8.25f, 9.75f, 12.0f}) {
        const QFont regular = rt::qt::classicFont({"MS Sans Serif", size, false});
        const QFont bold = rt::qt::classicFont({"MS Sans Serif", size, true});
        // Raster text has no ligatures: three periods stay three periods.
        for (const QFont& f : {regular, bold})
            EXPECT_EQ(QFontMetrics(f).horizontalAdvance(QStringLiteral("...")),
                      3 * QFontMetrics(f).horizontalAdvance(QStringLiteral(".")));
        for (const QString& ch : {QStringLiteral("Ж"), QStringLiteral("l"), QStringLiteral("щ"), QStringLiteral("8")}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 pt").arg(ch).arg(size).toStdString());
            // The smear adds one column on the right, so the advance must grow by one as well, or
            // neighbouring bold letters would touch.
            EXPECT_EQ(QFontMetrics(bold).horizontalAdvance(ch), QFontMetrics(regular).horizontalAdvance(ch) + 1);
            // The baseline at (5, 22) in a 40 x 30 image leaves room on each side, so neither the
            // glyph nor its extra column is cut off.
            const auto draw = [&](const QFont& f) {
                QImage img(40, 30, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter p(&img);
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(QPoint(5, 22), ch);
                return img;
            };
            const QImage r = draw(regular), b = draw(bold);
            int ink = 0;
            for (int y = 0; y < r.height(); ++y)
                for (int x = 1; x < r.width(); ++x) {
                    // A bold pixel is inked where the regular glyph has ink at the same place or
                    // one pixel to the left: a stem in column 7 must fill columns 7 and 8. Since x
                    // - 1 is read, the loop starts at 1.
                    const bool expected = r.pixel(x, y) != 0xffffffff || r.pixel(x - 1, y) != 0xffffffff;
                    EXPECT_EQ(b.pixel(x, y) != 0xffffffff, expected) << x << "," << y;
                    ink += r.pixel(x, y) != 0xffffffff;
                    // Bitmap text has no grey edges.
                    EXPECT_TRUE(r.pixel(x, y) == 0xffffffff || r.pixel(x, y) == 0xff000000);
                }
            // Two blank images would satisfy the comparison above, so the glyph must have left
            // some ink.
            EXPECT_GT(ink, 5);
        }
    }
}

// ---- colours, edges, shapes -------------------------------------------------------

namespace {

enum class Probe : std::uint8_t { Ink, Corner, BottomRight };

// One pixel probe on one control. The index picks an element of a control array, as the 0 of
// Line1(0) does further down; the rows here all have -1.
struct ColourCase {
    const char* form;
    const char* control;
    int index;
    Probe probe;
    QColor colour;
};

// Ink: some pixels of the control have the colour (its text). Corner: the
// top-left pixel of its contents (background beside the text). BottomRight:
// its last pixel, behind which lies whatever is under a transparent label.
// clang-format off
const ColourCase kColours[] = {
    {"Form1", "Label2", -1, Probe::Ink, QColor(0, 0, 255)},
    {"Form1", "Label1", -1, Probe::Ink, QColor(0, 0, 0)},
    {"Form1", "Label1", -1, Probe::Corner, QColor(192, 192, 192)},
    {"Form2", "Label1", -1, Probe::Ink, QColor(255, 0, 0)},
    {"Form2", "Label3", -1, Probe::Ink, QColor(0, 0, 255)},
    {"Form2", "Label4", -1, Probe::Ink, QColor(0, 0, 0)},
    {"Form3", "Lbl", -1, Probe::Ink, QColor(0, 0, 255)},
    {"format", "Label2", -1, Probe::Corner, QColor(224, 224, 224)},
    {"format", "Label2", -1, Probe::Ink, QColor(0, 0, 0)},
    {"save", "Label2", -1, Probe::Ink, QColor(0, 128, 0)},
    {"save", "text1", -1, Probe::Corner, QColor(224, 224, 224)},
    {"save2", "Label2", -1, Probe::Corner, QColor(224, 224, 224)},
    {"drvspase", "Text1", -1, Probe::Corner, QColor(255, 255, 255)},
    {"drvspase", "Text1", -1, Probe::Ink, QColor(128, 0, 0)},
    {"drvspase", "Label7", -1, Probe::Corner, QColor(128, 128, 128)},
    {"drvspase", "Label7", -1, Probe::Ink, QColor(0, 0, 0)},
    {"drvspase", "Label1", -1, Probe::BottomRight, QColor(0, 0, 255)},  // over the blue circle
    {"drvspase", "Label2", -1, Probe::BottomRight, QColor(255, 0, 255)},  // over the magenta one
    {"calc", "Label1", -1, Probe::Corner, QColor(255, 255, 255)},
    {"calc", "Label1", -1, Probe::Ink, QColor(0, 0, 255)},
    {"scand", "Label1", -1, Probe::Corner, QColor(224, 224, 224)},
    {"scand", "Label1", -1, Probe::Ink, QColor(255, 0, 0)},
    {"scand", "Label3", -1, Probe::Ink, QColor(255, 0, 0)},
    {"scand", "Label5", -1, Probe::Ink, QColor(0, 128, 0)},
    {"scand", "Text1", -1, Probe::Corner, QColor(224, 224, 224)},
    {"titri", "Lbl", -1, Probe::Corner, QColor(192, 192, 192)},
};
// clang-format on

QRect contentsOf(QWidget* w) {
    // A text edit paints its text in a viewport child. The viewport's geometry is given in the
    // edit's own coordinates and leaves out the border and scroll bars, so it serves like
    // contentsRect() does for other widgets.
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->viewport()->geometry();
    return w->contentsRect();
}

}  // namespace

// Probes a picture of the whole window, not of the control alone, because the BottomRight rows
// need to see the shape that lies under a transparent label. Positions in the control are
// therefore shifted by its origin in the window.
TEST(QtLookColours, TextsAndBackgroundsHaveTheColoursOfTheTables) {
    AllScreens app;
    for (const ColourCase& c : kColours) {
        SCOPED_TRACE(std::string(c.form) + "." + c.control);
        QWidget* w = app.at(c.form, c.control, c.index);
        if (!w) continue;
        const Pixels shot(w->window());
        const QPoint origin = w->mapTo(w->window(), QPoint(0, 0));
        switch (c.probe) {
        // Only exact matches count, and the blended edge pixels of smooth text do not match. A few
        // pixels are enough to prove the colour, while asking for more would depend on the text.
        case Probe::Ink: EXPECT_GT(shot.count(QRect(origin, w->size()), c.colour), 3); break;
        case Probe::Corner: EXPECT_EQ(shot.at(origin + contentsOf(w).topLeft()), c.colour); break;
        case Probe::BottomRight: EXPECT_EQ(shot.at(origin + QPoint(w->width() - 1, w->height() - 1)), c.colour); break;
        }
    }
}

// Sets colours on the control, as a handler would, and looks at the widget straight afterwards;
// nothing here waits between the two steps.
TEST(QtLookColours, AChangedTextColourShowsAtOnce) {
    AllScreens app;
    rt::Control& verdict = *app["drvspase"].peek("Label7");
    QWidget* w = app.host.widget(verdict);
    for (const QColor& c : {QColor(0, 192, 0), QColor(192, 192, 0), QColor(255, 0, 0)}) {
        verdict.setForeColor(rt::Color::Rgb(c.red(), c.green(), c.blue()));
        EXPECT_GT(Pixels(w).count(w->rect(), c), 3) << c.name().toStdString();
    }
    rt::Control& link = *app["Form2"].peek("Label4");
    QWidget* l = app.host.widget(link);
    link.setForeColor(rt::Color::Rgb(0, 0, 255));
    EXPECT_GT(Pixels(l).count(l->rect(), QColor(0, 0, 255)), 3);
    // The old colour must be gone altogether: a repaint over the former text would leave some of
    // its pixels behind.
    EXPECT_EQ(Pixels(l).count(l->rect(), QColor(0, 0, 0)), 0);
    // A system colour in place of an RGB value; it must resolve to black here, which brings back
    // the look from before the change.
    link.setForeColor(rt::Color::ButtonText());
    EXPECT_EQ(Pixels(l).count(l->rect(), QColor(0, 0, 255)), 0);
    EXPECT_GT(Pixels(l).count(l->rect(), QColor(0, 0, 0)), 3);
}

// Reads single pixels of the two-pixel borders. A sunken edge is dark then black on the left and
// top, and light then white on the right and bottom, going from left to right or downwards. An
// etched edge is a dark line with a white one beside it, to its right or below.
TEST(QtLookEdges, BordersAreClassicSunkenAndEtchedEdges) {
    AllScreens app;
    const QColor dark(128, 128, 128), black(0, 0, 0), white(255, 255, 255), light(192, 192, 192);
    struct Case {
        const char* form;
        const char* control;
        bool etched;
    };
    // clang-format off
    const Case cases[] = {
        {"Form1", "Label1", false},   {"Form3", "Lbl", false},      {"save", "Label1", false},
        {"format", "Picture1", false}, {"drvspase", "Text1", false}, {"calc", "label3", false},
        {"Form2", "Frame2", true},     {"Form2", "Frame1", true},    {"titri", "Frame1", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + "." + c.control);
        QWidget* w = app.at(c.form, c.control);
        if (!w) continue;
        const Pixels px(w);
        // The last column and row, so r - 1 and b - 1 address the inner line of the two-pixel
        // edge.
        const int r = w->width() - 1, b = w->height() - 1;
        if (c.etched) {
            // The edge runs half a caption line down, caption or not.
            const int top = QFontMetrics(w->font()).height() / 2 - 1;
            // Four pixels away from the corner, where the side line runs undisturbed. With a 13
            // pixel caption line, top is 13 / 2 - 1 = 5, so the side is read in row 9, and row 4
            // must still be free of the edge.
            EXPECT_EQ(px.at(0, top + 4), dark);
            EXPECT_EQ(px.at(1, top + 4), white);
            EXPECT_EQ(px.at(r - 1, b - 4), dark);
            EXPECT_EQ(px.at(r, b - 4), white);
            EXPECT_EQ(px.at(r / 2, b), white);
            EXPECT_EQ(px.at(r / 2, b - 1), dark);
            EXPECT_NE(px.at(r / 2, top - 1), dark) << "above the edge";
        } else {
            // Each side is read at its middle, because light and dark lines meet at the corners
            // and the colour there depends on which was drawn last.
            EXPECT_EQ(px.at(0, b / 2), dark);
            EXPECT_EQ(px.at(1, b / 2), black);
            EXPECT_EQ(px.at(r / 2, 0), dark);
            EXPECT_EQ(px.at(r / 2, 1), black);
            EXPECT_EQ(px.at(r, b / 2), white);
            EXPECT_EQ(px.at(r - 1, b / 2), light);
            EXPECT_EQ(px.at(r / 2, b), white);
            EXPECT_EQ(px.at(r / 2, b - 1), light);
        }
    }
}

// The vertical bar must stand there in the freshly opened screens and the horizontal one must not,
// since these boxes wrap their text.
TEST(QtLookEdges, TextBoxesHaveTheirScrollBars) {
    AllScreens app;
    for (const char* form : {"drvspase", "scand"}) {
        auto* t = qobject_cast<QTextEdit*>(app.at(form, "Text1"));
        ASSERT_TRUE(t) << form;
        EXPECT_TRUE(t->verticalScrollBar()->isVisible()) << form;
        EXPECT_FALSE(t->horizontalScrollBar()->isVisible()) << form;
        EXPECT_EQ(t->verticalScrollBar()->width(), 16) << form;
    }
}

// A circle's diameter is the shorter side of its box and it sits in the middle of the longer one.
// Both boxes are taller than wide, so the circle touches the left edge in the middle row and
// leaves a gap above and below.
TEST(QtLookShapes, CirclesAreTheLargestInTheirBoxWithBordersInPixels) {
    AllScreens app;
    struct Case {
        const char* shape;
        QColor fill;
        int border;
    };
    for (const Case& c : {Case{"Shape2", QColor(0, 0, 255), 3}, Case{"Shape1", QColor(255, 0, 255), 1}}) {
        SCOPED_TRACE(c.shape);
        QWidget* w = app.at("drvspase", c.shape);
        if (!w) continue;
        QWidget* win = w->window();
        const Pixels shot(win);
        const QPoint o = w->mapTo(win, QPoint(0, 0));
        const int side = std::min(w->width(), w->height());
        const int cy = w->height() / 2, cx = w->width() / 2;
        // Along the middle row: the border from the left edge, then fill.
        int run = 0;
        while (run < 10 && shot.at(o + QPoint(run, cy)) == QColor(0, 0, 0)) ++run;
        // The run of black pixels from the left edge is the border width in pixels. The scan gives
        // up after 10, so a shape filled with black fails instead of running on.
        EXPECT_EQ(run, c.border);
        // Skips two pixels past the border, where rim and fill may blend: with a border of 3,
        // columns 0 to 2 are black and column 5 is read.
        EXPECT_EQ(shot.at(o + QPoint(c.border + 2, cy)), c.fill);
        // Above and below the circle, within the taller box, lies the screen.
        const int gap = (w->height() - side) / 2;
        // The probe above the circle reads row gap - 1, which has to lie inside the box and clear
        // of the rim.
        ASSERT_GE(gap, 2);
        EXPECT_EQ(shot.at(o + QPoint(cx, gap - 1)), QColor(192, 192, 192));
        // The middle of the border at the circle's top: 3 / 2 = 1 is the second of three rows, 1 /
        // 2 = 0 the only row of a thin one.
        EXPECT_EQ(shot.at(o + QPoint(cx, gap + c.border / 2)), QColor(0, 0, 0));
        EXPECT_EQ(shot.at(o + QPoint(cx, gap + c.border + 1)), c.fill);
        EXPECT_EQ(shot.at(o + QPoint(0, 0)), QColor(192, 192, 192)) << "the corner lies outside";
    }
}

TEST(QtLookShapes, RectanglesAndLinesHaveTheirColoursAndWidths) {
    AllScreens app;
    // The welcome box's blue outline, transparent inside.
    QWidget* frame = app.at("Form1", "Shape1");
    ASSERT_TRUE(frame);
    const Pixels welcome(frame->window());
    const QPoint o = frame->mapTo(frame->window(), QPoint(0, 0));
    const QColor blue(0, 0, 255), grey(192, 192, 192);
    // Row 40 and column 4 keep clear of the corners. Blue in column 0 with grey in column 1 shows
    // that the outline is one pixel wide.
    EXPECT_EQ(welcome.at(o + QPoint(0, 40)), blue);
    EXPECT_EQ(welcome.at(o + QPoint(frame->width() - 1, 40)), blue);
    EXPECT_EQ(welcome.at(o + QPoint(4, frame->height() - 1)), blue);
    EXPECT_EQ(welcome.at(o + QPoint(1, 40)), grey);
    EXPECT_EQ(welcome.at(o + QPoint(4, 4)), grey);

    // The magenta lines, four pixels thick, in front of the blue circle.
    QWidget* line = app.at("drvspase", "Line1", 0);
    ASSERT_TRUE(line);
    const Pixels compression(line->window());
    const QColor magenta(255, 0, 255);
    // The line's ends are in design units, 15 to a pixel: the middle of 1440 and 2280 is 1860,
    // which is column 124.
    const int x = (1440 + 2280) / 2 / 15;  // halfway along, in the screen's pixels
    int thickness = 0;
    // Counts the magenta rows in this one column; the range of rows is chosen wide enough to hold
    // both lines.
    for (int y = 50; y < 80; ++y) thickness += compression.at(x, y) == magenta;
    // Line1(0) is level; Line1(1) drops 4 pixels over its length and crosses
    // this column 2 pixels lower, so both together are 6 thick here.
    EXPECT_EQ(thickness, 6);
    EXPECT_EQ(compression.at(x, 60), blue) << "above the lines lies the circle";
}

namespace {

// Images are compared with ==, which also looks at the pixel format, so both sides are first
// brought to the same one.
QImage asRgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

// The grab of a widget, its device pixels as an image without a ratio.
QImage grabbed(QWidget* w) {
    QImage i = asRgb(w->grab().toImage());
    i.setDevicePixelRatio(1);
    return i;
}

}  // namespace

// Compares whole images for equality, which only works because the pictures are shown unscaled.
// The asserted sizes of the two files are what the cuts below rely on.
TEST(QtLookPictures, BitmapsAtNaturalSizeFromTheTopLeftCorner) {
    AllScreens app;
    const QImage logo = asRgb(QImage(QStringLiteral(":/assets/logo.bmp")));
    const QImage splash = asRgb(QImage(QStringLiteral(":/assets/splash.jpg")));
    ASSERT_EQ(logo.size(), QSize(91, 68));
    ASSERT_EQ(splash.size(), QSize(454, 340));

    // The logo fills its image control, which has its size.
    EXPECT_EQ(grabbed(app.at("Form2", "Image2")), logo);
    // In a picture box it starts inside the sunken edge and is cut there.
    for (const char* form : {"format", "Formlast"}) {
        QWidget* box = app.at(form, "Picture1");
        ASSERT_TRUE(box);
        // The sunken edge takes two pixels on each side, and the picture's own corner (0, 0) must
        // land on the first pixel inside it.
        const QRect inner = box->rect().adjusted(2, 2, -2, -2);
        EXPECT_EQ(grabbed(box).copy(inner), logo.copy(QRect(QPoint(0, 0), inner.size()))) << form;
    }
    // The splash fills the screen, its last two columns and rows cut off;
    // compared above the buttons.
    QWidget* start = app.window("Form4");
    ASSERT_EQ(start->size(), QSize(452, 338));
    EXPECT_EQ(grabbed(start).copy(0, 0, 452, 300), splash.copy(0, 0, 452, 300));
}

namespace {

// A form made for the stretch test. At 15 units to a pixel, Wide is 300 x 100 pixels, and Small
// and Cut are both 60 x 40. Those two show the same bitmap and differ in stretch alone, so one
// must scale it and the other must cut it. The design is static and so outlives the form that is
// built from it.
const rt::FormDesign& pictureProbe() {
    static const rt::FormDesign d{
        .name = "pictures",
        .caption = "Pictures",
        .clientWidth = 6000,
        .clientHeight = 3000,
        .controls =
            {
                {.kind = rt::Kind::Image,
                 .name = "Wide",
                 .left = 0,
                 .top = 0,
                 .width = 4500,
                 .height = 1500,
                 .picture = "computer.svg",
                 .stretch = true},
                {.kind = rt::Kind::Image,
                 .name = "Small",
                 .left = 0,
                 .top = 1500,
                 .width = 900,
                 .height = 600,
                 .picture = "logo.bmp",
                 .stretch = true},
                {.kind = rt::Kind::Image,
                 .name = "Cut",
                 .left = 1500,
                 .top = 1500,
                 .width = 900,
                 .height = 600,
                 .picture = "logo.bmp"},
            },
    };
    return d;
}

}  // namespace

// Builds the expected images by hand with the same kind of painting and compares them with the
// widgets pixel for pixel. A change of render hints on either side is enough to make them differ.
TEST(QtLookPictures, StretchedPicturesFillTheirBox) {
    // Host, runtime and form are declared in the order in which they depend on each other, so they
    // are destroyed the other way round.
    rt::qt::QtHost host;
    host.setQuitHandler([] {});  // the last unload here must not end the tests' event loops
    rt::Runtime runtime(host);
    rt::Form form(runtime, pictureProbe());
    runtime.add(form);
    form.Show();
    const auto w = [&](const char* name) { return host.widget(*form.peek(name)); };

    // The vector clip art, drawn at the box's size rather than scaled from
    // its own, over the screen's face.
    QImage art(300, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the art leaves parts of its box unpainted.
    art.fill(Qt::transparent);
    QPainter a(&art);
    a.setRenderHint(QPainter::Antialiasing);
    // The renderer fills the given rectangle without regard to the drawing's own proportions,
    // which is what stretching means here.
    QSvgRenderer(QStringLiteral(":/assets/computer.svg")).render(&a, QRectF(0, 0, 300, 100));
    // Painting has to be finished before the image is used as a source below.
    a.end();
    // Draws a picture over the screen's grey, scaled smoothly to the given size. The art already
    // has the size of its box and is only blended; the logo goes from 91 x 68 to 60 x 40, so its
    // proportions change.
    const auto onFace = [](const QImage& picture, const QSize& size) {
        QImage out(size, QImage::Format_RGB32);
        out.fill(QColor(192, 192, 192));
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
        return out;
    };
    EXPECT_EQ(grabbed(w("Wide")), onFace(art, art.size()));

    const QImage logo = asRgb(QImage(QStringLiteral(":/assets/logo.bmp")));
    EXPECT_EQ(grabbed(w("Small")), onFace(logo, QSize(60, 40)));
    EXPECT_EQ(grabbed(w("Cut")), logo.copy(0, 0, 60, 40));
    // The form is unloaded while runtime and host still exist.
    form.Unload();
}

// Counts navy pixels before and after the value is set, on the assumption that 50 is half of the
// bar's range.
TEST(QtLookProgress, TheBarFillsFromTheLeftInBlocks) {
    AllScreens app;
    rt::Control& bar = *app["format"].peek("pbr");
    auto* w = qobject_cast<QProgressBar*>(app.host.widget(bar));
    ASSERT_TRUE(w);
    const QColor navy(0, 0, 128);
    EXPECT_EQ(Pixels(w).count(w->rect(), navy), 0) << "empty at the start";
    bar.setValue(50);
    const Pixels px(w);
    const int half = w->width() / 2;
    // Ten pixels on either side of the middle are left out, since the fill ends with a block and
    // need not stop exactly at half the width.
    EXPECT_GT(px.count(QRect(0, 0, half - 10, w->height()), navy), 100);
    EXPECT_EQ(px.count(QRect(half + 10, 0, w->width() - half - 10, w->height()), navy), 0);
    // Blocks with gaps between them along the middle row.
    int blocks = 0;
    // Counts the steps from another colour to navy, which are the left edges of blocks. A solid
    // bar would give one at most, so more than ten proves the gaps. The loop starts at 1 because
    // it looks at the pixel before.
    for (int x = 1; x < half; ++x) blocks += px.at(x, w->height() / 2) == navy && px.at(x - 1, w->height() / 2) != navy;
    EXPECT_GT(blocks, 10);
}

// ---- the icon ---------------------------------------------------------------------

TEST(QtLookIcon, EveryWindowAndBoxCarriesTheProgramIconButTheAboutBox) {
    AllScreens app;
    // The two images of the icon file, 32 x 32 and 16 x 16, in 16 colours.
    QImageReader ico(QStringLiteral(":/assets/icon.ico"));
    // Keyed by width, so an icon file with two images of the same width would end up short and
    // fail the size check.
    std::map<int, QImage> images;
    for (int i = 0; i < ico.imageCount(); ++i) {
        ASSERT_TRUE(ico.jumpToImage(i));
        const QImage image = ico.read();
        ASSERT_FALSE(image.isNull());
        images[image.width()] = image;
    }
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images.count(16) && images.count(32));
    for (const auto& [size, image] : images) {
        std::set<QRgb> colours;
        // Only opaque pixels count as colours of the image; the transparent ones belong to its
        // mask.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), 16u) << size;
    }
    // Compares the icon with the images of the file at both sizes. availableSizes() is compared as
    // a list, so the order matters too: 32 before 16. Looking up images[size] adds nothing to the
    // map, as both keys were asserted above.
    const auto check = [&](QWidget* w, const std::string& what) {
        const QIcon icon = w->windowIcon();
        EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16)})) << what;
        for (int size : {16, 32})
            EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
                      images[size].convertToFormat(QImage::Format_ARGB32))
                << what << " " << size;
    };
    for (rt::Form* f : app.program.runtime().forms()) {
        QWidget* w = app.host.window(*f);
        if (f->name() == "Form5") {
            // No icon of its own: the window manager shows its own default.
            EXPECT_FALSE(w->testAttribute(Qt::WA_SetWindowIcon));
            // windowIcon() falls back to the application's icon when a window has none. A null
            // icon therefore also means that none is set on the application, so the other windows
            // and boxes need theirs set one by one.
            EXPECT_TRUE(w->windowIcon().isNull());
        } else {
            check(w, f->name());
        }
    }
    bool seen = false;
    // MsgBox() returns only when its box is closed, so the checks have to run from a timer inside
    // the box's own event loop. It polls because the first ticks may come before the box is open.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto boxes = app.host.openBoxes();
        if (boxes.empty()) return;
        check(boxes.back(), "a message box");
        seen = true;
        // Closing the box lets the MsgBox() call below return; without it the test would hang.
        boxes.back()->done(QMessageBox::Ok);
    });
    poll.start(10);
    app["Form2"].MsgBox("text", 64, "title");
    EXPECT_TRUE(seen);
}

// ---- labels break lines at blanks ----------------------------------------------------

namespace {

// A text, the width to wrap it in, and the lines expected. The width is given as a piece of text
// and measured with the font, so the cases do not depend on pixel counts.
struct WrapCase {
    const char* text;
    const char* fits;  // the widest line the width is measured from
    std::vector<const char*> lines;
};

// What is between two lines of a wrapped text: blanks or a line break, or
// nothing where a word too wide for a line was broken.
QString between(const QString& text, const rt::qt::TextLine& a, const rt::qt::TextLine& b) {
    // The characters that neither line shows. For "один два три" broken after "два", a is 0 + 8
    // and b starts at 9, so this is mid(8, 1), one blank. Line b must be the one that follows a.
    return text.mid(a.start + a.length, b.start - a.start - a.length);
}

// True for an empty string as well, so a caller that wants to rule out a broken word must test for
// emptiness separately.
bool onlyBlanksAndBreaks(const QString& s) {
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

}  // namespace

// Runs wrapAtBlanks() without a label. In the first case "BAD-" would just fit on the first line,
// so only the rule about blanks can send the whole word to the next one. An empty line between two
// breaks stays as a line of its own.
TEST(QtLookWrap, LinesBreakAtBlanksAndLineBreaksOnly) {
    QtApp app(false);
    const QFont font = rt::qt::classicFont({"MS Sans Serif", 8.25f, true});
    const WrapCase cases[] = {
        // Qt's own line breaking would end the first line after the hyphen.
        {"добавлено несколько BAD-блоков.", "добавлено несколько BAD-", {"добавлено несколько", "BAD-блоков."}},
        {"один два три", "один два", {"один два", "три"}},
        {"один   два три", "один   два", {"один   два", "три"}},  // the blanks at a break go
        {"строка\r\nещё одна", "ещё одна", {"строка", "ещё одна"}},
        {"строка\n\nпосле пустой", "после пустой", {"строка", "", "после пустой"}},
        {"0-ую до/после", "до/после", {"0-ую", "до/после"}},
        // A word wider than a line breaks where it must.
        {"Сверхдлинноеслово", "Сверхдлин", {"Сверхдлин", "ноеслово"}},
    };
    for (const WrapCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Rounded up, because a width cut down to whole pixels could be a fraction too narrow for
        // the very text it was measured from.
        const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(c.fits))));
        std::vector<std::string> got;
        for (const rt::qt::TextLine& l : rt::qt::wrapAtBlanks(text, font, width))
            got.push_back(text.mid(l.start, l.length).toStdString());
        EXPECT_EQ(got, std::vector<std::string>(c.lines.begin(), c.lines.end())) << c.text << " in " << width << " px";
    }
    // Lines stand one line pitch apart.
    const auto lines = rt::qt::wrapAtBlanks(QStringLiteral("a\nb\nc"), font, 100);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].top - lines[1].top, lines[1].top - lines[0].top);
    // The pitch is the full line height of the font, with no extra leading between lines.
    EXPECT_EQ(lines[1].top - lines[0].top, QFontMetrics(font).height());
}

// Every caption of every label, as designed and as the handlers set it
// later, breaks only at blanks in the lines its label draws.
TEST(QtLookWrap, EveryLabelTextBreaksOnlyAtBlanks) {
    AllScreens app;
    int labels = 0, wrapped = 0;
    bool sawHyphenWord = false;
    for (const test::Text& t : test::allTexts(app)) {
        if (t.control->kind() != rt::Kind::Label) continue;
        auto* label = qobject_cast<rt::qt::Label*>(app.host.widget(*t.control));
        ASSERT_TRUE(label) << test::where(t);
        ++labels;
        // A label can be asked how it would break a text it does not show, so captions that are
        // set only later are checked without running their handlers here.
        const std::vector<rt::qt::TextLine> lines = label->linesOf(t.text);
        ASSERT_FALSE(lines.empty()) << test::where(t);
        wrapped += lines.size() > 1;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const QString gap = between(t.text, lines[i], lines[i + 1]);
            // An empty gap means that a word was split in the middle; anything other than blanks
            // and breaks in it would be characters that no line shows.
            EXPECT_TRUE(!gap.isEmpty() && onlyBlanksAndBreaks(gap))
                << test::where(t) << ": a line ends with \""
                << t.text.mid(lines[i].start, lines[i].length).toStdString() << "\"";
        }
        for (const rt::qt::TextLine& l : lines) {
            const QString part = t.text.mid(l.start, l.length);
            sawHyphenWord |= part.contains(QStringLiteral("BAD-блоков."));
            // Guards the other direction: a line kept whole must still fit the label. The small
            // allowance absorbs rounding in the fractional text widths.
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(part), label->contentsRect().width() + 0.01)
                << test::where(t);
        }
        // What the label shows is what it breaks: the caption it holds now.
        if (QString::fromStdString(t.control->Caption()) == t.text) {
            EXPECT_EQ(label->text(), t.text);
        }
    }
    EXPECT_GT(labels, 40);
    // Without enough labels of several lines the gap check above would hardly have run.
    EXPECT_GT(wrapped, 10);
    EXPECT_TRUE(sawHyphenWord) << "the formatting run's text keeps \"BAD-блоков.\" on one line";
}

// ---- every text whole ---------------------------------------------------------------

TEST(QtLookFit, EveryTextShowsWholeInItsControl) {
    // Checks each text that a control shows or is given later, in the font its widget has.
    // textCut() returns a description of what is cut, and an empty one means that the text is
    // whole.
    AllScreens app;
    const std::vector<test::Text> texts = test::allTexts(app);
    EXPECT_GT(texts.size(), 100u);
    int needClassic = 0;
    for (const test::Text& t : texts) {
        QWidget* w = app.host.widget(*t.control);
        ASSERT_TRUE(w) << test::where(t);
        const test::Cut cut = test::textCut(w, t.text, w->font());
        EXPECT_TRUE(cut.isEmpty()) << test::where(t) << ": " << cut.toStdString() << " in " << faceOf(w->font());
        // Where the stand-in font would cut it, the classic face is the one
        // drawing it.
        const QFont fallback = rt::qt::fallbackFont(specOf(*t.control));
        // Measures the same text again in the fallback font. If that would cut it, the widget must
        // not be using the fallback's family, or the fit above would rest on a wrong measurement.
        if (!test::textCut(w, t.text, fallback).isEmpty()) {
            ++needClassic;
            EXPECT_NE(faceOf(w->font()), faceOf(fallback)) << test::where(t);
        }
    }
    RecordProperty("texts", int(texts.size()));
    // Both numbers only go into the test report; how many texts need the classic face does not
    // decide the result.
    RecordProperty("cut_with_the_fallback_font", needClassic);
}

// Tests the check itself: textCut() must find texts that are plainly too long and pass those that
// fit, or the test above would prove nothing. The same over-long kind of word counts as cut in a
// label but as whole in the text box of drvspase, which wraps it by letters.
TEST(QtLookFit, TheCheckFindsCutTexts) {
    AllScreens app;
    struct Case {
        const char* form;
        const char* control;
        const char* text;
        bool whole;
    };
    // clang-format off
    const Case cases[] = {
        {"Form1", "Label1", "Добро пожаловать", true},
        {"Form1", "Label1", "Добропожаловатьвпрограммубыстрогоформатирования", false},  // one word, too wide
        {"Form1", "Label1", "раз два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать", false},
        {"Form1", "Label2", "Для начала нажмите", true},
        {"Form1", "Label2", "Для начала нажмите \"ОК\" для отмены нажмите \"CANCEL\", а для отмены отмены нажмите ещё раз", false},
        {"Form1", "Command1", "OK", true},
        {"Form1", "Command1", "ФОРМАТИРОВАНИЕ", false},
        {"Form3", "Option1", "Быстрое", true},
        {"Form3", "Option1", "Быстрое форматирование без проверки", false},
        {"Form3", "Frame2", "Доп. Опции", true},
        {"Form3", "Frame2", "Дополнительные опции форматирования", false},
        {"drvspase", "Text1", "короткие слова переносятся", true},
        {"drvspase", "Text1", "Сверхдлинноеслово, которое в строку не входит, переносится по буквам", true},
        {"calc", "label3", "1234", true},
        {"calc", "label3", "12345678901234567890123456789012", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        QWidget* w = app.at(c.form, c.control);
        ASSERT_TRUE(w);
        // The text is handed to textCut() and not set as the caption, so the screens stay
        // unchanged from one case to the next.
        EXPECT_EQ(test::textCut(w, QString::fromUtf8(c.text), w->font()).isEmpty(), c.whole)
            << c.form << "." << c.control << " \"" << c.text << "\"";
    }
}
