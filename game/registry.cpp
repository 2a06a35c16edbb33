/*
 * Gathers the game's component types and the names of the scenes its code loads into plain lists.
 * Each type describes itself in its own Type method; here they are only collected.
 */
#include "game/registry.h"

#include "game/ads/banner_ad_script.h"
#include "game/ads/promo_ads_script.h"
#include "game/inventory/item_script.h"
#include "game/menu/menu_script.h"
#include "game/navigation/kaiten_script.h"
#include "game/presentation/anime_script.h"
#include "game/rooms/blue/blue_script.h"
#include "game/rooms/green/green_script.h"
#include "game/rooms/red/red_script.h"
#include "game/rooms/yellow/yellow_script.h"
#include "game/scenes/quit_script.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/title_end_script.h"
#include "game/state/load_script.h"
#include "game/state/shared_state.h"

namespace fd::game {

// Returns fresh strings, so the caller may keep or change the list.
std::vector<std::string> ScenesLoadedByName() {
    return {kScenesLoadedByName.begin(), kScenesLoadedByName.end()};
}

// The pointers lead to objects that the Type methods return by reference, so callers must not
// delete them. A new component has to be added here to be part of the list.
std::vector<const ComponentType*> ComponentTypes() {
    return {&LoadScript::Type(),     &KaitenScript::Type(),   &ItemScript::Type(),
            &AnimeScript::Type(),    &RedScript::Type(),      &BlueScript::Type(),
            &YellowScript::Type(),   &GreenScript::Type(),    &MenuScript::Type(),
            &PromoAdsScript::Type(), &BannerAdScript::Type(), &TitleEndScript::Type(),
            &QuitScript::Type()};
}

}  // namespace fd::game
