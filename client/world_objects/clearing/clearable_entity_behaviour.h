#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/gui/components/simple_animation_base.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/simple_animation.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class ExpeditionNode;
class SceneData;
class SceneObjectData;
}

namespace tamrows::client {

// How a clear step shows the digging: through the excavation queue (`Forced` is treated the same)
// or not at all.
enum class ClearAnimationMode : std::int32_t { Normal = 0, Forced = 1, Skipped = 2 };
BOOST_DESCRIBE_ENUM(ClearAnimationMode, Normal, Forced, Skipped)

// What the next clear step of an object costs: its stage, the energy before the discount and the
// energy it pays.
struct StageAndEnergy {
    std::int32_t stage = 0;
    std::int32_t energyBeforeDiscount = 0;
    std::int32_t energy = 0;
    friend bool operator==(const StageAndEnergy&, const StageAndEnergy&) = default;
};

// The scene record of an object that needs `prerequisite` completed first (its id and the node;
// the node may be none).
std::shared_ptr<configs::SceneObjectData> PrerequisiteRecord(SceneId id, std::shared_ptr<configs::ExpeditionNode> prerequisite);

// The base of every world object the player removes or opens by spending resources. It owns the
// one clear flow they share (still standing, extra blockers, the optional cost, the energy check
// and reservation, the excavation job, the Scenes.Clear request, the reward icons, the clear
// effect and animation, the hooks), decides when the object is shown, blocks the navigation while
// spawned and bounces. Whether the object is cleared is read from the scene progress every time,
// never kept here. Main thread.
class ClearableEntityBehaviour : public EntityBehaviour, public IEntitySpawnHandler {
public:
    // Authored. The expedition node that activates the object (none: always active); the sound of
    // a clear; the effect the digging character shows; the object's animation player (made on
    // first use); the clip played after a full clear (none: no clip); the local scale taken when
    // the object is created.
    ConfigRef<configs::ExpeditionNode> activateWith;
    AssetReference<AudioClip> clearSound;
    ObstacleEffectType effectType = ObstacleEffectType::None;
    engine::core::ObjectRef<SimpleAnimation> animation;
    SimpleAnimationBase::ClipPtr clearAnimationClip;
    engine::math::Vector3 originalScale{1, 1, 1};

    ClearableEntityBehaviour() = default;
    ClearableEntityBehaviour(const ClearableEntityBehaviour& other);

    // Virtual operations, in slot order.
    // 1. The scene's record for this object that the scene build exports (an obstacle's
    //    prerequisite); none by default.
    virtual std::shared_ptr<configs::SceneObjectData> GetSceneData() const { return nullptr; }
    // 2. The character animation of the excavation job (so spelled).
    virtual configs::CharacterAnimationType GetAnimaion() const { return configs::CharacterAnimationType::Action; }
    // 3. Shown when activated (no node, or its node has started) and not cleared.
    bool shouldSpawn() const override;
    // 4. Picks the button text of the cost confirmation.
    virtual configs::NeedResourcesLogic needResourcesLogic() const { return configs::NeedResourcesLogic::Open; }
    // 5. Registers the object as a navigation blocker (a box from its collider).
    virtual void AddNavigationBlocker();
    // 6. Closes the world tooltips and asks the player to buy the cost; true when bought.
    virtual korv::Task<bool> ConfirmClearingCost(std::vector<configs::ItemStack> cost);
    // 7. How the reward icons spawn.
    virtual RewardSpawnAnimation rewardSpawnAnimation() const { return RewardSpawnAnimation::Drop; }
    // 8. After a full clear: plays clearSound at the object.
    virtual void OnCleared(bool isManualClear);
    // 9. After a step that did not finish the object.
    virtual void OnPartialClear() {}
    // 10. The next clear step's cost; base (0, 0, 0).
    virtual StageAndEnergy GetStageAndEnergy() const { return {}; }
    // 11. The effect template placed at a full clear; none.
    virtual const ObjectTemplateReference* GetClearVfx() const { return nullptr; }
    // 12. The object has come back: rewinds the clear clip.
    virtual void OnRespawned();

    bool unspawnedStatePossible() const override { return true; }
    // The object is opened by watching a rewarded ad (its clear request says so); false here.
    virtual bool opensWithAd() const { return false; }

    // Runs the clear flow once (see client/world_objects/README.md). `lastStage`: paying all
    // of the step's energy finishes the object; `cost`: stacks to confirm and pay besides the
    // energy. Taps start it without awaiting it (AwaitableExtensions::Eat).
    korv::Task<void> Clear(bool lastStage, ClearAnimationMode mode, std::vector<configs::ItemStack> cost = {});
    // The scene progress marks the object cleared (false for id 0).
    bool cleared() const;
    // OnCleared when the object is now cleared, else OnPartialClear.
    void NotifyCleared(bool isManualClear);
    // The scene's extra data of this object names a prerequisite that is not completed; then true
    // with that node.
    bool HasExtraBlockers(std::shared_ptr<configs::ExpeditionNode>& prerequisite) const;
    // True when nothing blocks; otherwise the matching scene modifier's action runs, or the
    // prerequisite's text floats over the object, and the answer is false.
    bool CheckAndShowExtraBlockers();
    // The bounce of the game-feel clearing settings, back to originalScale.
    void PlayBounceAnim();
    // Recomputes the spawn state and view.
    void RefreshVisible();

    void OnCreated() override;
    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(ClearableEntityBehaviour, (EntityBehaviour),
                         (activateWith, clearSound, effectType, animation, clearAnimationClip, originalScale), (), ())
};

}  // namespace tamrows::client
