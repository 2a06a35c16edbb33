// The whole game as a player who cannot see the screen plays it: every tap of the walkthrough is
// made by pressing, among the controls that `describe` lists, the first one of the name that the
// intended tap area has. So every step is named, its name leads to it, and every screen on the
// way says something.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "frontends/common/driver.h"
#include "support/in_process_game.h"
#include "walkthrough/walkthrough_play.h"

namespace fd::testing {
namespace {

using nlohmann::json;

class NamedPlayer {
  public:
    explicit NamedPlayer(engine::Engine& engine) : engine_(engine), driver_(engine, {}) {}

    std::string Ask(const std::string& command) {
        const bool isTap = command.rfind("tap ", 0) == 0;
        if (!isTap) return driver_.Execute(command);
        const std::string wanted = command.substr(4);
        const json d = json::parse(driver_.Execute("describe"));
        const json* intended = nullptr;
        for (const auto& c : d["controls"])
            if (TapNameOf(c) == wanted) intended = &c;
        // Not offered yet (a fade, a cover): the play waits and asks again, as for `tap`.
        if (!intended) return "error: not tappable: " + wanted + " is hidden or covered";
        const std::string name = (*intended)["name"];
        if (name.empty()) problems_.insert("a control without a name: " + wanted);
        if (d["text"].get<std::string>().empty())
            problems_.insert("a screen without words, offering " + name);
        for (const auto& c : d["controls"])
            if (c["name"] == name) {
                if (TapNameOf(c) != wanted)
                    problems_.insert("\"" + name + "\" leads to " + TapNameOf(c) + ", not " +
                                     wanted);
                return driver_.Execute("tap-object " + c["object"].get<std::string>());
            }
        return "error: unreachable";
    }

    const std::set<std::string>& Problems() const { return problems_; }

  private:
    std::string TapNameOf(const json& control) {
        return common::TapName(*engine_.Current().Find(control["object"].get<std::string>()));
    }

    engine::Engine& engine_;
    common::Driver driver_;
    std::set<std::string> problems_;
};

TEST(NamedPlay, TheWholeGameIsPlayedByTheNamesOfItsControlsInEveryLanguage) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        InProcessGame game("TitleScene");
        game.Engine().SetLanguage(language);
        NamedPlayer player(game.Engine());
        player.Ask("wait 1");
        test::WalkthroughPlay play([&](const std::string& c) { return player.Ask(c); });
        EXPECT_EQ(play.Play(), "");
        for (const auto& p : player.Problems()) ADD_FAILURE() << p;
    }
}

}  // namespace
}  // namespace fd::testing
