/*
 * Lays out and draws a message box by the forms layer's rules while QMessageBox still supplies the
 * dialog, its icon and its OK button. Showing the box computes the layout once, swaps Qt's text
 * label for a widget that draws the given lines, and moves the window into place. The stored
 * layout is then applied again whenever Qt asks for a new one. Event filters take over the
 * painting of the button and the handling of the keys that the layer gives a meaning to.
 */
#include "runtime/qt/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "runtime/qt/look.h"
#include "runtime/qt/paint.h"
#include "runtime/window_place.h"

namespace rt::qt {

namespace {

BoxIcon boxIconOf(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical: return BoxIcon::Stop;
    case QMessageBox::Question: return BoxIcon::Question;
    case QMessageBox::Warning: return BoxIcon::Exclamation;
    case QMessageBox::Information: return BoxIcon::Information;
    case QMessageBox::NoIcon: break;
    }
    return BoxIcon::None;
}

// The box's text, drawn in the lines it is given.
class BoxText : public QWidget {
public:
    BoxText(QWidget* parent, QStringList lines, int lineHeight)
        : QWidget(parent), lines_(std::move(lines)), lineHeight_(lineHeight) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Line i starts at i times the line height, so with 13 pixels a line the third one starts
        // at 26. The lines are already broken, and each is drawn as a single line.
        for (int i = 0; i < lines_.size(); ++i)
            style()->drawItemText(&p, QRect(0, i * lineHeight_, width(), lineHeight_),
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, palette(), true, lines_[i],
                                  QPalette::WindowText);
    }

private:
    QStringList lines_;
    int lineHeight_;
};

}  // namespace

// The OK button drawn as the layer's push button, its caption centred.
class OkLook : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true for a paint event keeps the button's own painting from running over this one.
    // Other events pass through, so the button still tracks its focus and its pressed state, which
    // are read here.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* ok = static_cast<QAbstractButton*>(watched);
        QPainter painter(ok);
        drawInBlocks(&painter, ok->rect(), [&](QPainter* q) {
            const QFontMetricsF fm(ok->font());
            PlacedLines lines;
            lines.texts << ok->text();
            // The 0.01 keeps a rounding error in the metrics from adding a pixel: 13.005 gives 13,
            // while 13.2 still gives 14.
            lines.places = look::placeLines(
                {float(fm.horizontalAdvance(ok->text()))}, int(std::ceil(fm.ascent() + fm.descent() - 0.01)),
                look::pushButtonLook(ok->width(), ok->height(), false, false).caption, Align::Center, true);
            drawPushButton(*q, *ok, lines, ok->hasFocus(), ok->isDown());
        });
        return true;
    }
};

Key keyOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Escape: return Key::Escape;
    default: return Key::Other;
    }
}

// The box filters its own events as well as the button's, so a key follows the same rule whichever
// of the two receives it. The painting filter is a child of the box and is deleted with it.
LaidOutBox::LaidOutBox(Icon icon, const QString& title, const QString& text, QWidget* parent, int depth)
    : QMessageBox(icon, title, text, QMessageBox::Ok, parent), depth_(depth) {
    setFont(classicFont(boxFont()));
    if (QAbstractButton* ok = button(QMessageBox::Ok)) {
        ok->setFont(font());
        ok->installEventFilter(new OkLook(this));
        // The box's keys are the layer's rule (boxKey), not the button's own.
        ok->installEventFilter(this);
    }
    installEventFilter(this);
}

// Keys without a meaning here go on to Qt. The others stop here even when the rule says to do
// nothing, as otherwise the button or the dialog would act on them too. The button's down state is
// what carries a press over to the event that follows it.
bool LaidOutBox::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QMessageBox::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const Key key = keyOf(k);
    if (key == Key::Other) return false;
    QAbstractButton* ok = button(QMessageBox::Ok);
    switch (boxKey(key, e->type() == QEvent::KeyPress, k->isAutoRepeat(), ok && ok->isDown())) {
    case BoxKey::PressOk:
        if (ok) ok->setDown(true);
        break;
    case BoxKey::Dismiss:
        if (ok) ok->setDown(false);
        done(QMessageBox::Ok);
        break;
    case BoxKey::Nothing: break;
    }
    return true;
}

void LaidOutBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Laying out again then would move the box from where the user had put it.
    if (!e->spontaneous()) applyLayout();
}

void LaidOutBox::applyLayout() {
    // These are Qt's internal object names. If the label or the button box is not found, the box
    // keeps Qt's own layout.
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    if (!label || !buttons || !layout()) return;

    const std::string utf8 = text().toStdString();
    const QFontMetricsF fm(label->font());
    const auto measure = [&](std::string_view piece) {
        return float(fm.horizontalAdvance(QString::fromUtf8(piece.data(), qsizetype(piece.size()))));
    };
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int areaWidth = screen ? screen->availableGeometry().width() : 640;
    const int titleWidth = int(std::ceil(QFontMetricsF(classicFont(titleFont())).horizontalAdvance(windowTitle())));
    layout_ =
        layoutMessageBox(utf8, boxIconOf(icon()), measure, int(std::ceil(fm.lineSpacing())), titleWidth, areaWidth);

    QStringList lines;
    // The spans count bytes of this UTF-8 string, so they must be cut from it and not from the
    // QString.
    for (const LineSpan& l : layout_.lines) lines << QString::fromUtf8(utf8.data() + l.start, qsizetype(l.length));
    // A box that is shown again gets a new text widget in place of the earlier one.
    delete text_;
    text_ = new BoxText(this, lines, int(std::ceil(fm.lineSpacing())));
    text_->setFont(label->font());
    // The new widget only paints its lines, so assistive technology needs the whole text as its
    // name.
    text_->setAccessibleName(text());

    // The parts stay where they are put: Qt's own layout of the box stops.
    layout()->setEnabled(false);
    place();
    // Where the layer places a box: centred on its screen's window, stepped
    // down and right above the boxes before it.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    // The layout gives the size of the client area, but placing needs the size with the window's
    // frame: 300 pixels with borders of 4 on both sides count as 308. The position passed to move
    // is likewise that of the frame's corner.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a visible owner window an empty rectangle is passed.
    const QRect on = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    const PixelPoint at =
        boxPlace(layout_.width + frame.left() + frame.right(), layout_.height + frame.top() + frame.bottom(),
                 {on.x(), on.y(), on.width(), on.height()}, depth_, {area.x(), area.y(), area.width(), area.height()});
    move(at.x, at.y);
}

// Qt's handling of a layout request can resize the box, so the stored layout is put back after it.
// Before the first layout there is no text widget and nothing to restore.
bool LaidOutBox::event(QEvent* e) {
    const bool done = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest && text_) place();
    return done;
}

// Works from the stored layout alone, so it can be repeated at any time after applyLayout has
// filled it.
void LaidOutBox::place() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* iconLabel = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    if (!label || !buttons || !text_) return;
    setFixedSize(layout_.width, layout_.height);
    const auto rect = [](const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    label->hide();
    text_->setGeometry(rect(layout_.text));
    text_->show();
    if (iconLabel) {
        iconLabel->setVisible(layout_.icon.width > 0);
        iconLabel->setGeometry(rect(layout_.icon));
        iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    buttons->setGeometry(rect(layout_.button));
    // The button box's own layout would move the button again, so it is stopped before the button
    // is placed.
    if (buttons->layout()) buttons->layout()->setEnabled(false);
    if (QAbstractButton* ok = button(QMessageBox::Ok)) {
        // A minimum size left on the button would override a smaller size from the layout. Its
        // position is relative to the button box, hence 0, 0.
        ok->setMinimumSize(0, 0);
        ok->setGeometry(0, 0, layout_.button.width, layout_.button.height);
    }
}

}  // namespace rt::qt
