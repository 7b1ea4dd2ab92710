// The screens on a dense screen (offscreen, two device pixels a pixel): twice
// the size in device pixels, pictures, the bitmap face and every edge as
// clean blocks of four device pixels, and every text still whole.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

#include "runtime/qt/look.h"
#include "runtime/qt/qt_host.h"
#include "tests/qt/look_support.h"

using test::AllScreens;

namespace {

QImage deviceImage(QWidget* w) {
    QImage i = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    i.setDevicePixelRatio(1);
    return i;
}

QImage rgb(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

// Each pixel of `picture` (from its corner `from`) as a 2 x 2 block of
// `device`, from the device pixel `at`; the number of blocks that differ.
int blocksDiffering(const QImage& device, QPoint at, const QImage& picture, const QRect& from) {
    int wrong = 0;
    for (int y = from.top(); y <= from.bottom(); ++y)
        for (int x = from.left(); x <= from.right(); ++x) {
            const QRgb want = picture.pixel(x, y);
            const QPoint d = at + 2 * (QPoint(x, y) - from.topLeft());
            if (device.pixel(d) != want || device.pixel(d + QPoint(1, 0)) != want ||
                device.pixel(d + QPoint(0, 1)) != want || device.pixel(d + QPoint(1, 1)) != want)
                ++wrong;
        }
    return wrong;
}

}  // namespace

TEST(QtHiDpi, TheScreenHasTwoDevicePixelsAPixel) { EXPECT_EQ(qApp->devicePixelRatio(), 2.0); }

TEST(QtHiDpi, EveryWindowIsTwiceItsSizeInDevicePixels) {
    AllScreens app;
    for (rt::Form* form : app.program.runtime().forms()) {
        SCOPED_TRACE(form->name());
        QWidget* w = app.host.window(*form);
        ASSERT_TRUE(w);
        const QSize logical(rt::qt::px(form->design().clientWidth), rt::qt::px(form->design().clientHeight));
        EXPECT_EQ(w->size(), logical);
        const QPixmap shot = w->grab();
        EXPECT_EQ(shot.devicePixelRatio(), 2.0);
        EXPECT_EQ(shot.size(), logical * 2);
    }
}

TEST(QtHiDpi, BitmapsBecomeCleanBlocksOfFourDevicePixels) {
    AllScreens app;
    const QImage splash = rgb(QStringLiteral(":/assets/splash.jpg"));
    const QImage logo = rgb(QStringLiteral(":/assets/logo.bmp"));
    // The splash above the buttons.
    EXPECT_EQ(blocksDiffering(deviceImage(app.window("Form4")), QPoint(0, 0), splash, QRect(0, 0, 452, 300)), 0);
    // The logo in its image control and inside a picture box's edge.
    EXPECT_EQ(blocksDiffering(deviceImage(app.at("Form2", "Image2")), QPoint(0, 0), logo, logo.rect()), 0);
    QWidget* box = app.at("Formlast", "Picture1");
    ASSERT_TRUE(box);
    EXPECT_EQ(blocksDiffering(deviceImage(box), QPoint(4, 4), logo, QRect(0, 0, box->width() - 4, box->height() - 4)),
              0);
}

TEST(QtHiDpi, TheClipArtIsTheBitmapInBlocksToo) {
    AllScreens app;
    const QImage art = rgb(QStringLiteral(":/assets/computer.bmp"));
    QWidget* w = app.at("Form2", "Image1");
    ASSERT_TRUE(w);
    ASSERT_EQ(art.size(), w->size());
    EXPECT_EQ(blocksDiffering(deviceImage(w), QPoint(0, 0), art, art.rect()), 0);
}

namespace {

// A widget drawn at one device pixel a pixel (its own painting, on a
// picture of that ratio), every pixel doubled.
QImage doubledOnePixel(QWidget* w) {
    QImage one(w->size(), QImage::Format_RGB32);
    one.setDevicePixelRatio(1);
    one.fill(Qt::magenta);
    w->render(&one);
    one = one.scaled(w->size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return one;
}

}  // namespace

// As the classic desktop shows a program of its time at 200 %: the bitmap
// face is the strike itself, each of its pixels a block of four device
// pixels, and every control is its one-pixel picture doubled.
TEST(QtHiDpi, TheBitmapFaceAndEveryEdgeAreDrawnInBlocksOfFour) {
    AllScreens app;
    auto* label = qobject_cast<QLabel*>(app.at("scand", "Label2"));
    ASSERT_TRUE(label);
    const QFontInfo info(label->font());
    EXPECT_FALSE(QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()))
        << "the strike, in " << info.family().toStdString();
    int compared = 0;
    for (const char* form : {"scand", "Form3", "format", "drvspase", "Form1"})
        for (const auto& c : app.program.screen(form).controls()) {
            QWidget* w = app.host.widget(*c);
            if (!w || !w->isVisible() || c->kind() == rt::Kind::TextBox) continue;
            SCOPED_TRACE(std::string(form) + "." + c->key());
            EXPECT_EQ(deviceImage(w), doubledOnePixel(w).convertToFormat(QImage::Format_RGB32));
            ++compared;
        }
    EXPECT_GT(compared, 20);
    // And the ink is there: a label's caption, twice its one-pixel height.
    const QImage shot = deviceImage(label);
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) < 96;
    EXPECT_GT(ink, 100);
    EXPECT_EQ(ink % 4, 0) << "whole blocks of four";
}

TEST(QtHiDpi, EveryTextShowsWholeInItsControl) {
    AllScreens app;
    const std::vector<test::Text> texts = test::allTexts(app);
    EXPECT_GT(texts.size(), 100u);
    for (const test::Text& t : texts) {
        QWidget* w = app.host.widget(*t.control);
        ASSERT_TRUE(w) << test::where(t);
        const test::Cut cut = test::textCut(w, t.text, w->font());
        EXPECT_TRUE(cut.isEmpty()) << test::where(t) << ": " << cut.toStdString() << " in "
                                   << QFontInfo(w->font()).family().toStdString();
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// At two device pixels a pixel the offscreen screen is 400 x 300 pixels,
// smaller than the main screen and others: a centred screen that does not
// fit keeps its title bar and top-left corner on the work area instead of
// going off its top or left.
TEST(QtHiDpi, ACentredScreenLargerThanTheWorkAreaKeepsItsTopLeftOnIt) {
    AllScreens app;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    int larger = 0;
    for (rt::Form* form : app.program.runtime().forms()) {
        if (form->design().startPosition != rt::StartPosition::CenterScreen) continue;
        SCOPED_TRACE(form->name());
        QWidget* w = app.host.window(*form);
        ASSERT_TRUE(w);
        const QRect client = w->geometry();
        const bool framed = form->design().border != rt::FormBorder::None;
        if (client.width() > area.width() || client.height() > area.height()) ++larger;
        EXPECT_GE(client.left(), area.left());
        // Room above for a title bar, where there is one.
        EXPECT_GE(client.top(), area.top() + (framed ? 1 : 0));
        if (client.width() <= area.width()) {
            EXPECT_LE(std::abs(client.center().x() - area.center().x()), 1) << "fits across: centred";
        }
    }
    EXPECT_GT(larger, 0) << "some screen is larger than this work area";
}
