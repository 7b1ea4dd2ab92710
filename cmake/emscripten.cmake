# The Emscripten toolchain wherever Emscripten is installed: Debian's
# (/usr/share/emscripten) or an emsdk's, as its own em-config names it, so
# that the presets need no path of one machine.
find_program(ZORNEX_EM_CONFIG em-config)
if(NOT ZORNEX_EM_CONFIG)
  message(FATAL_ERROR "em-config is missing: the web builds need Emscripten (scripts/setup --web installs it)")
endif()
execute_process(COMMAND ${ZORNEX_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE ZORNEX_EMSCRIPTEN_ROOT
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${ZORNEX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
