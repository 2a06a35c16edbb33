// A field that refers to another component: content must name an object that carries one of
// that type, and the loaded scene hands the component itself to the field.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "game/ads/promo_ads_script.h"
#include "game/menu/menu_script.h"
#include "game/registry.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary content tree holding one scene "S" whose only area is the given JSON. The files
// exist as long as the object does, so loading has to happen within its lifetime.
class ContentDir {
  public:
    explicit ContentDir(const std::string& area) {
        std::string pattern = (fs::path(::testing::TempDir()) / "fd_menu_content_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // constant string.
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ / "S");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(dir_ / "S" / "scene.json") << R"({"areas": ["A.json"]})";
        std::ofstream(dir_ / "S" / "A.json") << area;
    }
    ~ContentDir() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& Path() const { return dir_; }

  private:
    fs::path dir_;
};

// Built once on first use from the game's component table. Loading and the engine are given the
// same registry.
const fd::engine::ComponentRegistry& Registry() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    return registry;
}

// The object "Ads" does exist and has a component, just one of another type, so the error must
// come from the type check and not from an unknown name.
TEST(ComponentField, NamingAnObjectWithoutThatComponentIsALoadError) {
    ContentDir content(R"({"name": "A", "children": [
        {"name": "Ads", "components": [{"type": "BannerAdScript"}]},
        {"name": "M", "components": [{"type": "MenuScript", "fields": {"promoAdsScript": "Ads"}}]}
    ]})");
    try {
        fd::engine::LoadScene(content.Path(), "S", Registry());
        // Reached only when loading did not throw.
        FAIL() << "loaded";
    } catch (const fd::engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("MenuScript.promoAdsScript"), std::string::npos) << message;
        // The search is case sensitive, so the field name promoAdsScript in the message cannot
        // satisfy it; the wanted type must be named as well.
        EXPECT_NE(message.find("PromoAdsScript"), std::string::npos) << message;
        EXPECT_NE(message.find("A/Ads"), std::string::npos) << message;
    }
}

TEST(ComponentField, TheLoadedSceneWiresTheComponentOfTheNamedObject) {
    fd::game::ResetAllSharedState();
    // The object with the component comes later in the tree than the one that refers to it.
    ContentDir content(R"({"name": "A", "children": [
        {"name": "M", "components": [{"type": "MenuScript", "fields": {"promoAdsScript": "Ads"}}]},
        {"name": "Ads", "components": [{"type": "BannerAdScript"}, {"type": "PromoAdsScript"}]}
    ]})");
    std::map<std::string, fd::engine::SceneDef> scenes;
    scenes.emplace("S", fd::engine::LoadScene(content.Path(), "S", Registry()));
    fd::testing::FakePrefs prefs;
    fd::engine::Engine engine(Registry(), std::move(scenes), prefs);
    engine.Start("S");
    auto* menuObj = engine.Current().Find("A/M");
    auto* adsObj = engine.Current().Find("A/Ads");
    ASSERT_TRUE(menuObj && adsObj);
    // Components keep the order of the content file, so index 0 is the MenuScript. The cast is
    // unchecked and relies on that.
    auto& menu = static_cast<fd::game::MenuScript&>(menuObj->Components()[0]->Instance());
    // The referenced component is the second on its object, behind a BannerAdScript, so wiring
    // simply the first one would fail here. Both sides are compared as the common base type.
    EXPECT_EQ(static_cast<fd::Component*>(menu.promoAdsScript),
              &adsObj->Components()[1]->Instance());
    fd::game::ResetAllSharedState();
}

}  // namespace
