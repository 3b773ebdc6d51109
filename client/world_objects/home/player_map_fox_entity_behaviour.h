#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
struct PlayerMapFox;
}

namespace tamrows::client {

// What the fox offers now: how many units can wait, the cooldown of one and its rewards.
struct FoxInfo {
    std::int32_t slots = 0;
    korv::Duration cooldown;
    configs::ItemStack rewards;
};

// The map fox: fills reward slots on a cooldown from the PlayerMap fox record (the charged
// rewards and cooldown while bought charges last). Ready units show overhead and a tap collects
// them (PlayerMap.CollectFox under the entity lock); with nothing ready a charged fox opens the
// decoration tooltip, an uncharged one the fox screen, whose yes sends PlayerMap.RechargeFox.
// Main thread.
class PlayerMapFoxEntityBehaviour : public EntityBehaviour,
                                    public IEntityTapHandler,
                                    public IEntityViewHandler,
                                    public IEntityOverheadUi,
                                    public ISpeedupProvider,
                                    public IDecorTooltipReward {
public:
    std::string stateNormal;
    std::string stateCharged;

    PlayerMapFoxEntityBehaviour() = default;
    PlayerMapFoxEntityBehaviour(const PlayerMapFoxEntityBehaviour& other)
        : EntityBehaviour(other), stateNormal(other.stateNormal), stateCharged(other.stateCharged) {}

    // The PlayerMap module's fox record, read at each use (none without a profile).
    const configs::PlayerMapFox* info() const;
    bool boosted() const;
    FoxInfo GetCurrentInfo() const;
    // The units ready now (capped at the config's charges), `next` when the following one is
    // (Never when full or without a config).
    std::int32_t SimpleAmountReady(korv::Timestamp& next) const;
    EnergyFoxScreenData GetScreenData() const;
    // The charged rewards while the fox holds bought charges, else its default rewards.
    configs::ItemStack decorTooltipReward() const override;

    std::optional<std::string> GetOverriddenViewState() const override;
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    korv::Task<void> TapFlow(engine::ui::PointerData* pointer);

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override;
    void Speedup(std::int32_t) override {}
    configs::SpeedupType type() const override { return configs::SpeedupType::Invalid; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override;
    const configs::ISpeedupable& speedupData() const override { return configs::ISpeedupable::Empty(); }
    const ISourceTag* source() const override { return nullptr; }

    BOOST_DESCRIBE_CLASS(PlayerMapFoxEntityBehaviour, (EntityBehaviour), (stateNormal, stateCharged), (), ())
};

}  // namespace tamrows::client
