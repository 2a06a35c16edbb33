#include "engine/save/prefs_store.h"

namespace fd::engine {

void PrefsStore::SafeWarn(const std::string& line) const {
    if (!warn_) return;
    try {
        warn_(line);
    } catch (...) {
        // A warning that cannot be delivered must not take the game down.
    }
}

void PrefsStore::WarnUnreadable(const std::string& where, const std::string& problem,
                                const std::string& outcome) const {
    const std::size_t n = values_.size();
    SafeWarn("prefs: cannot read " + where + ": " + OneLine(problem) + "; " + outcome +
             "; starting from " + std::to_string(n) +
             (n == 1 ? " readable entry" : " readable entries"));
}

}  // namespace fd::engine
