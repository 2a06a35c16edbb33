// Work handed to the main thread: run later, inside the frame loop, never inside the call
// that posted it. The simulated ad networks deliver their callbacks through it.
#pragma once

#include <functional>

namespace fd::engine {

class MainThreadQueue {
  public:
    virtual ~MainThreadQueue() = default;
    // Runs `work` in the first frame whose game time is at least Now() + delaySeconds
    // (a delay of 0 means the next frame). Posted work survives scene loads.
    virtual void Post(double delaySeconds, std::function<void()> work) = 0;
    // Game time in seconds since the program started.
    virtual double Now() const = 0;
};

}  // namespace fd::engine
