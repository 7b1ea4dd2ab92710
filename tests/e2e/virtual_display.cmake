# The virtual display and child processes of the real-window tests and the
# benchmarks: one library for both, defined by whichever comes first.
include_guard(GLOBAL)
find_package(X11 REQUIRED)
add_library(zornex_virtual_display STATIC ${CMAKE_CURRENT_LIST_DIR}/virtual_display.cpp)
target_link_libraries(zornex_virtual_display PUBLIC X11::X11 zornex_warnings)
target_include_directories(zornex_virtual_display PUBLIC ${PROJECT_SOURCE_DIR})
