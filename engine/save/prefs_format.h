// The text of a saved preferences store, wherever it is kept: a JSON object of key to 32-bit
// integer, one key per line, keys sorted. No files here, so every front end can use it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fd::engine {

using PrefsEntries = std::map<std::string, std::int32_t>;

// The readable entries of `text`; `problem` says what could not be read (empty when all of it).
PrefsEntries ParsePrefs(const std::string& text, std::string& problem);

// The whole store as saved text, ending in a newline.
std::string SerializePrefs(const PrefsEntries& entries);

// The current UTC time as 20260101T120000Z, for naming a kept copy of an unreadable save.
std::string UtcStamp();

// The text on one line: line breaks become spaces.
std::string OneLine(std::string text);

}  // namespace fd::engine
