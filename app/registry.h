// The thirteen screens of the program, created once for the whole run.
#pragma once

#include <iterator>
#include <memory>
#include <vector>

#include "runtime/form.h"

namespace app {

class Program;

// The screens' names in the registry's order, the order createAll makes
// them in: the one list the tools and the tests go through.
inline constexpr const char* kScreens[] = {"Form4",    "Form1", "Form2", "Form5",    "Form3", "format", "titri",
                                           "Formlast", "save",  "save2", "drvspase", "calc",  "scand"};
inline constexpr int kScreenCount = int(std::size(kScreens));

std::vector<std::unique_ptr<rt::Form>> createAll(Program& program);

}  // namespace app
