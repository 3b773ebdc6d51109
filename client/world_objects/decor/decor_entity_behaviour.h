#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/decor/vfx_handler.h"
#include "client/world_objects/detail/role_should_handle.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {
class ExpeditionNode;
class PlayerDecorData;
}

namespace tamrows::client {

// A chargeable decoration: it holds charges (the PlayerMap record's `extra`, copied on attach and
// after every collect or recharge), makes one charge ready per cooldown (at most the config's
// charge count at once), shows the ready charges overhead and collects them on a tap; empty, it is
// recharged for its price. It can be stored only while it holds no charge state at all, since the
// server refuses to store an object with one. Main thread.
class DecorEntityBehaviour : public PlayerNonPersistentEntityBehaviour,
                             public IEntityTapHandler,
                             public ISpeedupProvider,
                             public detail::RoleShouldHandle<IEntityViewHandler>,
                             public IDecorTooltipReward {
public:
    // The recharge screen's button.
    static inline korv::localization::Lkey<> RechargeText = "Перезарядить";

    // The charge state as last copied from the record; none for an uncharged decoration.
    std::optional<configs::PlayerMapObjectExtra> extra;
    // While this quest node is not completed, the view handler and rotation are off. A scene file
    // names it by its text id (`constructionNodeId`, "<expedition key>.<file id>"), looked up on
    // attach when no node is set.
    std::shared_ptr<configs::ExpeditionNode> constructionNode;
    std::string constructionNodeId;
    // Authored: the effects PlayEffects plays.
    std::vector<engine::core::ObjectRef<VFXHandler>> vfxHandlers;

    DecorEntityBehaviour() = default;
    DecorEntityBehaviour(const DecorEntityBehaviour& other)
        : PlayerNonPersistentEntityBehaviour(other), constructionNode(other.constructionNode),
          constructionNodeId(other.constructionNodeId), vfxHandlers(other.vfxHandlers) {}

    // The config as a chargeable decoration's config, or null.
    configs::PlayerDecorData* decorData() const;
    // The rewards of one charge and its cooldown.
    virtual std::vector<configs::ItemStack> Rewards() const;
    virtual korv::Duration ChargeCooldown() const;
    // The charges ready now (0 without config or charge state) and when the next one is (Never
    // when none will come or the queue is full).
    std::int32_t GetReadyCount(korv::Timestamp& next) const;

    // Ready charges: collect. Else a recharge the config allows. Else, charged: the tap feedback
    // and the decoration tooltip. Else the tap text (when set) and the effects.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // PlayerMap.CollectDecorAward under the entity lock, the reward icons, the charge state copied
    // again and an animated state update. A refusal releases the lock, keeps `extra` and
    // propagates.
    korv::Task<void> CollectRewards();
    // The recharge screen; on yes PlayerMap.RechargeDecor under the entity lock, the charge state
    // copied again and an animated state update. A refusal releases the lock, keeps `extra` and
    // propagates.
    virtual korv::Task<void> TryRecharge();
    virtual korv::Task<bool> ShowRechargeScreen();
    virtual NeedResourcesData GetNeedResourceData();
    // Shows `ready` icons of the main reward stack (nothing below 1).
    virtual void SetTooltipIcon(WorldUIHolder& ui, std::int32_t ready);
    void PlayEffects() override;

    // A negative scene id and no charge state.
    bool canStore() const override;
    bool canRotate() const override;
    bool constructionCompleted() const;
    // Of the view handler role: the construction node is none or completed (the overhead UI is
    // always handled).
    bool ShouldHandleAs(detail::HandlerRole<IEntityViewHandler>) const override { return constructionCompleted(); }
    // Clears the world UI; with config and charge state, schedules a state update at the next
    // ready time and shows the ready icons.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The first reward stack (none without rewards).
    configs::ItemStack decorTooltipReward() const override;

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override { return ChargeCooldown(); }
    // Null while a charge is ready, else when the next one is.
    korv::Timestamp endTime() const override;
    // Decorations are not sped up: NotSupportedException.
    void Speedup(std::int32_t cash) override;
    configs::SpeedupType type() const override { return configs::SpeedupType::Invalid; }
    korv::localization::LStringPtr speedupHeader() const override;
    // "Remaining" with the charges left over the config's charges.
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override { return configs::ISpeedupable::Empty(); }
    const ISourceTag* source() const override;

    // Copies the charge state of the record and binds the construction node, then the base.
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(DecorEntityBehaviour, (PlayerNonPersistentEntityBehaviour), (constructionNodeId, vfxHandlers), (), ())

protected:
    // The record's charge state now (none without record or state).
    std::optional<configs::PlayerMapObjectExtra> RecordExtra() const;
    // The tap text and effects of an empty decoration.
    void TapEmpty();
    // After a collect or recharge went through: the record's charge state again and an animated
    // state update.
    void CopyChargeState();
};

}  // namespace tamrows::client
