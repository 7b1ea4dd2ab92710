// The Windows program under Wine as the program under test: the launcher
// that scripts/test-windows writes (it runs zornex.exe with wine in the
// run's prefix), named by ZORNEX_WINE_LAUNCHER.
#pragma once

#include <string>

namespace e2e {
std::string wineLauncher();
}
