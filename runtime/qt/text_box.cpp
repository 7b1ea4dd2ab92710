// Text boxes: one line (QLineEdit) or several (QTextEdit). A locked box
// takes no typing: it shows the model's text as the forms layer's look
// says (look::textBoxLook: the layer's lines at whole pixels, no caret),
// while the widget keeps the text for assistive technology and tests.
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QTextFrame>

#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"
#include "runtime/runtime.h"

namespace rt::qt {

namespace {

// The lines of a locked box's text in its room, from the room's top.
PlacedLines boxLines(const QWidget& w, const Control& c, const QRect& room) {
    return placeCaption(w, c, qText(c.Text()), room.width(), QRect(room.x(), room.y(), room.width(), 0),
                        c.design().align, false);
}

class LockedLines : public QTextEdit {
public:
    LockedLines(const Control& c, QWidget* parent) : QTextEdit(parent), control_(c) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QWidget* port = viewport();
        QPainter painter(port);
        drawInBlocks(&painter, port->rect(), [&](QPainter* q) {
            QPainter& p = *q;
            p.fillRect(port->rect(), palette().color(QPalette::Base));
            // The room as the layer has it, in the viewport (inside the edge).
            const look::TextBoxLook look =
                look::textBoxLook(width(), height(), verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
            const QPoint origin = port->mapTo(this, QPoint(0, 0));
            QRect room = toQRect(look.text).translated(-origin);
            room.translate(0, -verticalScrollBar()->value());
            drawLines(p, *this, boxLines(*this, control_, room), isEnabled(), QPalette::Text);
        });
    }

private:
    const Control& control_;
};

class LockedLine : public QLineEdit {
public:
    LockedLine(const Control& c, QWidget* parent) : QLineEdit(parent), control_(c) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawInBlocks(&painter, rect(), [&](QPainter* q) {
            QPainter& p = *q;
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
            const look::TextBoxLook look = look::textBoxLook(width(), height(), false);
            drawLines(p, *this, boxLines(*this, control_, toQRect(look.text)), isEnabled(), QPalette::Text);
        });
    }

private:
    const Control& control_;
};

QWidget* makeMultiLine(Control& c, QWidget* parent) {
    const auto& d = c.design();
    QTextEdit* t = d.locked ? new LockedLines(c, parent) : new QTextEdit(parent);
    t->setAcceptRichText(false);
    t->setReadOnly(d.locked);
    t->setTextInteractionFlags(d.locked ? Qt::NoTextInteraction : Qt::TextEditorInteraction);
    const bool vbar = d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both;
    const bool hbar = d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both;
    t->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QTextOption opt = t->document()->defaultTextOption();
    opt.setAlignment(hAlign(d.align));
    t->document()->setDefaultTextOption(opt);
    if (d.locked) {
        // Laid out in the layer's room, so that the scroll bar's range fits
        // the lines drawn.
        const look::TextBoxLook look = look::textBoxLook(px(c.Width()), px(c.Height()), vbar);
        t->setLineWrapMode(hbar ? QTextEdit::NoWrap : QTextEdit::FixedPixelWidth);
        t->setLineWrapColumnOrWidth(look.text.width);
        t->document()->setDocumentMargin(0);
        QTextFrameFormat root = t->document()->rootFrame()->frameFormat();
        root.setLeftMargin(look.text.x - look.inner.x);
        root.setTopMargin(look.text.y - look.inner.y);
        t->document()->rootFrame()->setFrameFormat(root);
    } else {
        t->setLineWrapMode(hbar ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        // Classic edit boxes keep a narrow margin inside their edge.
        t->document()->setDocumentMargin(2);
        // What the user types becomes the model's text.
        QObject::connect(t, &QTextEdit::textChanged, t, [&c, t] {
            if (t->toPlainText() != shownText(c.Text())) c.setText(t->toPlainText().toStdString());
        });
    }
    return t;
}

QWidget* makeOneLine(Control& c, QWidget* parent) {
    const auto& d = c.design();
    QLineEdit* e = d.locked ? new LockedLine(c, parent) : new QLineEdit(parent);
    e->setReadOnly(d.locked);
    e->setAlignment(hAlign(d.align) | Qt::AlignVCenter);
    // The model cuts the text; the edit also stops the typing there.
    if (d.maxLength > 0) e->setMaxLength(d.maxLength);
    if (!d.locked) {
        // What the user types becomes the model's text, cut to its maximum
        // length by the model.
        QObject::connect(e, &QLineEdit::textEdited, e, [&c, e](const QString& s) {
            c.setText(s.toStdString());
            if (e->text() != qText(c.Text())) e->setText(qText(c.Text()));
        });
    }
    return e;
}

QWidget* makeTextBox(Control& c, QWidget* parent) {
    QWidget* w = c.design().multiLine ? makeMultiLine(c, parent) : makeOneLine(c, parent);
    w->setFocusPolicy(Qt::StrongFocus);
    initShared(c, w, QPalette::Base);
    nameForAccess(c, w);
    return w;
}

void showTextBox(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Caption) return showShared(c, w, p);
    // Unchanged text is not set again: the user's cursor stays where it is.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != qText(c.Text())) e->setText(qText(c.Text()));
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        if (t->toPlainText() != shownText(c.Text())) t->setPlainText(shownText(c.Text()));
    }
    w->update();
}

}  // namespace

const Binding kTextBox{makeTextBox, showTextBox};

}  // namespace rt::qt
