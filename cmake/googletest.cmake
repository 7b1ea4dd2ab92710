# GoogleTest as GTest::gtest and GTest::gtest_main: the package where the
# system has one for this toolchain (Debian's libgtest-dev, for the native
# build); otherwise built here with this build's compiler from GoogleTest's
# sources, with GoogleTest's own CMake project (Debian's googletest puts them
# in /usr/src/googletest): the Windows cross builds and the wasm build.
include_guard(GLOBAL)
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest)
  set(ZORNEX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built where no package is found")
  if(NOT EXISTS ${ZORNEX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest: no package for this toolchain, and no sources in ${ZORNEX_GTEST_SOURCE} "
      "(Debian's googletest; or set ZORNEX_GTEST_SOURCE)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZORNEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Their warnings are not ours.
  foreach(t gtest gtest_main)
    target_compile_options(${t} PRIVATE -w)
    set_target_properties(${t} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  endforeach()
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
