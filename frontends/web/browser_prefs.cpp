#include "frontends/web/browser_prefs.h"

#include <exception>

namespace fd::web {

namespace {

constexpr const char* kCorruptSuffix = ".corrupt-";
constexpr int kMaxKeptCopies = 1000;

}  // namespace

BrowserPrefs::BrowserPrefs(KeyValueStorage& storage, Warn warn)
    : storage_(storage), warn_(std::move(warn)) {
    Load();
}

void BrowserPrefs::Load() {
    const std::optional<std::string> text = storage_.Get(kKey);
    if (!text) return;  // a new game
    std::string problem;
    values_ = engine::ParsePrefs(*text, problem);
    if (problem.empty()) return;

    corrupt_ = *text;
    std::string outcome;
    if (KeepCorruptAside(outcome)) {
        outcome = "kept it as " + outcome;
    } else {
        outcome = "could not keep it aside (" + outcome + "), it stays until it can be";
    }
    const std::size_t n = values_.size();
    SafeWarn(std::string("prefs: cannot read the browser's ") + kKey + ": " +
             engine::OneLine(problem) + "; " + outcome + "; starting from " + std::to_string(n) +
             (n == 1 ? " readable entry" : " readable entries"));
}

// On success `result` holds the key the save was kept under, otherwise the reason.
bool BrowserPrefs::KeepCorruptAside(std::string& result) {
    const std::string base = std::string(kKey) + kCorruptSuffix + engine::UtcStamp();
    for (int n = 0; n < kMaxKeptCopies; ++n) {
        const std::string key = n == 0 ? base : base + "-" + std::to_string(n);
        if (storage_.Get(key)) continue;  // an earlier copy: never overwritten
        std::string error;
        if (!storage_.Set(key, *corrupt_, error)) {
            result = error;
            return false;
        }
        storage_.Remove(kKey);
        corrupt_.reset();
        result = key;
        return true;
    }
    result = "too many kept copies";
    return false;
}

void BrowserPrefs::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
}

std::int32_t BrowserPrefs::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool BrowserPrefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void BrowserPrefs::DeleteAll() {
    values_.clear();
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
    SafeWarn(std::string("prefs: cannot save to the browser's ") + kKey + ": " +
             engine::OneLine(error) + "; the stored save is unchanged");
}

bool BrowserPrefs::Write(std::string& error) {
    if (corrupt_) {
        std::string why;
        if (!KeepCorruptAside(why)) {
            error = "the unreadable save cannot be kept aside: " + why;
            return false;
        }
    }
    return storage_.Set(kKey, engine::SerializePrefs(values_), error);
}

void BrowserPrefs::SafeWarn(const std::string& line) const {
    if (!warn_) return;
    try {
        warn_(line);
    } catch (...) {
        // A warning that cannot be delivered must not take the game down.
    }
}

}  // namespace fd::web
