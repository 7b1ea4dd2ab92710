// Every scenario file, as built into the test program (embed.cmake).
#pragma once

#include <string>
#include <vector>

#include "tests/scenarios/driver.h"

namespace scenario {

struct File {
    const char* name;
    const char* text;
};

inline const File kFiles[] = {
#include "scenarios.inc"
};

inline std::vector<Scenario> all() {
    std::vector<Scenario> out;
    for (const File& f : kFiles) out.push_back(parse(f.name, f.text));
    return out;
}

inline std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const File& f : kFiles) out.push_back(f.name);
    return out;
}

}  // namespace scenario
