// The browser host: the screens as elements of a web page, built with
// Emscripten. The page (page.js) draws and reports input; this side keeps
// the focus, routes the mouse through the forms layer's hit test and runs
// every handler on a fiber of its own, so that a handler waiting in a
// message box gives the page back (Asyncify unwinds it) and resumes later.
#pragma once

#include <emscripten/fiber.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/host.h"
#include "runtime/runtime.h"

namespace rt::web {

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;

    void attach(Runtime& runtime) { runtime_ = &runtime; }

    // Entries from the page. Each runs its work on a new fiber and returns
    // once every fiber is either done or waiting in a box.
    void start(std::function<void()> startup);
    void mouseMove(int formId, float x, float y);  // client pixels
    void mouseDown(int formId, float x, float y);
    void mouseUp(int formId, float x, float y);
    void key(int formId, const char* name, bool shift);
    void tick(int timerId);
    void dismiss(int boxId);
    void closeRequested(int formId);
    void textEdited(int controlId, const char* text);

    // Host.
    void createView(Form& form) override;
    void showView(Form& form) override;
    void destroyView(Form& form) override;
    void controlChanged(Control& control, Prop prop) override;
    void startTimer(Control& timer) override;
    void stopTimer(Control& timer) override;
    void runMessageBox(MessageBox& box) override;
    void closeMessageBox(MessageBox& box) override;
    void beep() override;
    void quit() override;

    // For the tests and the benchmark: fibers alive now (running or waiting).
    std::size_t fibers() const { return fibers_.size(); }

private:
    struct Fiber;

    void enter(std::function<void()> work);
    void resume(Fiber& fiber);
    void settle();
    static void fiberMain(void* arg);

    Form* form(int id) const;
    Control* control(int id) const;
    int idOf(const Form& f) const;
    int idOf(const Control& c) const;
    void setFocus(Form& form, Control* c);
    Control* focusOf(const Form& form) const;

    Runtime* runtime_ = nullptr;
    emscripten_fiber_t main_{};
    std::vector<char> mainAsyncStack_;
    std::vector<std::unique_ptr<Fiber>> fibers_;
    Fiber* current_ = nullptr;
    // Fibers waiting in a box, in the order their boxes opened.
    std::vector<Fiber*> waiting_;

    std::map<const Form*, int> formIds_;
    std::map<const Control*, int> controlIds_;
    std::vector<Form*> formById_;
    std::vector<Control*> controlById_;
    std::map<const Form*, Control*> focus_;
    std::map<int, Control*> pressed_;  // form id -> control under the button press
    bool ended_ = false;
};

// Every screen's design table as JSON, in twips as the tables give them
// (the page's tests measure the page against them).
std::string designsJson(const std::vector<Form*>& forms);

}  // namespace rt::web
