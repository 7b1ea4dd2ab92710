/*
 * Starts the program on Form4 and switches screens by name, throwing std::logic_error when the
 * runtime finds no such form.
 */
#include "app/program.h"

#include <stdexcept>
#include <string>

#include "app/registry.h"

namespace app {

Program::Program(rt::Host& host) : runtime_(host) { screens_ = createAll(*this); }

Program::~Program() = default;

rt::Form& Program::screen(std::string_view name) {
    rt::Form* f = runtime_.find(name);
    if (!f) throw std::logic_error("no screen " + std::string(name));
    return *f;
}

void Program::start() { screen("Form4").Show(); }

void Program::move(rt::Form& from, std::string_view to) {
    // The lookup comes first, so an unknown name throws with `from` still loaded.
    screen(to).Show();
    from.Unload();
}

}  // namespace app
