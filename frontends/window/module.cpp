// The window front end's entry point when it is built as a module that the game loads on demand.
#include "frontends/window/window.h"

extern "C" __attribute__((visibility("default"))) int fd_window_run(
    const fd::window::WindowSetup* setup) {
    return fd::window::Run(*setup);
}
