// The whole program on the simulated host.
#pragma once

#include "app/program.h"
#include "runtime/sim/sim_host.h"

namespace test {

struct SimApp {
    rt::sim::SimHost host;
    app::Program program{host};

    explicit SimApp(bool start = true) {
        if (start) host.start([this] { program.start(); });
    }
    ~SimApp() { host.shutdown(); }

    rt::Form& operator[](std::string_view name) { return program.screen(name); }
    app::Module1& m() { return program.module1; }
    // Names of the loaded screens, in registry order.
    std::vector<std::string> loaded() const {
        std::vector<std::string> out;
        for (const rt::Form* f : const_cast<app::Program&>(program).runtime().forms())
            if (f->loaded()) out.push_back(f->name());
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace test
