#include "engine/save/prefs_format.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace fd::engine {

using nlohmann::json;

namespace {

std::string Quoted(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A short view of a value for a warning. Lists and objects are named, not printed: printing
// recurses once per level, and a file nested deep enough would take the game down.
std::string Shown(const json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    std::string shown = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return shown;
}

}  // namespace

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

PrefsEntries ParsePrefs(const std::string& text, std::string& problem) {
    PrefsEntries entries;
    problem.clear();
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        if (auto end = what.find("] "); what.starts_with("[") && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        problem = "not JSON: " + what;
        return entries;
    }
    if (!doc.is_object()) {
        problem = std::string("not a JSON object but ") + doc.type_name();
        return entries;
    }
    int bad = 0;
    std::string firstBad;
    for (const auto& [key, value] : doc.items()) {
        bool ok = false;
        std::int64_t number = 0;
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            ok = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            number = static_cast<std::int64_t>(u);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
            ok = number >= std::numeric_limits<std::int32_t>::min() &&
                 number <= std::numeric_limits<std::int32_t>::max();
        }
        if (ok) {
            entries[key] = static_cast<std::int32_t>(number);
            continue;
        }
        if (bad++ == 0) firstBad = Quoted(key) + ": " + Shown(value);
    }
    if (bad == 1) {
        problem = "a value is not a 32-bit integer (" + firstBad + ")";
    } else if (bad > 1) {
        problem = std::to_string(bad) + " values are not 32-bit integers (first " + firstBad + ")";
    }
    return entries;
}

std::string SerializePrefs(const PrefsEntries& entries) {
    json doc = json::object();
    for (const auto& [key, value] : entries) doc[key] = value;
    // Keys that are not UTF-8 cannot be written as JSON; replacing their bad bytes beats
    // losing the whole save.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace fd::engine
