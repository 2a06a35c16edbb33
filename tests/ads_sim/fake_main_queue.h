// A main-thread queue driven by hand: work waits in a list until the test advances game time.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/main_queue.h"

namespace fd::engine {

class FakeMainQueue : public MainThreadQueue {
  public:
    void Post(double delaySeconds, std::function<void()> work) override {
        pending_.push_back({now_ + std::max(delaySeconds, 0.0), next_++, std::move(work)});
    }
    double Now() const override { return now_; }

    // One frame: time moves on by `step`, then the work that was due runs, earliest first. Work
    // posted while it runs waits for a later frame.
    void Frame(double step = 1.0 / 60) {
        now_ += step;
        std::vector<Item> due;
        auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                            [&](const Item& item) { return item.due > now_; });
        std::move(notDue, pending_.end(), std::back_inserter(due));
        pending_.erase(notDue, pending_.end());
        std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& item : due) item.work();
    }

    // Frames of 1/60 s for `seconds` of game time.
    void Run(double seconds) {
        const double until = now_ + seconds - 1e-9;
        while (now_ < until) Frame();
    }

    std::size_t Pending() const { return pending_.size(); }

  private:
    struct Item {
        double due;
        long order;
        std::function<void()> work;
    };
    double now_ = 0;
    long next_ = 0;
    std::vector<Item> pending_;
};

}  // namespace fd::engine
