// The preferences store kept in the browser's storage: the same text as the desktop's
// prefs.json, under one key of a key-value storage (localStorage in the page). A write
// replaces the whole value at once, so closing the tab at any moment leaves the previous save
// or the new one. A stored save that cannot be read is kept aside under
// "<key>.corrupt-<UTC time>", never overwritten, and the game starts from what could be read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/save/prefs_store.h"

namespace fd::web {

// A key-value storage of texts, as the browser's localStorage is.
class KeyValueStorage {
  public:
    virtual ~KeyValueStorage() = default;
    // The text under `key`; nothing when there is none or the storage cannot be read.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // Replaces the text under `key`; false with the reason when the storage refuses.
    virtual bool Set(const std::string& key, const std::string& value, std::string& error) = 0;
    virtual void Remove(const std::string& key) = 0;
};

class BrowserPrefs : public engine::PrefsStore {
  public:
    static constexpr const char* kKey = "fourdoors/prefs.json";

    // Reads the save from the storage; `warn` hears about an unreadable save and failed writes.
    // `key` names a store of another kind kept the same way (the player's settings).
    BrowserPrefs(KeyValueStorage& storage, Warn warn, std::string key = kKey);

    // Writes the whole store. A failure is reported once until a write succeeds again; the
    // stored save stays as it was.
    void Flush() override;

  private:
    void Load();
    bool KeepCorruptAside(std::string& result);
    bool Write(std::string& error);

    KeyValueStorage& storage_;
    std::string key_;
    // The unreadable save, still under kKey until a copy of it is kept.
    std::optional<std::string> corrupt_;
    bool failureReported_ = false;
};

}  // namespace fd::web
