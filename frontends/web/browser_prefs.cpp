#include "frontends/web/browser_prefs.h"

#include <exception>

namespace fd::web {

namespace {

constexpr int kMaxKeptCopies = 1000;
constexpr std::size_t kAll = static_cast<std::size_t>(-1);

}  // namespace

BrowserPrefs::BrowserPrefs(KeyValueStorage& storage, Warn warn, Told told, std::string key)
    : PrefsStore(std::move(warn)),
      storage_(storage),
      told_(std::move(told)),
      key_(std::move(key)),
      copyPrefix_(key_ + ".corrupt-") {
    Load();
}

void BrowserPrefs::Load() {
    const std::optional<std::string> text = storage_.Get(key_);
    if (!text) return;  // a new game
    std::string problem;
    values_ = engine::ParsePrefs(*text, problem);
    if (problem.empty()) return;

    corrupt_ = true;
    std::string outcome;
    const bool kept = KeepCorruptAside(outcome);
    WarnUnreadable("the browser's " + key_, problem, kept ? outcome : NotKept(outcome));
    // What could be read is stored again at once: closing the tab before the next milestone
    // must not lose it. A save that could not be kept aside still lies where it was.
    if (kept) Flush();
}

// On success the unreadable save no longer lies under key_ and `outcome` says what became of
// it; otherwise `outcome` says why it could not be kept.
bool BrowserPrefs::KeepCorruptAside(std::string& outcome) {
    const std::string base = copyPrefix_ + engine::UtcStamp();
    std::string key;
    for (int n = 0; n < kMaxKeptCopies && key.empty(); ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (!storage_.Length(name)) key = name;  // an earlier copy is never overwritten
    }
    if (key.empty()) {
        outcome = "too many kept copies";
        return false;
    }
    std::string error;
    switch (storage_.Copy(key_, key, kAll, error)) {
        case KeyValueStorage::Stored::kYes:
            outcome = KeptAs(key);
            Tell(Damage::kKept);
            break;
        case KeyValueStorage::Stored::kRefused:
            outcome = error;
            return false;
        case KeyValueStorage::Stored::kNoRoom: {
            // A save that fills most of the storage: left where it is, the game could never
            // save again. What fits of it is kept, and the rest goes.
            const std::size_t total = storage_.Length(key_).value_or(0);
            const std::size_t kept = KeepWhatFits(key);
            outcome = kept > 0 ? "the storage has no room for all of it: kept its first " +
                                     std::to_string(kept) + " of " + std::to_string(total) +
                                     " characters as " + key
                               : "the storage has no room for a copy of it: it is gone";
            Tell(kept > 0 ? Damage::kCut : Damage::kGone);
            break;
        }
    }
    storage_.Remove(key_);
    corrupt_ = false;
    return true;
}

// The longest beginning of the save that can be stored under `key` beside it, stored there;
// its length (0: none).
std::size_t BrowserPrefs::KeepWhatFits(const std::string& key) {
    std::size_t fits = 0, tooLong = storage_.Length(key_).value_or(0);
    std::string error;
    while (tooLong - fits > 1) {
        const std::size_t mid = fits + (tooLong - fits) / 2;
        if (storage_.Copy(key_, key, mid, error) == KeyValueStorage::Stored::kYes) {
            fits = mid;
        } else {
            tooLong = mid;
        }
    }
    // A refused write leaves what was stored before: the copy holds the last one that fit.
    return fits;
}

void BrowserPrefs::Tell(Damage how) const {
    if (!told_) return;
    try {
        told_(how);
    } catch (...) {
        // Telling the player must not take the game down.
    }
}

void BrowserPrefs::Flush() {
    std::string error;
    bool ok = false;
    try {
        ok = Write(error);
        if (ok && dropKeptCopies_) RemoveKeptCopies();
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

// After a full clear the empty store replaces whatever is stored: nothing of the old progress
// is to be kept.
bool BrowserPrefs::Write(std::string& error) {
    if (corrupt_ && !dropKeptCopies_) {
        std::string why;
        if (!KeepCorruptAside(why)) {
            error = "the unreadable save cannot be kept aside: " + why;
            return false;
        }
    }
    if (storage_.Set(key_, engine::SerializePrefs(values_), error) != KeyValueStorage::Stored::kYes)
        return false;
    corrupt_ = false;
    return true;
}

void BrowserPrefs::RemoveKeptCopies() {
    dropKeptCopies_ = false;
    for (const auto& key : storage_.KeysStartingWith(copyPrefix_)) storage_.Remove(key);
}

}  // namespace fd::web
