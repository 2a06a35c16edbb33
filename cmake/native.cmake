# The desktop build's options and packages; the "default" and "check" presets choose among them.
option(FD_BUILD_WINDOW "Build the SDL2 window front end" ON)
option(FD_BUILD_TESTS "Build the tests" ON)
option(FD_BUILD_BENCH "Build the benchmarks" ON)
# The checked build, in a build folder of its own (tools/checked-build.sh): everything built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets beside the tests.
option(FD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FD_BUILD_FUZZ "Build the fuzz targets (needs clang; implies FD_SANITIZE)" OFF)

if(FD_SANITIZE OR FD_BUILD_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
if(FD_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FD_BUILD_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage for the fuzzer in every library it links; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
