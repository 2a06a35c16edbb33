#include "game/state/save_keys.h"

#include <algorithm>
#include <stdexcept>

namespace fd::game {

namespace {

#define FD_DESCRIBE_STATE(Type, FIELDS, CONSTANTS) Type##State::Describe(keys, items);

std::vector<SaveKey> CollectKeys() {
    std::vector<SaveKey> keys;
    std::vector<ItemInfo> items;
    FD_STATE_TYPES(FD_DESCRIBE_STATE)
    std::sort(keys.begin(), keys.end(),
              [](const SaveKey& a, const SaveKey& b) { return a.read < b.read; });
    // The places must be 1..N, each once: a table line with a wrong place fails at once.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].read != static_cast<int>(i) + 1)
            throw std::logic_error(std::string("state table: ") + keys[i].key + " has read place " +
                                   std::to_string(keys[i].read) + ", expected " +
                                   std::to_string(i + 1));
    return keys;
}

}  // namespace

const std::vector<SaveKey>& SaveKeys() {
    static const std::vector<SaveKey> keys = CollectKeys();
    return keys;
}

std::string KeyOf(const int& field) {
    for (const auto& k : SaveKeys())
        if (k.field == &field) return k.key;
    return {};
}

Milestone& Milestone::Set(int& field, int value) {
    field = value;
    return Store(field);
}

Milestone& Milestone::Store(const int& field) {
    const std::string key = KeyOf(field);
    if (key.empty()) throw std::logic_error("a milestone stores a field that is not stored");
    prefs_.SetInt(key, field);
    return *this;
}

}  // namespace fd::game
