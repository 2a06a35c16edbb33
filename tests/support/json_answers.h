// Reading the driver's JSON answers in player-level tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace fd::test {

// The answer as JSON; a failure of the test when it is none.
inline nlohmann::json Parsed(const std::string& answer) {
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << answer;
    return j;
}

// Whether a JSON array (such as `shown` or `taps`) holds the item.
inline bool Has(const nlohmann::json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}
inline bool Has(const std::string& answer, const std::string& item) {
    return Has(Parsed(answer), item);
}

}  // namespace fd::test
