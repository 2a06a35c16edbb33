// The page's own messages (before and around the game) are in every language of the content:
// each English message of the page has its entry in the content's catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PageWords, EveryMessageOfThePageIsInTheCatalogue) {
    const auto ja = nlohmann::json::parse(Slurp(std::string(FD_CONTENT_DIR) + "/ja.json"));
    const std::string page = std::string(FD_CONTENT_DIR) + "/../frontends/web/page/";
    const struct {
        std::string file;
        std::regex message;
    } sources[] = {
        {page + "app.js", std::regex(R"(say\("([^"]+)\")")},
        {page + "index.html", std::regex(R"(data-words="([^"]+)\")")},
    };
    int found = 0;
    for (const auto& s : sources) {
        const std::string text = Slurp(s.file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), s.message);
             it != std::sregex_iterator(); ++it, ++found)
            EXPECT_TRUE(ja.contains((*it)[1].str())) << s.file << ": " << (*it)[1];
    }
    EXPECT_GE(found, 6);  // the messages were found where they are written
}

}  // namespace
