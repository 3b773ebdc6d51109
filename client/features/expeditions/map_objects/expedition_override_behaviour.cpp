/*
 * Holds the parts of the expedition map objects that do not depend on the node type, so the class
 * template in the header can call them. They cover attractor settings, home craft collection, the
 * overhead icon and the need-resources views. The last is a coroutine that opens one view by skin
 * and reduces its outcome to a single yes or no.
 */
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"

#include <algorithm>
#include <vector>

#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"

namespace tamrows::client {

namespace map_objects_detail {

// The result refers into the node itself, or to the shared empty settings, so it must be copied if
// it is to outlive the node. A null node fails both casts and gets the empty settings.
const configs::EntityAttractorSettings& AttractorSettingsOf(const configs::ExpeditionNode* node) {
    if (const auto* production = dynamic_cast<const configs::ENodeAbstractProduction*>(node)) return production->attractorSettings;
    if (const auto* find = dynamic_cast<const configs::ENodeFindObjects*>(node)) return find->attractorSettings;
    return configs::EntityAttractorSettings::Empty;
}

void CollectHomeCraft(EntityController* entity) {
    if (entity == nullptr) return;
    if (CraftEntityBehaviour* craft = entity->GetBehaviour<CraftEntityBehaviour>()) AwaitableExtensions::Eat(craft->Collect());
}

std::shared_ptr<Icon> LogicTooltipIcon(configs::NeedResourcesLogic logic) {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (global == nullptr) return nullptr;
    const std::vector<std::shared_ptr<Icon>>& byLogic = global->icons.tooltipsIcon;
    if (byLogic.empty()) return nullptr;
    // With three icons, a logic value of 5 gives index 2 and -1 gives 0. The empty check above
    // must stay first, since size() - 1 would wrap around on an empty list.
    const auto index = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, static_cast<int>(logic))), 0, byLogic.size() - 1);
    return byLogic[index];
}

}  // namespace map_objects_detail

namespace {

// Waits until the screen is open, then for its result once it closed; false when none opened.
template <class TScreen>
korv::Task<bool> ResultOf(GUIPromise<TScreen> shown) {
    // The promise is taken by value so that it lives in the coroutine frame across both waits.
    TScreen* screen = co_await shown.ShowTask();
    if (screen == nullptr) co_return false;
    co_return co_await *screen;
}

}  // namespace

korv::Task<bool> ShowNeedResourcesView(std::shared_ptr<NeedResourcesData> data, configs::NeedResourcesSkin skin,
                                       ICraftScreenTarget* target, EntityController* entity) {
    switch (skin) {
    case configs::NeedResourcesSkin::Tooltip: {
        // `data` is copied here, not moved as for the screens below, because its purchased flag is
        // read after the tooltip closes.
        const GUIPromise<NeedResourcesTooltip> shown = NeedResourcesTooltip::Show(data);
        if (entity != nullptr) entity->CentrifyCamera();
        co_await shown.CloseTask();
        co_return data != nullptr && data->purchased;
    }
    case configs::NeedResourcesSkin::BuildScreen:
        co_return co_await ResultOf(NeedResourcesBuildScreen::Show(std::move(data)));
    case configs::NeedResourcesSkin::CraftScreen:
        // Without a target nothing opens, and the answer is the same false as after a closed craft
        // screen.
        if (target != nullptr) co_await NeedResourcesCraftScreen::Show(*target).CloseTask();
        co_return false;
    default:
        co_return co_await ResultOf(NeedResourcesScreen::Show(std::move(data)));
    }
}

}  // namespace tamrows::client
