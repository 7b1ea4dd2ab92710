#include "runtime/qt/qt_host.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "runtime/access.h"
#include "runtime/box_icon.h"
#include "runtime/form.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/graphics.h"
#include "runtime/qt/input.h"
#include "runtime/qt/look.h"
#include "runtime/qt/message_box.h"
#include "runtime/qt/option_button.h"
#include "runtime/qt/platform.h"

namespace rt::qt {

namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QtHost::QtHost() : input_(std::make_unique<Input>(*this)) {
    qApp->setQuitOnLastWindowClosed(false);
    // A held key's repeats come as presses alone, so that Space clicks on its
    // real release only (a repeat's release is never taken for it).
    detectableAutoRepeat();
    installClassicLook();
    QAccessible::installFactory(optionAccess);
    QAccessible::installFactory(graphicAccess);
    beepTimer_ = new QTimer(this);
    beepTimer_->setSingleShot(true);
    connect(beepTimer_, &QTimer::timeout, this, &QtHost::playNextBeep);
}

QtHost::~QtHost() {
    // Boxes go before windows: a box may be the child of its owner's window, which would delete it
    // first and leave a dangling pointer here.
    for (auto& [box, mb] : boxes_) delete mb;
    for (auto& [form, view] : views_) delete view.window;
    QAccessible::removeFactory(graphicAccess);
    QAccessible::removeFactory(optionAccess);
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

std::vector<QMessageBox*> QtHost::openBoxes() const {
    std::vector<QMessageBox*> out;
    // A box is listed before it is shown and stays listed for a while after it is dismissed, so
    // both conditions are checked.
    for (const auto& [box, mb] : boxes_)
        if (!box->dismissed && mb->isVisible()) out.push_back(mb);
    return out;
}

void QtHost::call(const std::function<void()>& fn) { depth_.call(fn); }

// ---- views ------------------------------------------------------------------

void QtHost::createView(Form& form) {
    auto* win = new FormWindow(form);
    View& view = views_[&form];
    view.window = win;
    input_->watchWindow(win, form);

    // Controls in frames are built inside their frame, in the layer's
    // reading order (what assistive technology meets them in).
    const std::map<const Control*, int> reading = readingOrder(form);
    std::vector<Control*> inReading;
    for (const auto& c : form.controls()) inReading.push_back(c.get());
    std::stable_sort(inReading.begin(), inReading.end(),
                     [&](const Control* a, const Control* b) { return reading.at(a) < reading.at(b); });
    std::function<void(const Control*, QWidget*)> build = [&](const Control* container, QWidget* parent) {
        std::map<int, QWidget*> here;  // by table order
        for (Control* c : inReading) {
            if (c->container() != container) continue;
            QWidget* w = bindingOf(c->kind()).make(*c, parent);
            if (!w) continue;
            input_->watch(w, *c);
            view.widgets[c] = w;
            here[c->order()] = w;
            if (c->kind() == Kind::Frame) build(c, w);
        }
        // Earlier in the table lies in front: raise from the back.
        for (auto it = here.rbegin(); it != here.rend(); ++it) it->second->raise();
    };
    build(nullptr, win);
    for (auto& [c, w] : view.widgets)
        for (Prop p : {Prop::Caption, Prop::Visible, Prop::Enabled, Prop::ForeColor, Prop::Selected, Prop::Value})
            bindingOf(c->kind()).show(const_cast<Control&>(*c), w, p);
    placeWindow(form, win);
}

// The margins are in the order left, top, right, bottom.
FrameMargins QtHost::frameMargins(bool framed) const {
    if (!framed) return {};
    // A window already framed by the window manager says what it adds;
    // before the first, the style's title bar and border stand in.
    for (const auto& [form, view] : views_) {
        const FormWindow* w = view.window;
        if (!w || !w->isVisible() || form->design().border == FormBorder::None) continue;
        const QRect outer = w->frameGeometry(), inner = w->geometry();
        // Equal rectangles mean that no frame has been reported for this window, so it has nothing
        // to tell.
        if (outer == inner) continue;
        return {inner.x() - outer.x(), inner.y() - outer.y(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    const QStyle* style = QApplication::style();
    const int border = style ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
    const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 18;
    return {border, title + border, border, border};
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
    if (d.icon) w->setWindowIcon(programIcon());

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const PixelRect area{available.x(), available.y(), available.width(), available.height()};
    const FrameMargins frame = frameMargins(d.border != FormBorder::None);
    const PixelPoint at = d.startPosition == StartPosition::CenterScreen
                              ? centredClientPlace(size.width(), size.height(), frame, area)
                              : keptClientPlace({px(d.left), px(d.top)}, size.width(), size.height(), frame, area);
    const QPoint topLeft(at.x, at.y);
    // The client area, not the frame, goes to that place.
    w->setGeometry(QRect(topLeft, size));
    w->winId();
    nameWindowInAnyLocale(w);
    if (!d.showInTaskbar) skipTaskbar(w);
    keepNormalState(w);
}

void QtHost::showView(Form& form) {
    FormWindow* w = window(form);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    if (Control* c = form.focused())
        if (QWidget* fw = widget(*c)) fw->setFocus(Qt::OtherFocusReason);
}

void QtHost::destroyView(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    FormWindow* win = it->second.window;
    input_->forget(form);
    // Erased before the window is hidden, so that events caused by hiding find no view for this
    // form. The window pointer was copied out because the entry is gone from here on.
    views_.erase(it);
    win->hide();
    // Once no handler is on the stack any more, the window can go after the
    // event being handled.
    depth_.defer([w = QPointer<FormWindow>(win)] {
        if (w) w->deleteLater();
    });
}

void QtHost::controlChanged(Control& c, Prop prop) {
    if (QWidget* w = widget(c)) bindingOf(c.kind()).show(c, w, prop);
}

// ---- timers -------------------------------------------------------------------

std::chrono::nanoseconds QtHost::now() const {
    if (virtualClock_) return virtual_.now();
    return clock_ ? clock_() : std::chrono::steady_clock::now().time_since_epoch();
}

void QtHost::fire(Ticker& t, Control& timer) {
    // Re-armed for the next deadline before the handler runs: a handler that
    // waits in a message box does not hold its timer back, and the timer may
    // run the handler again meanwhile.
    const auto at = now();
    t.schedule.advance(at);
    t.timer->start(t.schedule.delayMs(at));
    call([&] { timer.form().runtime().tick(timer); });
}

void QtHost::startTimer(Control& timer) {
    Ticker& t = timers_[&timer];
    t.started = ++starts_;
    if (virtualClock_) {
        virtual_.start(timer, std::chrono::milliseconds(timer.Interval()));
        return;
    }
    if (!t.timer) {
        t.timer = std::make_unique<QTimer>();
        t.timer->setSingleShot(true);
        t.timer->setTimerType(Qt::PreciseTimer);
        connect(t.timer.get(), &QTimer::timeout, this, [this, &t, &timer] { fire(t, timer); });
    }
    const auto at = now();
    t.schedule.start(at, std::chrono::milliseconds(timer.Interval()));
    t.running = true;
    t.timer->start(t.schedule.delayMs(at));
}

void QtHost::stopTimer(Control& timer) {
    virtual_.stop(timer);
    auto it = timers_.find(&timer);
    if (it == timers_.end()) return;
    it->second.running = false;
    if (it->second.timer) it->second.timer->stop();
}

int QtHost::timerDelay(const Control& timer) const {
    auto it = timers_.find(&timer);
    return it != timers_.end() && it->second.timer && it->second.timer->isActive() ? it->second.timer->interval() : -1;
}

void QtHost::useVirtualClock() {
    virtualClock_ = true;
    virtual_.reset();
    // Those running now start again at zero, in the order they were started.
    std::vector<std::pair<unsigned long long, const Control*>> running;
    for (auto& [c, t] : timers_) {
        if (t.timer) t.timer->stop();
        if (t.running) running.emplace_back(t.started, c);
        t.running = false;
    }
    std::sort(running.begin(), running.end());
    for (const auto& [started, c] : running) virtual_.start(*c, std::chrono::milliseconds(c->Interval()));
}

void QtHost::advanceVirtualClock(std::chrono::nanoseconds by) {
    // The layer's one queue: the earliest deadline first, of two at once the
    // timer started first; each re-armed before its tick runs.
    virtual_.advance(by, [this](const Control& due) {
        Control& timer = const_cast<Control&>(due);
        call([&] { timer.form().runtime().tick(timer); });
    });
}

// ---- message boxes, beep, end ---------------------------------------------------

void QtHost::runMessageBox(MessageBox& box) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (boxIconOf(box.style)) {
    case BoxIcon::Stop: icon = QMessageBox::Critical; break;
    case BoxIcon::Question: icon = QMessageBox::Question; break;
    case BoxIcon::Exclamation: icon = QMessageBox::Warning; break;
    case BoxIcon::Information: icon = QMessageBox::Information; break;
    case BoxIcon::None: break;
    }
    FormWindow* owner = box.owner ? window(*box.owner) : nullptr;
    QPointer<QMessageBox> mb = new LaidOutBox(icon, text(box.title), text(box.text),
                                              owner && owner->isVisible() ? owner : nullptr, int(boxes_.size()));
    mb->setTextFormat(Qt::PlainText);
    mb->setObjectName(QStringLiteral("MessageBox"));
    mb->setWindowIcon(programIcon());
    nameWindowInAnyLocale(mb);
    boxes_.emplace_back(&box, mb.data());
    QPointer<FormWindow> back = owner;
    if (!box.dismissed) mb->exec();
    boxes_.erase(std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& e) { return e.first == &box; }));
    delete mb.data();
    // Some window managers give the keyboard back to no one once the box
    // is gone, and the screen's focused button must stay pressable.
    if (back && back->isVisible() && QApplication::activeModalWidget() == nullptr) back->activateWindow();
}

// Makes exec() return in runMessageBox, which then removes and deletes the box; the list is left
// alone here.
void QtHost::closeMessageBox(MessageBox& box) {
    for (auto& [b, mb] : boxes_)
        if (b == &box) mb->done(QMessageBox::Ok);
}

// Counts the request even if it has to wait. A beep that cannot sound now is left to playNextBeep,
// which runs when the spacing timer ends.
void QtHost::beep() {
    ++beepsRequested_;
    if (beeps_.ring()) ringBell();
}

void QtHost::playNextBeep() {
    if (beeps_.spacingOver()) ringBell();
}

void QtHost::ringBell() {
    // A bell that has been set takes the place of the real sound, with the same spacing.
    if (bell_) {
        bell_();
    } else {
        playBell();
    }
    // Beeps asked for one after the other are heard one after the other.
    beepTimer_->start(BeepQueue::kSpacingMs);
}

void QtHost::focusChanged(Form& form, Control* focused) {
    QWidget* w = focused ? widget(*focused) : window(form);
    if (w && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
    // The focus's look (the default frame, the dots) follows the layer's
    // focus, whether or not the window has the keyboard.
    if (FormWindow* win = window(form)) win->update();
}

// Fonts are kept per spec, so a repeated measurement does not resolve the face again. The text is
// UTF-8 and need not end in a null, hence the explicit size.
float QtHost::textWidth(const FontSpec& spec, std::string_view text) {
    auto it = std::find_if(measured_.begin(), measured_.end(), [&](const auto& m) { return m.first == spec; });
    if (it == measured_.end()) it = measured_.insert(measured_.end(), {spec, classicFont(spec)});
    return float(QFontMetricsF(it->second).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

void QtHost::showPressed(Control& button, bool down) {
    // Changes only the look: setDown emits no click. A control without a widget, or one that is no
    // button, is skipped.
    if (auto* b = qobject_cast<QAbstractButton*>(widget(button))) b->setDown(down);
}

void QtHost::quit() {
    // Ends the open boxes as their Ok button would, so that the blocked runMessageBox calls can
    // return. A quit callback, if set, replaces leaving the event loop.
    for (auto& [b, mb] : boxes_) mb->done(QMessageBox::Ok);
    if (onQuit_) {
        onQuit_();
    } else {
        QCoreApplication::exit(0);
    }
}

}  // namespace rt::qt
