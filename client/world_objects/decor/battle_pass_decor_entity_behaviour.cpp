/*
 * One lookup serves the base view, the default state and the store view: the last entry of the
 * config's skin list, where a missing answer makes only the default state fall back to the base
 * class.
 */
#include "client/world_objects/decor/battle_pass_decor_entity_behaviour.h"

#include "shared/configs/catalog/world/player_entities.h"

namespace tamrows::client {

std::optional<std::string> BattlePassDecorEntityBehaviour::LastSkinView() const {
    const auto* pass = dynamic_cast<const configs::BattlePassDecorData*>(data.get());
    if (pass == nullptr || pass->skins.empty()) return std::nullopt;
    return pass->skins.back().viewName;
}

std::string BattlePassDecorEntityBehaviour::DefaultStateName() const {
    return LastSkinView().value_or(PlayerNonPersistentEntityBehaviour::DefaultStateName());
}

std::optional<std::string> BattlePassDecorEntityBehaviour::GetStoreViewName(const configs::PlayerMapObjectAward*) const {
    return LastSkinView();
}

}  // namespace tamrows::client
