#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"
#include "shared/profile/source_tag.h"

namespace tamrows::configs {
class UpgradeDecorEventData;
}

namespace tamrows::client {

class EntityController;
class ExpeditionNeedResources;
class IFuelEntityBehaviour;
class IUpgradeDecorEventBehavior;

// What a resources-needed view shows: the stacks to cover, the button text, the entity it opens
// over, the spend's source, an optional step line ("Level 3"), the production time that follows
// the delivery (zero: none) and, for an expedition node, its need-resources behaviour. A view sets
// `purchased` when the player confirmed with everything available.
struct NeedResourcesData {
    std::vector<configs::ItemStack> list;
    std::string buttonText;
    EntityController* entity = nullptr;
    const ISourceTag* source = nullptr;
    korv::localization::LStringPtr stepText;
    korv::Duration duration;
    ExpeditionNeedResources* node = nullptr;
    bool purchased = false;
};

// The screens, the shop's seen set and the live events that the decorations reach: function slots
// with neutral defaults, so the decorations run before those subsystems exist. Each slot names who
// fills it. Replace members to install them; Reset puts the defaults back. Main thread.
struct DecorObjectServices {
    // The resources-needed screen: true when the player paid or confirmed. Filled by the HUD and
    // production screens; default: the world objects' resources-needed slot
    // (WorldObjectServices::showNeedResources) with the stacks, the button text and the entity,
    // false without an entity.
    std::function<korv::Task<bool>(const NeedResourcesData&)> needResourcesScreen = DefaultNeedResources;
    // The fuel hearth screen over a fuel building. Filled by the production screens; default:
    // nothing opens.
    std::function<void(IFuelEntityBehaviour&)> fuelCraftScreen = [](IFuelEntityBehaviour&) {};
    // Marks a config as seen in the build shop ("ShopSystem.KnownShopSet"), so an object stored
    // to the inventory does not show as new on the storage page. Filled by the shop system (which
    // seeds the set on its first use); default: nothing kept.
    std::function<void(korv::ItemId)> addKnownShopItem = [](korv::ItemId) {};
    // The client behaviour of a running upgrade-decor event, or none when the event does not run
    // on this client. Filled by the live events; default: none.
    std::function<std::shared_ptr<IUpgradeDecorEventBehavior>(const configs::UpgradeDecorEventData&)> upgradeDecorEventBehaviour =
        [](const configs::UpgradeDecorEventData&) { return std::shared_ptr<IUpgradeDecorEventBehavior>(); };

    static DecorObjectServices& Current();
    static void Reset();

private:
    static korv::Task<bool> DefaultNeedResources(const NeedResourcesData& data);
};

}  // namespace tamrows::client
