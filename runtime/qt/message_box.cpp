/*
 * Lays out a message box by the rule in layoutMessageBox instead of Qt's own arrangement. When the
 * box is shown, applyLayout measures the text in the label's font, takes the broken lines and part
 * rectangles from the rule, and makes a widget that draws those lines. place then moves the icon,
 * the text and the button to the rectangles kept in layout_. It runs again after later layout
 * requests, so layout_ and text_ must be set before it can do anything.
 */
#include "runtime/qt/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace rt::qt {

namespace {

// Turns the Qt icon back into the layer's own kind, which layoutMessageBox expects; NoIcon leaves
// the switch and becomes None.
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
    // Line i starts i * lineHeight_ pixels down, so with a height of 16 the third line starts at
    // 32. Without the mnemonic flag an ampersand is drawn as it stands.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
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

LaidOutBox::LaidOutBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
    : QMessageBox(icon, title, text, QMessageBox::Ok, parent) {}

void LaidOutBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    // A spontaneous show comes from the window system, for a box that already has its layout, and
    // must not move it again.
    if (!e->spontaneous()) applyLayout();
}

void LaidOutBox::applyLayout() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    // The parts are found by the object names Qt gives them; if one is absent, the box keeps Qt's
    // arrangement.
    if (!label || !buttons || !layout()) return;

    // The line spans are byte offsets into this copy, so it must stay unchanged until the lines
    // are cut out below.
    const std::string utf8 = text().toStdString();
    const QFontMetricsF fm(label->font());
    const auto measure = [&](std::string_view piece) {
        return float(fm.horizontalAdvance(QString::fromUtf8(piece.data(), qsizetype(piece.size()))));
    };
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int areaWidth = screen ? screen->availableGeometry().width() : 640;
    const int titleWidth = int(std::ceil(QFontMetricsF(QApplication::font()).horizontalAdvance(windowTitle())));
    layout_ = layoutMessageBox(utf8, boxIconOf(icon()), measure, int(std::ceil(fm.lineSpacing())), titleWidth,
                               areaWidth);

    QStringList lines;
    for (const LineSpan& l : layout_.lines)
        lines << QString::fromUtf8(utf8.data() + l.start, qsizetype(l.length));
    // A box shown a second time gets a fresh text widget; on the first show the pointer is null
    // and the delete does nothing.
    delete text_;
    text_ = new BoxText(this, lines, int(std::ceil(fm.lineSpacing())));
    text_->setFont(label->font());
    // The label is going to be hidden, so this widget carries the whole unbroken text for
    // assistive tools.
    text_->setAccessibleName(text());

    // The parts stay where they are put: Qt's own layout of the box stops.
    layout()->setEnabled(false);
    // Read before place() fixes the new size. A box that goes from 300 to 200 pixels wide moves 50
    // to the right, and one that grows moves left.
    const QSize before = size();
    place();
    // Qt centred the box at its own size: keep the same centre.
    move(pos() + QPoint((before.width() - layout_.width) / 2, (before.height() - layout_.height) / 2));
}

bool LaidOutBox::event(QEvent* e) {
    const bool done = QMessageBox::event(e);
    // Qt handles the request first, so that place() has the last word.
    if (e->type() == QEvent::LayoutRequest && text_) place();
    return done;
}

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
    // The button box has a layout of its own, which would otherwise move the button again.
    if (buttons->layout()) buttons->layout()->setEnabled(false);
    if (QAbstractButton* ok = button(QMessageBox::Ok)) {
        // A minimum size would override a smaller rectangle from the rule. The button's
        // coordinates are relative to the button box, hence the origin at 0, 0.
        ok->setMinimumSize(0, 0);
        ok->setGeometry(0, 0, layout_.button.width, layout_.button.height);
    }
}

}  // namespace rt::qt
