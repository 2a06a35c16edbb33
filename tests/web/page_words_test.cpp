// The page's own words (its messages before and around the game, its buttons' names) are in
// every language of the content: each has its entry in the content's catalogue. A message is a
// text in the page's scripts that reads as a sentence for a player (a capital, then words),
// however its literal is broken over lines; the HTML marks its own with data-words.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every string literal of a script, with the literals that `+` joins to it.
std::vector<std::string> Literals(const std::string& text) {
    static const std::regex kChain(R"lit("((?:[^"\\]|\\.)*)"((?:\s*\+\s*"(?:[^"\\]|\\.)*")*))lit");
    static const std::regex kPart(R"lit("((?:[^"\\]|\\.)*)")lit");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kChain);
         it != std::sregex_iterator(); ++it) {
        std::string joined = (*it)[1];
        const std::string rest = (*it)[2];
        for (auto p = std::sregex_iterator(rest.begin(), rest.end(), kPart);
             p != std::sregex_iterator(); ++p)
            joined += (*p)[1];
        out.push_back(joined);
    }
    return out;
}

TEST(PageWords, EveryMessageOfThePageIsInTheCatalogue) {
    const auto ja = nlohmann::json::parse(Slurp(std::string(FD_CONTENT_DIR) + "/ja.json"));
    const std::string page = std::string(FD_CONTENT_DIR) + "/../frontends/web/page/";
    static const std::regex kSentence("[A-Z][a-z].* .*");
    std::vector<std::string> messages;
    for (const char* script : {"app.js", "loader.js"})
        for (const auto& l : Literals(Slurp(page + script)))
            if (std::regex_match(l, kSentence)) messages.push_back(l);
    const std::string html = Slurp(page + "index.html");
    static const std::regex kMarked(R"lit(data-words="([^"]+)")lit");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kMarked);
         it != std::sregex_iterator(); ++it)
        messages.push_back((*it)[1]);
    ASSERT_FALSE(messages.empty());
    for (const auto& m : messages) EXPECT_TRUE(ja.contains(m)) << m;
}

// A Japanese player meets the game as 四つの扉 on its title screen: every Japanese sentence that
// names the game (the page's messages, the ending's thanks) calls it so, not by its English name.
TEST(PageWords, TheJapaneseWordsCallTheGameByItsTitle) {
    const auto ja = nlohmann::json::parse(Slurp(std::string(FD_CONTENT_DIR) + "/ja.json"));
    const std::string title = ja.at("FOUR DOORS");
    for (const auto& [english, japanese] : ja.items()) {
        if (english.find("Four Doors") == std::string::npos) continue;
        const std::string said = japanese;
        EXPECT_NE(said.find(title), std::string::npos) << english << " -> " << said;
        EXPECT_EQ(said.find("Four Doors"), std::string::npos) << english << " -> " << said;
    }
}

}  // namespace
