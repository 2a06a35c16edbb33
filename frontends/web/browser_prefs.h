// The preferences store kept in the browser's storage: the same text as the desktop's
// prefs.json, under one key of a key-value storage (localStorage in the page). A write
// replaces the whole value at once, so closing the tab at any moment leaves the previous save
// or the new one. A stored save that cannot be read is kept aside under
// "<key>.corrupt-<UTC time>", exactly as it was, and the entries that could be read are
// written back at once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/save/prefs_store.h"

namespace fd::web {

// A key-value storage of texts, as the browser's localStorage is.
class KeyValueStorage {
  public:
    enum class Stored {
        kYes,
        kNoRoom,   // the storage is full
        kRefused,  // for any other reason (a storage blocked altogether)
    };

    virtual ~KeyValueStorage() = default;
    // The text under `key` as UTF-8, all of it (NUL bytes included); nothing when there is
    // none or the storage cannot be read. A text that is not valid Unicode (a lone surrogate)
    // comes as bytes that are not valid UTF-8 either, so that it never reads as a save.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // The length of the text under `key` in the storage's own units (UTF-16 code units in a
    // browser); nothing when there is none.
    virtual std::optional<std::size_t> Length(const std::string& key) const = 0;
    // Replaces the text under `key`; the reason in `error` when the storage refuses.
    virtual Stored Set(const std::string& key, const std::string& value, std::string& error) = 0;
    // Stores under `to` the first `units` units of the text under `from` exactly as they are
    // (all of it when `units` reaches its length): the text never passes through here.
    virtual Stored Copy(const std::string& from, const std::string& to, std::size_t units,
                        std::string& error) = 0;
    virtual void Remove(const std::string& key) = 0;
    virtual std::vector<std::string> KeysStartingWith(const std::string& prefix) const = 0;
};

class BrowserPrefs : public engine::PrefsStore {
  public:
    static constexpr const char* kKey = "fourdoors/prefs.json";
    static constexpr const char* kCopyPrefix = "fourdoors/prefs.json.corrupt-";

    // What became of an unreadable save: kept aside whole; only its beginning kept, the
    // storage having no room for all of it; gone, with no room for any copy.
    enum class Damage { kKept = 0, kCut = 1, kGone = 2 };
    using Told = std::function<void(Damage)>;

    // Reads the save from the storage; `warn` hears about an unreadable save and failed writes,
    // `told` (when given) what became of an unreadable save, for the player.
    // `key` names a store of another kind kept the same way (the player's settings); its
    // kept copies are named after it.
    BrowserPrefs(KeyValueStorage& storage, Warn warn, Told told = nullptr, std::string key = kKey);

    // Writes the whole store. A failure is reported once until a write succeeds again; the
    // stored save stays as it was. The first write after DeleteAll also removes the copies of
    // unreadable saves kept aside.
    void Flush() override;

  private:
    void Load();
    bool KeepCorruptAside(std::string& outcome);
    std::size_t KeepWhatFits(const std::string& key);
    bool Write(std::string& error);
    void RemoveKeptCopies();
    void Tell(Damage how) const;

    KeyValueStorage& storage_;
    Told told_;
    std::string key_;         // where the store lies
    std::string copyPrefix_;  // where copies of an unreadable one are kept
    // The unreadable save still lies under kKey until a copy of it is kept.
    bool corrupt_ = false;
    bool failureReported_ = false;
};

}  // namespace fd::web
