// The thirteen screens of the program, created once for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "runtime/form.h"

namespace app {

class Program;

std::vector<std::unique_ptr<rt::Form>> createAll(Program& program);

}  // namespace app
