#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/widgets/popups/not_enough_for_chests_screen.h"
#include "client/world_objects/clearing/common_clearable_entity_behaviour.h"
#include "client/world_objects/detail/respawn_wait.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::client {

// A map chest opened once for rewards: a first tap opens its tooltip (click sound and bounce), a
// second tap or the tooltip's button opens it through the clear flow, which pays its cost
// (offering a flash offer or the shortage screen when the player cannot pay), sends Scenes.Clear
// and flies the rewards out. A highlight from the scene's pool marks it while it is closed and
// on camera. Main thread.
class ChestEntityBehaviour : public CommonClearableEntityBehaviour, public IChestShortageSource {
public:
    // Authored, in declared order: the config (also the entity data), the rewards written into
    // its scene record (named apart from the shortage source's rewards()), whether the tooltip shows the main reward instead of the cost, the
    // confirmation's button text, the highlight's template and the opening effect.
    std::shared_ptr<configs::MapChestData> chest;
    std::vector<configs::ItemStack> sceneRewards;
    bool showRewardInTooltip = false;
    configs::NeedResourcesLogic logic = configs::NeedResourcesLogic::Open;
    engine::core::ObjectRef<engine::core::SceneObject> highlightBlueprint;
    ObjectTemplateReference clearVfx;
    // The highlight shown now, taken from the scene's pool.
    engine::core::ObjectRef<engine::core::SceneObject> highlightInstance;

    ChestEntityBehaviour() = default;
    ChestEntityBehaviour(const ChestEntityBehaviour& other);

    std::int32_t tapPriority() const override { return 1; }
    // Cleared or gated: the common clearable's tap. Else, without a tooltip of this chest open, the
    // click sound without camera centring, the bounce and the tooltip; with one, CollectClick.
    void Tap(engine::ui::PointerData* pointer) override;
    configs::NeedResourcesLogic needResourcesLogic() const override { return logic; }
    // Enough of every cost stack, else the payment group's flash offer (false when it shows) or
    // the shortage screen until it closes; then whether every cost stack is there now.
    korv::Task<bool> ConfirmClearingCost(std::vector<configs::ItemStack> cost) override;
    // The clear sound, the highlight back to the pool, the expeditions' items from the chest, and
    // the "ChestOpened" status event (not awaited).
    void OnCleared(bool isManualClear) override;
    const ObjectTemplateReference* GetClearVfx() const override { return &clearVfx; }
    std::shared_ptr<configs::CommonClearableObjectData> clearableData() const override { return chest; }
    // The common clearable's record with this chest's rewards.
    std::shared_ptr<configs::SceneObjectData> GetSceneData() const override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    // The stack for the tooltip and whether the player holds it: the main reward when shown
    // instead of the cost, else the cost's main stack and whether every cost stack is there, else
    // nothing (enough).
    virtual std::pair<configs::ItemStack, bool> GetTooltipIcon() const;
    void OnDisabled() override;
    // Opens the chest tooltip.
    virtual void ShowTooltip();
    // Closes the world tooltips and opens the chest (not awaited); then, when the game feel asks
    // for it, the nearest chest's tooltip is queued.
    virtual void CollectClick();

    // What the shortage screen lists: the config's rewards, else the scene record's rewards.
    std::vector<configs::ItemStack> rewards() const override;
    std::vector<configs::ItemStack> cost() const override { return CommonClearableEntityBehaviour::cost(); }
    // A tooltip of this chest is open.
    bool HasOpenTooltip() const;

    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(ChestEntityBehaviour, (CommonClearableEntityBehaviour), (showRewardInTooltip, logic, highlightBlueprint, clearVfx), (), ())

protected:
    void ShowHighlight();
    void HideHighlight();
};

// A chest that opens exactly like the common one; its reward icons use the cash-back drop.
class CashbackChestEntityBehaviour : public ChestEntityBehaviour {
public:
    using ChestEntityBehaviour::ChestEntityBehaviour;
    RewardSpawnAnimation rewardSpawnAnimation() const override { return RewardSpawnAnimation::DropCasbhackChest; }
    BOOST_DESCRIBE_CLASS(CashbackChestEntityBehaviour, (ChestEntityBehaviour), (), (), ())
};

// A chest that closes again some time after it was opened: always shown, `inactiveState` until
// its time (`Cooldown`) and `activeState` from then on; taps before that do nothing; once its time
// has come it asks the server to restore it. Main thread.
class RespawnableChestBehaviour : public ChestEntityBehaviour {
public:
    std::string activeState = "Active";
    std::string inactiveState = "Inactive";

    RespawnableChestBehaviour() = default;
    RespawnableChestBehaviour(const RespawnableChestBehaviour& other)
        : ChestEntityBehaviour(other), activeState(other.activeState), inactiveState(other.inactiveState) {}

    // The config as a respawnable chest, or null.
    configs::RespawnableChestData* respawnableChest() const { return dynamic_cast<configs::RespawnableChestData*>(chest.get()); }
    // The config's timeout, 2 hours without a respawnable config.
    korv::Duration timeout() const;
    // When the opened chest comes back: the scene progress's entry, none (0) without one.
    korv::Timestamp Cooldown() const { return detail::RespawnTime(*this); }
    // Restores the chest when its time has come, waits for it otherwise, updates the state.
    korv::Task<void> Refresh();
    const CallbackToken& token() const { return wait_.token(); }

    bool shouldSpawn() const override { return true; }
    std::optional<std::string> GetOverriddenViewState() const override;
    void Tap(engine::ui::PointerData* pointer) override;
    void OnCleared(bool isManualClear) override;
    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(RespawnableChestBehaviour, (ChestEntityBehaviour), (activeState, inactiveState), (), ())

private:
    detail::RespawnWait wait_;
};

// A chest shown only once the object that hides it has been cleared. Main thread.
class SecretChestEntityBehaviour : public ChestEntityBehaviour {
public:
    // Authored: the hiding object (its scene and id). A scene file cannot name a config, so it
    // gives the hiding object's id in the chest's own scene (`obstacleId`, 0: none), which attach
    // turns into `obstacle` when code set none.
    configs::SceneIdRef obstacle;
    std::int32_t obstacleId = 0;

    SecretChestEntityBehaviour() = default;
    SecretChestEntityBehaviour(const SecretChestEntityBehaviour& other)
        : ChestEntityBehaviour(other), obstacle(other.obstacle), obstacleId(other.obstacleId) {}

    // The chest rule, and the hiding object is no longer available (cleared, or its scene has no
    // progress).
    bool shouldSpawn() const override;
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(SecretChestEntityBehaviour, (ChestEntityBehaviour), (obstacleId), (), ())
};

}  // namespace tamrows::client
