// The views that a player sees when about to tap: the walkthrough played in this process, and
// every distinct view looked at once, just before a tap that can be made (so never halfway
// through a fade or behind a cover).
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "frontends/common/ads_click.h"
#include "frontends/common/driver.h"
#include "support/in_process_game.h"
#include "walkthrough/walkthrough_play.h"

namespace fd::testing {

class WalkthroughViews {
  public:
    // `look(game, where)`: where is the walkthrough line and the tap about to be made.
    using Look = std::function<void(InProcessGame&, const std::string& where)>;

    // Plays the whole game; returns what went wrong with the play itself, or nothing.
    static std::string Each(const Look& look) {
        InProcessGame game("TitleScene", engine::VideoMode::NoFill);
        common::DriverHooks hooks;
        hooks.ads = {&game.Video(), &game.Banner()};
        common::Driver driver(game.Engine(), hooks);
        std::unordered_set<std::string> seen;
        fd::test::WalkthroughPlay* play = nullptr;
        auto ask = [&](const std::string& command) {
            if (command.rfind("tap", 0) == 0 && CanTapNow(game.Engine(), command) &&
                seen.insert(ViewKey(game.Engine())).second)
                look(game, play->Where() + " before `" + command + "`");
            return driver.Execute(command);
        };
        fd::test::WalkthroughPlay walk(ask);
        play = &walk;
        return walk.Play();
    }

  private:
    // The tap of a `tap Type.Operation [arg]` or `tap-object Area/Name` line can be made now.
    static bool CanTapNow(const engine::Engine& engine, const std::string& command) {
        const bool byObject = command.rfind("tap-object ", 0) == 0;
        const std::string wanted = command.substr(command.find(' ') + 1);
        for (const engine::Object* obj : engine.Current().InTreeOrder()) {
            if (!obj->Def().tap) continue;
            const bool named = byObject ? obj->Path() == wanted : common::TapName(*obj) == wanted;
            if (named && common::IsTappable(engine, *obj)) return true;
        }
        return false;
    }

    // What decides a view: the scene and which objects are shown.
    static std::string ViewKey(const engine::Engine& engine) {
        const auto& objects = engine.Current().InTreeOrder();
        std::string key = engine.Current().Name();
        for (const engine::Object* obj : objects)
            key.push_back(obj->ActiveInHierarchy() ? '1' : '0');
        return key;
    }
};

}  // namespace fd::testing
