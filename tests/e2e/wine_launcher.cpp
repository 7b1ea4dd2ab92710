/*
 * Gets the path of the Wine launcher from the environment; unset and empty alike throw, ending the
 * test early.
 */
#include "tests/e2e/wine_launcher.h"

#include <cstdlib>
#include <stdexcept>

namespace e2e {

std::string wineLauncher() {
    const char* path = std::getenv("ZORNEX_WINE_LAUNCHER");
    if (!path || !*path)
        throw std::runtime_error("ZORNEX_WINE_LAUNCHER is not set: run these tests through scripts/test-windows");
    return path;
}

}  // namespace e2e
