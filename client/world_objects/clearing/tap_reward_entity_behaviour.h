#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "client/world_objects/detail/role_should_handle.h"
#include "shared/configs/catalog/world/clearables.h"

namespace tamrows::client {

// A clearable that gives its reward on a tap once every required expedition node is reached for
// it; it never decides whether the entity is shown. Main thread.
class TapRewardEntityBehaviour : public ClearableEntityBehaviour,
                                 public IEntityTapHandler,
                                 public detail::RoleShouldHandle<IEntityTapHandler>,
                                 public detail::RoleShouldHandle<IEntitySpawnHandler> {
public:
    // Authored: the config (also the entity data), the nodes that must all be reached, and the
    // bounce (and the tap-reward effect) of a tap.
    ConfigRef<configs::MapTapRewardData> rewards;
    std::vector<ConfigRef<configs::ExpeditionNode>> requireNodes;
    bool playBounceOnTap = true;

    TapRewardEntityBehaviour() = default;
    TapRewardEntityBehaviour(const TapRewardEntityBehaviour& other);

    std::shared_ptr<configs::EntityData> entityData() const override { return rewards.Get(); }
    std::int32_t behaviourPriority() const override { return -2; }
    bool unspawnedStatePossible() const override { return false; }
    // The tap-reward effect of the game-feel settings when it bounces; none otherwise.
    const ObjectTemplateReference* GetClearVfx() const override;

    // Not while cleared; else only when every required node, in order, is reached for the entity.
    bool ShouldHandleAs(detail::HandlerRole<IEntityTapHandler>) const override;
    // The spawn state is left to the other behaviours.
    bool ShouldHandleAs(detail::HandlerRole<IEntitySpawnHandler>) const override { return false; }

    // The entity tap, the bounce, then the clear without digging when the scene's config for the
    // object is a tap reward.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(TapRewardEntityBehaviour, (ClearableEntityBehaviour), (rewards, requireNodes, playBounceOnTap), (), ())
};

}  // namespace tamrows::client
