// Scratch folders and file helpers shared by the save-file tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "support/temp_folder.h"

namespace fd::engine::testing_save {

namespace fs = std::filesystem;

using TempFolder = fd::test::TempFolder;

// A file that cannot be opened gives nullopt, which a test can tell from an empty file, whose
// result is an empty string.
inline std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(out.good()) << file;
}

// The names in `folder` that start with `prefix`.
inline std::set<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::set<std::string> names;
    std::error_code ec;
    // Errors land in ec instead of being thrown, so a folder that is missing or is a plain file
    // gives an empty set.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A name shorter than the prefix compares unequal, so prefs.json itself is not counted.
        if (name.compare(0, prefix.size(), prefix) == 0) names.insert(name);
    }
    return names;
}

inline std::set<std::string> TempFiles(const fs::path& folder) {
    return NamesStartingWith(folder, "prefs.json.tmp");
}

inline std::set<std::string> CorruptCopies(const fs::path& folder) {
    return NamesStartingWith(folder, "prefs.json.corrupt-");
}

}  // namespace fd::engine::testing_save
