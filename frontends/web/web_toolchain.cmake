# What the page's build needs before the libraries are defined: the exceptions that the engine
# and the game's start use (Emscripten leaves them out by default), and the JSON library.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The JSON library is header-only; the module sees it through a folder of its own so that no
# other header of the host leaks into the WebAssembly build.
find_path(FD_HOST_NLOHMANN nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-include)
file(CREATE_LINK ${FD_HOST_NLOHMANN}/nlohmann ${CMAKE_BINARY_DIR}/host-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${CMAKE_BINARY_DIR}/host-include)
