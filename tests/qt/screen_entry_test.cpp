// The splash and the welcome box in Qt windows (offscreen), real Qt events.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>

#include "tests/qt/support.h"

using test::QtApp;

// Drives the start-up and about screens through their Qt widgets and checks both the windows and
// the form state behind them. Each test builds its own QtApp, which begins with Form4 open. From
// there a click or key press either ends the program or leads on to Form1 and then Form2, while
// Form5 is shown directly. A null window means that the form is not open.
TEST(QtSplash, FramelessFixedAndCentredWithItsButtonsBottomRight) {
    QtApp app;
    QWidget* w = app.window("Form4");
    ASSERT_TRUE(w);
    ASSERT_TRUE(test::waitExposed(w));
    EXPECT_EQ(w->size(), QSize(452, 338));
    // Equal minimum and maximum sizes are what stop the window from being resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Form4"));
    EXPECT_EQ(w->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(app.widget("Form4", "Command2")->geometry(), QRect(280, 304, 81, 25));
    // Right edge 368 + 81 = 449, 3 pixels inside the 452 width; the other button ends at 361,
    // leaving a gap of 7.
    EXPECT_EQ(app.widget("Form4", "Command1")->geometry(), QRect(368, 304, 81, 25));
    EXPECT_EQ(qobject_cast<QPushButton*>(app.widget("Form4", "Command1"))->text(), QStringLiteral("Начать"));
    EXPECT_EQ(w->focusWidget(), app.widget("Form4", "Command1"));
}

TEST(QtSplash, CloseEndsTheProgramAndShowsNothingElse) {
    QtApp app;
    QTest::mouseClick(app.widget("Form4", "Command2"), Qt::LeftButton);
    EXPECT_TRUE(app.ended);
    EXPECT_EQ(app.program.runtime().loadedCount(), 0);
    EXPECT_EQ(app.window("Form1"), nullptr);
}

TEST(QtSplash, StartShowsTheWelcomeBoxWithoutCloseBox) {
    QtApp app;
    QTest::keyClick(app.widget("Form4", "Command1"), Qt::Key_Space);
    QWidget* w = app.window("Form1");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(app.window("Form4"), nullptr);
    EXPECT_EQ(app.program.module1.Counter, 1);
    EXPECT_EQ(w->size(), QSize(286, 144));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zornex 2.8e (GOLD EDITION)"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(w->focusWidget(), app.widget("Form1", "Command2")) << "the left OK";
    QTest::keyClick(app.widget("Form1", "Command2"), Qt::Key_Return);
    EXPECT_TRUE(app["Form2"].shown());
    EXPECT_FALSE(app["Form1"].loaded());
}

TEST(QtAboutBox, HasACloseBoxOpensAtItsPlaceAndItsCloseEndsTheProgram) {
    QtApp app;
    app["Form5"].Show();
    // Form5 is already showing, so a form stays loaded when the splash goes.
    app["Form4"].Unload();
    QWidget* w = app.window("Form5");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // geometry() leaves out the window frame, so 252, 208 is the corner of the client area.
    EXPECT_EQ(w->geometry(), QRect(252, 208, 264, 159));
    w->close();
    EXPECT_FALSE(app["Form5"].loaded());
    EXPECT_TRUE(app.ended);
}
