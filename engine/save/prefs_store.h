// What every kept preferences store shares, wherever it keeps its text (a file, the browser's
// storage): the entries in memory, and warnings that can never take the game down.
#pragma once

#include <functional>
#include <string>

#include "engine/save/prefs_format.h"
#include "platform/services.h"

namespace fd::engine {

class PrefsStore : public fd::Preferences {
  public:
    using Warn = std::function<void(const std::string&)>;

    void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    std::int32_t GetInt(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    // Also marks every copy of an unreadable save kept aside for removal by the next write
    // that succeeds: a full clear leaves no old progress anywhere.
    void DeleteAll() override {
        values_.clear();
        dropKeptCopies_ = true;
    }

    const PrefsEntries& Values() const { return values_; }

  protected:
    explicit PrefsStore(Warn warn) : warn_(std::move(warn)) {}

    // Passes the line to `warn`; a warning that cannot be delivered is dropped.
    void SafeWarn(const std::string& line) const;

    // The one line about a save that could not be read: `where` it lies, the `problem`, what
    // became of it (`outcome`, such as KeptAs or NotKept gives).
    void WarnUnreadable(const std::string& where, const std::string& problem,
                        const std::string& outcome) const;
    static std::string KeptAs(const std::string& name) { return "kept it as " + name; }
    static std::string NotKept(const std::string& why) {
        return "could not keep it aside (" + why + "), it stays until it can be";
    }

    PrefsEntries values_;
    bool dropKeptCopies_ = false;

  private:
    Warn warn_;
};

}  // namespace fd::engine
