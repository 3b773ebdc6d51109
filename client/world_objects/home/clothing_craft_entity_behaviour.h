#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_handlers.h"
#include "client/world/world_fields.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

// The tailor building: it follows the Roleplaying module and shows the new-patterns icon while the
// pattern shop has an unseen set or a pattern to notify about is new to the tailor screen, else
// the can-craft icon while one of those patterns can be paid; a tap opens the tailor screen. The
// clothing answers come from the clothing features' slots. Main thread.
class ClothingCraftEntityBehaviour final : public PlayerEntityBehaviour, public IEntityTapHandler {
public:
    std::shared_ptr<engine::render::Sprite> hasNewPatternsIcon;
    std::shared_ptr<engine::render::Sprite> canCraftClothesIcon;

    ClothingCraftEntityBehaviour() = default;
    ClothingCraftEntityBehaviour(const ClothingCraftEntityBehaviour& other)
        : PlayerEntityBehaviour(other), hasNewPatternsIcon(other.hasNewPatternsIcon), canCraftClothesIcon(other.canCraftClothesIcon) {}

    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The tailor screen, then the base tap.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }

    void OnAttach(GameScene& scene) override;
    // The clothes system refreshes its clothing-set event, then the base spawn.
    void OnSpawn() override;

    BOOST_DESCRIBE_CLASS(ClothingCraftEntityBehaviour, (PlayerEntityBehaviour), (hasNewPatternsIcon, canCraftClothesIcon), (), ())
};

}  // namespace tamrows::client
