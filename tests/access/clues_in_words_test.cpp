// Nothing is solvable only by sight: every code drawn on a view (a digit or a capital letter
// standing alone, as on dials, plaques and tiles) is in the words of that view as well.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "support/in_process_game.h"

namespace fd::testing {
namespace {

// The codes drawn by the object and the children that it always shows, tap areas left out
// (their words are their names).
void DrawnCodes(const engine::ObjectDef& def, std::map<std::string, int>& codes) {
    static const std::regex kCode("[0-9A-Z]");
    for (const auto& s : def.shapes)
        if (s.kind == engine::Shape::Kind::Text && std::regex_match(s.text, kCode)) ++codes[s.text];
    for (const auto& c : def.children)
        if (!c.tap && c.active) DrawnCodes(c, codes);
}

std::map<std::string, int> CodesSaid(const std::string& say) {
    static const std::regex kCode("\\b[0-9A-Z]\\b");
    std::map<std::string, int> out;
    for (auto it = std::sregex_iterator(say.begin(), say.end(), kCode);
         it != std::sregex_iterator(); ++it)
        ++out[it->str()];
    return out;
}

void CheckObject(const engine::ObjectDef& def) {
    if (!def.say.empty()) {
        std::map<std::string, int> drawn;
        DrawnCodes(def, drawn);
        const auto said = CodesSaid(def.say);
        for (const auto& [code, count] : drawn) {
            const auto it = said.find(code);
            EXPECT_GE(it == said.end() ? 0 : it->second, count)
                << def.path << " draws " << code << " " << count << " times; it says: " << def.say;
        }
    }
    for (const auto& c : def.children) CheckObject(c);
}

TEST(CluesInWords, EveryCodeDrawnOnAViewIsInItsWords) {
    for (const auto& [name, scene] : GameScenes())
        for (const auto& area : scene.areas) CheckObject(area);
}

}  // namespace
}  // namespace fd::testing
