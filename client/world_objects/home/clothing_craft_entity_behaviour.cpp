/*
 * Connects the tailor building to the clothing features through the slots of WorldObjectServices.
 * Changes of the Roleplaying module update the entity's state, and UpdateOverheadUi picks one icon
 * by asking those slots in order of priority: a new shop set, an unknown pattern, then an
 * affordable one.
 */
#include "client/world_objects/home/clothing_craft_entity_behaviour.h"

#include <algorithm>
#include <span>
#include <vector>

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

void ClothingCraftEntityBehaviour::OnAttach(GameScene& scene) {
    PlayerEntityBehaviour::OnAttach(scene);
    // Comes after the base attach, and is skipped when the behaviour has no controller.
    if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Roleplaying>();
}

void ClothingCraftEntityBehaviour::OnSpawn() {
    // The clothing-set event is refreshed before the base spawn, so what the base does on spawn
    // already runs against the updated event.
    WorldObjectServices::Current().updateClothingSetEvent();
    PlayerEntityBehaviour::OnSpawn();
}

void ClothingCraftEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    WorldObjectServices::Current().showClothingCraftScreen();
    PlayerEntityBehaviour::Tap(pointer);
}

void ClothingCraftEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    WorldObjectServices& services = WorldObjectServices::Current();
    // Checked first because it settles the icon without fetching the patterns.
    if (services.hasNewShopSet()) {
        home_detail::ShowOverheadIcon(ui, hasNewPatternsIcon);
        return;
    }
    const std::vector<std::shared_ptr<configs::ClothingData>> patterns = services.patternsForNotification();
    const bool anyNew = std::any_of(patterns.begin(), patterns.end(), [&services](const std::shared_ptr<configs::ClothingData>& pattern) {
        // Null entries are skipped here and in the price check below.
        return pattern && !services.patternKnown(*pattern);
    });
    if (anyNew) {
        home_detail::ShowOverheadIcon(ui, hasNewPatternsIcon);
        return;
    }
    // Reached only when every listed pattern is already known, so a new pattern hides the
    // can-craft icon even if another could be paid for. One affordable pattern is enough.
    const bool craftable = std::any_of(patterns.begin(), patterns.end(), [](const std::shared_ptr<configs::ClothingData>& pattern) {
        return pattern && UserGlobal::Enough(std::span<const configs::ItemStack>(pattern->craftPrice));
    });
    if (craftable) {
        home_detail::ShowOverheadIcon(ui, canCraftClothesIcon);
    } else {
        ui.ClearContent();
    }
}

}  // namespace tamrows::client
