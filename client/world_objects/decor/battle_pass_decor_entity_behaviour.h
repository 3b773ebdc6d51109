#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"

namespace tamrows::client {

// The season-pass decoration: shown in the look of its config's last skin, always storable (also
// when authored in the scene), its tap only the tap feedback. Main thread.
class BattlePassDecorEntityBehaviour : public PlayerNonPersistentEntityBehaviour, public IEntityTapHandler {
public:
    BattlePassDecorEntityBehaviour() = default;
    BattlePassDecorEntityBehaviour(const BattlePassDecorEntityBehaviour& other) : PlayerNonPersistentEntityBehaviour(other) {}

    // The view name of the config's last skin; none without a season-pass config or skins.
    std::optional<std::string> LastSkinView() const;
    std::optional<std::string> GetBaseViewState() const override { return LastSkinView(); }
    // The last skin's view, else the authored default state.
    std::string DefaultStateName() const override;
    std::optional<std::string> GetStoreViewName(const configs::PlayerMapObjectAward* objectAward) const override;
    bool canStore() const override { return true; }
    bool showCantStoreTooltip() const override { return true; }

    void Tap(engine::ui::PointerData* pointer) override { EntityBehaviour::Tap(pointer); }
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(BattlePassDecorEntityBehaviour, (PlayerNonPersistentEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
