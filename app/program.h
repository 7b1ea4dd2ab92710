// The program: the shared variables, the registry of its thirteen screens,
// the start and the move from one screen to the next.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/module1.h"
#include "runtime/runtime.h"

namespace app {

class Program {
public:
    explicit Program(rt::Host& host);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    rt::Runtime& runtime() { return runtime_; }
    rt::Form& screen(std::string_view name);

    // Shows the start-up screen; from then on only events run.
    void start();
    // Shows the target (creating it, and running its Load, while `from` is
    // still loaded), then unloads `from`.
    void move(rt::Form& from, std::string_view to);

    app::Module1 module1;

private:
    rt::Runtime runtime_;
    std::vector<std::unique_ptr<rt::Form>> screens_;
};

// Base of the screens: a form that knows the program it belongs to.
class Screen : public rt::Form {
protected:
    Screen(Program& program, const rt::FormDesign& design) : rt::Form(program.runtime(), design), program_(program) {}

    app::Module1& shared() { return program_.module1; }
    rt::Form& screen(std::string_view name) { return program_.screen(name); }
    // The move as a handler's last step.
    void moveTo(std::string_view target) { program_.move(*this, target); }

    Program& program_;
};

}  // namespace app
