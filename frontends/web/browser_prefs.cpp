#include "frontends/web/browser_prefs.h"

#include <exception>

namespace fd::web {

namespace {

constexpr const char* kCorruptSuffix = ".corrupt-";
constexpr int kMaxKeptCopies = 1000;

}  // namespace

BrowserPrefs::BrowserPrefs(KeyValueStorage& storage, Warn warn, std::string key)
    : PrefsStore(std::move(warn)), storage_(storage), key_(std::move(key)) {
    Load();
}

void BrowserPrefs::Load() {
    const std::optional<std::string> text = storage_.Get(key_);
    if (!text) return;  // a new game
    std::string problem;
    values_ = engine::ParsePrefs(*text, problem);
    if (problem.empty()) return;

    corrupt_ = *text;
    std::string keptAs;
    const bool kept = KeepCorruptAside(keptAs);
    WarnUnreadable("the browser's " + key_, problem, kept, keptAs);
}

// On success `result` holds the key the save was kept under, otherwise the reason.
bool BrowserPrefs::KeepCorruptAside(std::string& result) {
    const std::string base = key_ + kCorruptSuffix + engine::UtcStamp();
    for (int n = 0; n < kMaxKeptCopies; ++n) {
        const std::string key = n == 0 ? base : base + "-" + std::to_string(n);
        if (storage_.Get(key)) continue;  // an earlier copy: never overwritten
        std::string error;
        if (!storage_.Set(key, *corrupt_, error)) {
            result = error;
            return false;
        }
        storage_.Remove(key_);
        corrupt_.reset();
        result = key;
        return true;
    }
    result = "too many kept copies";
    return false;
}

void BrowserPrefs::Flush() {
    std::string error;
    bool ok = false;
    try {
        ok = Write(error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (ok) {
        failureReported_ = false;
        return;
    }
    if (failureReported_) return;
    failureReported_ = true;
    SafeWarn("prefs: cannot save to the browser's " + key_ + ": " + engine::OneLine(error) +
             "; the stored save is unchanged");
}

bool BrowserPrefs::Write(std::string& error) {
    if (corrupt_) {
        std::string why;
        if (!KeepCorruptAside(why)) {
            error = "the unreadable save cannot be kept aside: " + why;
            return false;
        }
    }
    return storage_.Set(key_, engine::SerializePrefs(values_), error);
}

}  // namespace fd::web
