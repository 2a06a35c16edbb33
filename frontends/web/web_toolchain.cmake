# What the page's build needs before the libraries are defined: the exceptions that the engine
# and the game's start use (Emscripten leaves them out by default), and the JSON library.
# The browser's own exceptions, not JavaScript's: no call through JavaScript around every call
# that may throw, a smaller module and a faster start.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Code for size: the browser compiles each function when it is first called, so less code is a
# faster start (measured against -O3: the first frame sooner, the views' frame rate the same).
add_compile_options(-Os)
add_link_options(-Os)

# The JSON library is header-only; the module sees it through a folder of its own so that no
# other header of the host leaks into the WebAssembly build.
find_path(FD_HOST_NLOHMANN nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-include)
file(CREATE_LINK ${FD_HOST_NLOHMANN}/nlohmann ${CMAKE_BINARY_DIR}/host-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${CMAKE_BINARY_DIR}/host-include)
