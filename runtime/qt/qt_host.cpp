#include "runtime/qt/qt_host.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTimer>

#include "runtime/form.h"
#include "runtime/qt/look.h"
#include "runtime/qt/platform.h"
#include "runtime/qt/widgets.h"

namespace rt::qt {

int px(float twips) { return int(std::lround(twips / kTwipsPerPixel)); }

QColor toQColor(const Color& c) {
    const QPalette pal = QApplication::palette();
    switch (c.sys) {
    case Color::Sys::ButtonFace: return pal.color(QPalette::Button);
    case Color::Sys::ButtonText: return pal.color(QPalette::ButtonText);
    case Color::Sys::Window: return pal.color(QPalette::Base);
    case Color::Sys::WindowText: return pal.color(QPalette::Text);
    case Color::Sys::None: break;
    }
    return QColor(c.red(), c.green(), c.blue());
}

QFont fontOf(const FormDesign& form) { return classicFont(form.font); }

QFont fontOf(const Control& c) {
    return c.design().font.empty() ? fontOf(c.form().design()) : classicFont(c.design().font);
}

namespace {

// Option buttons are grouped by the forms layer, not by Qt's exclusivity,
// which Qt's own interface would then report as check boxes.
class AccessibleOption : public QAccessibleWidget {
public:
    explicit AccessibleOption(OptionButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<OptionButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<OptionButton*>(widget())->isChecked();
        return s;
    }
};

// Shapes, lines and pictures are graphics to assistive technology.
QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (auto* g = qobject_cast<GraphicWidget*>(object)) return new QAccessibleWidget(g, QAccessible::Graphic);
    if (auto* o = qobject_cast<OptionButton*>(object)) return new AccessibleOption(o);
    return nullptr;
}

QString text(const std::string& s) { return QString::fromStdString(s); }
// Text boxes show line breaks; the model keeps the text as written.
QString shownText(const std::string& s) { return text(s).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

Qt::Alignment hAlign(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

// A text colour for the enabled states only: disabled controls keep the
// palette's grey.
void setTextRole(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    w->setPalette(pal);
}

}  // namespace

QtHost::QtHost() {
    qApp->setQuitOnLastWindowClosed(false);
    installClassicLook();
    QAccessible::installFactory(accessibleFactory);
    beepTimer_ = new QTimer(this);
    beepTimer_->setSingleShot(true);
    connect(beepTimer_, &QTimer::timeout, this, &QtHost::playNextBeep);
}

QtHost::~QtHost() {
    for (auto& [box, mb] : boxes_) delete mb;
    for (auto& [form, view] : views_) delete view.window;
    for (auto& w : graveyard_) delete w.data();
    QAccessible::removeFactory(accessibleFactory);
}

FormWindow* QtHost::window(const Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.window;
}

QWidget* QtHost::widget(const Control& control) const {
    auto it = views_.find(&control.form());
    if (it == views_.end()) return nullptr;
    auto w = it->second.widgets.find(&control);
    return w == it->second.widgets.end() ? nullptr : w->second;
}

const Control* QtHost::controlOf(const QObject* widget) const {
    auto it = owners_.find(widget);
    return it == owners_.end() ? nullptr : it->second;
}

std::vector<QMessageBox*> QtHost::openBoxes() const {
    std::vector<QMessageBox*> out;
    for (const auto& [box, mb] : boxes_)
        if (!box->dismissed && mb->isVisible()) out.push_back(mb);
    return out;
}

template <class Fn>
void QtHost::call(Fn&& fn) {
    ++depth_;
    fn();
    if (--depth_ == 0 && !graveyard_.empty()) {
        // No handler is on the stack any more: the windows of unloaded
        // screens can go once this event has been handled.
        for (auto& w : graveyard_)
            if (w) w->deleteLater();
        graveyard_.clear();
    }
}

void QtHost::fire(Form& form, Control* control, Event event) {
    call([&] {
        if (event == Event::MouseMove) {
            form.runtime().mouseMove(form, control);
        } else {
            form.runtime().click(form, control);
        }
    });
}

void QtHost::select(Control& option) {
    call([&] { option.form().runtime().click(option.form(), &option); });
}

void QtHost::requestClose(Form& form) {
    call([&] { form.runtime().closeRequested(form); });
}

// ---- views ------------------------------------------------------------------

void QtHost::watch(QWidget* w, const Control* c) {
    owners_[w] = c;
    w->installEventFilter(this);
    w->setMouseTracking(true);
    // A move over a control is that control's alone.
    w->setAttribute(Qt::WA_NoMousePropagation);
}

QWidget* QtHost::makeWidget(Control& c, QWidget* parent) {
    const auto& d = c.design();
    QWidget* w = nullptr;
    switch (c.kind()) {
    case Kind::PushButton: {
        auto* b = new PushButton(parent);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QPushButton::clicked, this, [this, &c] { fire(c.form(), &c, Event::Click); });
        w = b;
        break;
    }
    case Kind::Label: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(hAlign(d.align) | Qt::AlignTop);
        // The text starts right inside the edge, not half an "x" below it.
        l->setIndent(0);
        if (d.border == Border::FixedSingle) {
            l->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            l->setLineWidth(1);
        }
        l->setAutoFillBackground(d.backStyle == BackStyle::Opaque);
        w = l;
        break;
    }
    case Kind::TextBox: {
        if (d.multiLine) {
            auto* t = new QTextEdit(parent);
            t->setAcceptRichText(false);
            t->setReadOnly(d.locked);
            t->setTextInteractionFlags(d.locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                : Qt::TextEditorInteraction);
            t->setLineWrapMode(d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both
                                   ? QTextEdit::NoWrap
                                   : QTextEdit::WidgetWidth);
            const bool vbar = d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both;
            const bool hbar = d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both;
            t->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            QTextOption opt = t->document()->defaultTextOption();
            opt.setAlignment(hAlign(d.align));
            t->document()->setDefaultTextOption(opt);
            // Classic edit boxes keep a narrow margin inside their edge.
            t->document()->setDocumentMargin(2);
            connect(t, &QTextEdit::textChanged, this, [this, &c, t] {
                if (applying_) return;
                applying_ = true;
                c.setText(t->toPlainText().toStdString());
                applying_ = false;
            });
            w = t;
        } else {
            auto* e = new QLineEdit(parent);
            e->setReadOnly(d.locked);
            if (d.maxLength > 0) e->setMaxLength(d.maxLength);
            e->setAlignment(hAlign(d.align) | Qt::AlignVCenter);
            connect(e, &QLineEdit::textEdited, this, [this, &c](const QString& s) {
                applying_ = true;
                c.setText(s.toStdString());
                applying_ = false;
            });
            w = e;
        }
        w->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    case Kind::Frame: w = new FrameBox(parent); break;
    case Kind::OptionButton: {
        auto* o = new OptionButton(parent);
        o->setAutoExclusive(false);
        o->setFocusPolicy(Qt::StrongFocus);
        connect(o, &QAbstractButton::clicked, this, [this, &c] { select(c); });
        w = o;
        break;
    }
    case Kind::Shape:
    case Kind::Line:
    case Kind::Image:
    case Kind::PictureBox: {
        auto* g = new GraphicWidget(c, parent);
        if (c.kind() == Kind::Shape || c.kind() == Kind::Line) {
            // Drawn on their container: the mouse goes through to it.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (c.kind() == Kind::PictureBox) g->setFocusPolicy(Qt::StrongFocus);
        w = g;
        break;
    }
    case Kind::ProgressBar: {
        auto* p = new QProgressBar(parent);
        p->setOrientation(Qt::Horizontal);
        p->setTextVisible(false);
        p->setRange(int(std::floor(d.min)), int(std::floor(d.max)));
        w = p;
        break;
    }
    case Kind::Timer: return nullptr;
    }
    w->setObjectName(text(c.key()));
    w->setAccessibleDescription(QString::fromLatin1(toString(c.kind())));
    if (c.kind() != Kind::Label && c.kind() != Kind::PushButton && c.kind() != Kind::OptionButton &&
        c.kind() != Kind::Frame)
        w->setAccessibleName(text(c.key()));
    if (c.kind() != Kind::Shape && c.kind() != Kind::Line) {
        watch(w, &c);
        for (QWidget* inner : w->findChildren<QWidget*>()) watch(inner, &c);
    }
    return w;
}

void QtHost::applyAll(Control& c, QWidget* w) {
    const auto& d = c.design();
    if (c.kind() == Kind::Line) {
        const float pad = float(d.borderWidth);
        const float x0 = std::min(d.x1, d.x2) / kTwipsPerPixel - pad, y0 = std::min(d.y1, d.y2) / kTwipsPerPixel - pad;
        const float x1 = std::max(d.x1, d.x2) / kTwipsPerPixel + pad, y1 = std::max(d.y1, d.y2) / kTwipsPerPixel + pad;
        w->setGeometry(int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - x0)) + 1,
                       int(std::ceil(y1 - y0)) + 1);
    } else {
        w->setGeometry(px(c.Left()), px(c.Top()), px(c.Width()), px(c.Height()));
    }
    w->setFont(fontOf(c));
    if (d.backColor) {
        // Only the role the kind fills its face with: edges and scroll bars
        // keep the desktop's colours.
        const QColor bg = toQColor(*d.backColor);
        switch (c.kind()) {
        case Kind::TextBox: setRole(w, QPalette::Base, bg); break;
        case Kind::PushButton:
        case Kind::PictureBox: setRole(w, QPalette::Button, bg); break;
        default: setRole(w, QPalette::Window, bg); break;
        }
    }
    for (Prop p : {Prop::Caption, Prop::Visible, Prop::Enabled, Prop::ForeColor, Prop::Selected, Prop::Value})
        controlChanged(c, p);
}

void QtHost::createView(Form& form) {
    auto* win = new FormWindow(*this, form);
    View& view = views_[&form];
    view.window = win;
    owners_[win] = nullptr;

    // Controls in frames are built inside their frame, whatever the order.
    std::function<void(const Control*, QWidget*)> build = [&](const Control* container, QWidget* parent) {
        std::vector<QWidget*> here;
        for (const auto& c : form.controls()) {
            if (c->container() != container) continue;
            QWidget* w = makeWidget(*c, parent);
            if (!w) continue;
            view.widgets[c.get()] = w;
            here.push_back(w);
            if (c->kind() == Kind::Frame) build(c.get(), w);
        }
        // Earlier in the table lies in front: raise from the back.
        for (auto it = here.rbegin(); it != here.rend(); ++it) (*it)->raise();
    };
    build(nullptr, win);
    for (auto& [c, w] : view.widgets) applyAll(const_cast<Control&>(*c), w);

    // Tab order as designed.
    QWidget* prev = nullptr;
    for (Control* c : form.tabOrder()) {
        QWidget* w = view.widgets[c];
        if (prev && w) QWidget::setTabOrder(prev, w);
        if (w) prev = w;
    }
    placeWindow(form, win);
}

void QtHost::placeWindow(Form& form, FormWindow* w) {
    const auto& d = form.design();
    Qt::WindowFlags flags = Qt::Window;
    switch (d.border) {
    case FormBorder::None: flags |= Qt::FramelessWindowHint; break;
    case FormBorder::FixedSingle:
    case FormBorder::FixedDialog:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (d.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    }
    w->setWindowFlags(flags);
    const QSize size(px(d.clientWidth), px(d.clientHeight));
    w->setFixedSize(size);
    w->setWindowIcon(programIcon());

    QPoint topLeft(px(d.left), px(d.top));
    if (d.startPosition == StartPosition::CenterScreen) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
        topLeft = QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    // The client area, not the frame, goes to that place.
    w->setGeometry(QRect(topLeft, size));
    w->winId();
    if (!d.showInTaskbar) skipTaskbar(w);
    keepNormalState(w);
}

void QtHost::showView(Form& form) {
    FormWindow* w = window(form);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    if (Control* c = form.firstFocus())
        if (QWidget* fw = widget(*c)) fw->setFocus(Qt::OtherFocusReason);
}

void QtHost::destroyView(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    FormWindow* win = it->second.window;
    for (auto o = owners_.begin(); o != owners_.end();) {
        const QObject* obj = o->first;
        const bool mine = obj == win || (o->second && &o->second->form() == &form);
        o = mine ? owners_.erase(o) : std::next(o);
    }
    if (pressed_ && !owners_.count(pressed_)) pressed_ = nullptr;
    views_.erase(it);
    win->hide();
    graveyard_.push_back(win);
    if (depth_ == 0) call([] {});
}

void QtHost::controlChanged(Control& c, Prop prop) {
    QWidget* w = widget(c);
    if (!w || applying_) return;
    switch (prop) {
    case Prop::Caption: {
        const QString t = text(c.Caption());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(t);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(t);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(t);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(t);
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            applying_ = true;
            te->setPlainText(shownText(c.Caption()));
            applying_ = false;
        }
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w))
            w->setAccessibleName(t.isEmpty() ? text(c.key()) : t);
        break;
    }
    case Prop::Left:
    case Prop::Top:
        if (c.kind() != Kind::Line) w->move(px(c.Left()), px(c.Top()));
        break;
    case Prop::Visible: w->setVisible(c.Visible()); break;
    case Prop::Enabled: w->setEnabled(c.Enabled()); break;
    case Prop::ForeColor: {
        const QColor fg = toQColor(c.ForeColor());
        setTextRole(w, QPalette::WindowText, fg);
        setTextRole(w, QPalette::ButtonText, fg);
        setTextRole(w, QPalette::Text, fg);
        break;
    }
    case Prop::Selected:
        if (auto* o = qobject_cast<QRadioButton*>(w)) o->setChecked(c.Selected());
        break;
    case Prop::Value:
        if (auto* p = qobject_cast<QProgressBar*>(w))
            p->setValue(std::clamp(int(std::floor(c.Value())), p->minimum(), p->maximum()));
        break;
    }
}

// ---- input --------------------------------------------------------------------

bool QtHost::eventFilter(QObject* watched, QEvent* event) {
    const auto it = owners_.find(watched);
    if (it == owners_.end() || !it->second) return false;
    Control& c = const_cast<Control&>(*it->second);
    switch (event->type()) {
    case QEvent::MouseMove: fire(c.form(), &c, Event::MouseMove); break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = watched;
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool wasPressed = pressed_ == watched;
        pressed_ = nullptr;
        // Buttons report their clicks themselves.
        if (me->button() != Qt::LeftButton || !wasPressed || c.kind() == Kind::PushButton ||
            c.kind() == Kind::OptionButton)
            break;
        auto* w = static_cast<QWidget*>(watched);
        if (w->rect().contains(me->position().toPoint())) fire(c.form(), &c, Event::Click);
        break;
    }
    default: break;
    }
    return false;
}

// ---- timers -------------------------------------------------------------------

std::chrono::nanoseconds QtHost::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now().time_since_epoch();
}

void QtHost::startTimer(Control& timer) {
    Ticker& t = timers_[&timer];
    if (!t.timer) {
        t.timer = std::make_unique<QTimer>();
        t.timer->setSingleShot(true);
        t.timer->setTimerType(Qt::PreciseTimer);
        connect(t.timer.get(), &QTimer::timeout, this, [this, &t, &timer] {
            // Re-armed for the next deadline before the handler runs: a
            // handler that waits in a message box does not hold its timer
            // back, and the timer may run the handler again meanwhile.
            const auto at = now();
            t.schedule.advance(at);
            t.timer->start(t.schedule.delayMs(at));
            call([&] { timer.form().runtime().tick(timer); });
        });
    }
    const auto at = now();
    t.schedule.start(at, std::chrono::milliseconds(timer.Interval()));
    t.timer->start(t.schedule.delayMs(at));
}

void QtHost::stopTimer(Control& timer) {
    auto it = timers_.find(&timer);
    if (it != timers_.end()) it->second.timer->stop();
}

int QtHost::timerDelay(const Control& timer) const {
    auto it = timers_.find(&timer);
    return it != timers_.end() && it->second.timer->isActive() ? it->second.timer->interval() : -1;
}

// ---- message boxes, beep, end ---------------------------------------------------

void QtHost::runMessageBox(MessageBox& box) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (box.style) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
    default: break;
    }
    FormWindow* owner = box.owner ? window(*box.owner) : nullptr;
    QPointer<QMessageBox> mb = new QMessageBox(icon, text(box.title), text(box.text), QMessageBox::Ok,
                                               owner && owner->isVisible() ? owner : nullptr);
    mb->setTextFormat(Qt::PlainText);
    mb->setObjectName(QStringLiteral("MessageBox"));
    mb->setWindowIcon(programIcon());
    boxes_.emplace_back(&box, mb.data());
    QPointer<FormWindow> back = owner;
    if (!box.dismissed) mb->exec();
    boxes_.erase(std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& e) { return e.first == &box; }));
    delete mb.data();
    // Some window managers give the keyboard back to no one once the box
    // is gone, and the screen's focused button must stay pressable.
    if (back && back->isVisible() && QApplication::activeModalWidget() == nullptr) back->activateWindow();
}

void QtHost::closeMessageBox(MessageBox& box) {
    for (auto& [b, mb] : boxes_)
        if (b == &box) mb->done(QMessageBox::Ok);
}

void QtHost::beep() {
    ++beepsRequested_;
    ++beepsQueued_;
    if (!beepTimer_->isActive()) playNextBeep();
}

void QtHost::playNextBeep() {
    if (beepsQueued_ == 0) return;
    --beepsQueued_;
    if (bell_) {
        bell_();
    } else {
        playBell();
    }
    // Beeps asked for one after the other are heard one after the other.
    beepTimer_->start(180);
}

void QtHost::quit() {
    for (auto& [b, mb] : boxes_) mb->done(QMessageBox::Ok);
    if (onQuit_) {
        onQuit_();
    } else {
        QCoreApplication::exit(0);
    }
}

}  // namespace rt::qt
