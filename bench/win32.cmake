# The Windows program's yardstick (scripts/bench): a bare static Win32
# program with the splash, built by the same cross compiler and settings as
# zornex.exe. A filler resource brings it near the program's size.
set(ZORNEX_BENCH_FILLER_BYTES 351000 CACHE STRING "Filler in the Win32 reference, to match the program's size")
set(filler ${CMAKE_BINARY_DIR}/bench_win32_filler.bin)
set(filler_size -1)
if(EXISTS ${filler})
  file(SIZE ${filler} filler_size)
endif()
# Written again when the size asked for changes, as it does with the program's.
if(NOT filler_size EQUAL ZORNEX_BENCH_FILLER_BYTES)
  string(REPEAT "The reference carries this filler to load as much as the program. " 7000 text)
  string(SUBSTRING "${text}" 0 ${ZORNEX_BENCH_FILLER_BYTES} text)
  file(WRITE ${filler} "${text}")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/bench_win32_reference.rc
  "SPLASH_JPG RCDATA \"${PROJECT_SOURCE_DIR}/assets/splash.jpg\"\nFILLER RCDATA \"${filler}\"\n")
add_executable(bench_win32_reference WIN32 ${PROJECT_SOURCE_DIR}/bench/win32_splash_reference.cpp
  ${CMAKE_BINARY_DIR}/bench_win32_reference.rc)
target_compile_definitions(bench_win32_reference PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_link_libraries(bench_win32_reference PRIVATE ole32 oleaut32 uuid zornex_win32_era zornex_warnings)
target_link_options(bench_win32_reference PRIVATE -s)
