#include "engine/save/prefs_format.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace fd::engine {

using nlohmann::json;

namespace {

std::string Quoted(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A short view of a value for a warning.
std::string Clipped(std::string shown) {
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return shown;
}

// One member of the saved object as written: its key and, when it is a 32-bit integer, its
// value; otherwise how a warning shows it.
struct Member {
    std::string key;
    std::optional<std::int32_t> value;
    std::string shown;
};

// Collects the members of the top-level object as they stand in the text, duplicates
// included, without building the document: lists and objects inside it are only named, so
// that a file nested deep enough cannot exhaust the stack (the parser keeps its levels in a
// vector).
class TopLevelMembers : public nlohmann::json_sax<json> {
  public:
    std::vector<Member> members;
    std::string problem;

    bool null() override { return Scalar("null", "null"); }
    bool boolean(bool v) override { return Scalar(v ? "true" : "false", "boolean"); }
    bool number_integer(number_integer_t v) override { return Integer(v); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return Scalar(std::to_string(v), "number");
        return Integer(static_cast<std::int64_t>(v));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return Scalar(text, "number");
    }
    bool string(string_t& v) override { return Scalar(Quoted(v), "string"); }
    bool binary(binary_t&) override { return Scalar("binary data", "binary"); }
    bool start_object(std::size_t) override { return Open("an object", "object"); }
    bool start_array(std::size_t) override { return Open("a list", "array"); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        if (auto end = what.find("] "); what.starts_with("[") && end != std::string::npos)
            what.erase(0, end + 2);
        problem = "not JSON: " + what;
        return false;
    }

  private:
    bool Integer(std::int64_t v) {
        if (depth_ == 1 && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            members.push_back({key_, static_cast<std::int32_t>(v), {}});
            return true;
        }
        return Scalar(std::to_string(v), "number");
    }
    bool Scalar(const std::string& shown, const char* typeName) {
        if (depth_ == 0) return NotAnObject(typeName);
        if (depth_ == 1) members.push_back({key_, std::nullopt, Clipped(shown)});
        return true;
    }
    bool Open(const char* shown, const char* typeName) {
        if (depth_ == 0 && std::string(typeName) != "object") return NotAnObject(typeName);
        if (depth_ == 1) members.push_back({key_, std::nullopt, shown});
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool NotAnObject(const char* typeName) {
        problem = std::string("not a JSON object but ") + typeName;
        return false;
    }

    int depth_ = 0;
    std::string key_;
};

// "a thing is ..." for one, "N things are ..." for more, naming the first.
std::string Counted(int n, const std::string& one, const std::string& many,
                    const std::string& first) {
    if (n == 1) return one + " (" + first + ")";
    return std::to_string(n) + " " + many + " (first " + first + ")";
}

}  // namespace

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// A key written more than once is damage: the game never writes one twice. Its value is
// readable when every copy is the same 32-bit integer; copies that disagree leave no way to
// tell which one the game wrote last, so such a key is unreadable, as a bad value is.
PrefsEntries ParsePrefs(const std::string& text, std::string& problem) {
    problem.clear();
    // The parser takes a NUL byte for the end of the text: what follows would go unseen.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        problem = "not JSON: a NUL byte at byte " + std::to_string(nul + 1);
        return {};
    }
    TopLevelMembers doc;
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &doc);
    } catch (const json::exception& e) {
        doc.problem = std::string("not JSON: ") + e.what();
    }
    if (!parsed) {
        problem = doc.problem.empty() ? "not JSON" : doc.problem;
        return {};
    }

    std::map<std::string, std::vector<const Member*>> byKey;
    for (const Member& m : doc.members) byKey[m.key].push_back(&m);

    PrefsEntries entries;
    int badValues = 0, repeatedKeys = 0;
    std::string firstBad, firstRepeated;
    for (const Member& m : doc.members) {
        if (!m.value && badValues++ == 0) firstBad = Quoted(m.key) + ": " + m.shown;
    }
    for (const auto& [key, copies] : byKey) {
        if (copies.size() > 1 && repeatedKeys++ == 0) {
            firstRepeated = Quoted(key) + " " + std::to_string(copies.size()) + " times";
        }
        const auto& value = copies.front()->value;
        bool readable = value.has_value();
        for (const Member* c : copies) readable = readable && c->value == value;
        if (readable) entries[key] = *value;
    }

    std::vector<std::string> problems;
    if (badValues > 0) {
        problems.push_back(Counted(badValues, "a value is not a 32-bit integer",
                                   "values are not 32-bit integers", firstBad));
    }
    if (repeatedKeys > 0) {
        problems.push_back(Counted(repeatedKeys, "a key is written more than once",
                                   "keys are written more than once", firstRepeated));
    }
    for (const auto& p : problems) problem += (problem.empty() ? "" : "; ") + p;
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
