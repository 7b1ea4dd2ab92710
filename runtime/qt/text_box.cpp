// Text boxes: one line (QLineEdit) or several (QTextEdit).
#include <QLineEdit>
#include <QTextEdit>

#include "runtime/qt/binding.h"

namespace rt::qt {

namespace {

QWidget* makeMultiLine(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* t = new QTextEdit(parent);
    t->setAcceptRichText(false);
    t->setReadOnly(d.locked);
    t->setTextInteractionFlags(d.locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                        : Qt::TextEditorInteraction);
    const bool vbar = d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both;
    const bool hbar = d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both;
    t->setLineWrapMode(hbar ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    t->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QTextOption opt = t->document()->defaultTextOption();
    opt.setAlignment(hAlign(d.align));
    t->document()->setDefaultTextOption(opt);
    // Classic edit boxes keep a narrow margin inside their edge.
    t->document()->setDocumentMargin(2);
    if (!d.locked) {
        // What the user types becomes the model's text.
        QObject::connect(t, &QTextEdit::textChanged, t, [&c, t] {
            if (t->toPlainText() != shownText(c.Text())) c.setText(t->toPlainText().toStdString());
        });
    }
    return t;
}

QWidget* makeOneLine(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* e = new QLineEdit(parent);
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
    w->setAccessibleName(qText(c.key()));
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
}

}  // namespace

const Binding kTextBox{makeTextBox, showTextBox};

}  // namespace rt::qt
