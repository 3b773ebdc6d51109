#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/text/lkey_field.h"
#include "client/world/world_fields.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "engine/loop/routine_runner.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// The one-tap clearable behind a gate node (the base of chests and restorable objects): it opens
// with one tap once `gateNode` is completed, pays an optional cost, may keep an "opened" view,
// talks to the player with messages, plays an idle clip while on camera, and opens itself through
// the automatic pop-up queue when its gate is completed and it costs nothing. Main thread.
class CommonClearableEntityBehaviour : public ClearableEntityBehaviour,
                                       public IEntityTapHandler,
                                       public IEntityViewHandler,
                                       public IEntityCameraVisibilityTracker,
                                       public IShowLaterScreen {
public:
    // Authored, in declared order: the node that must be completed first (none: open at once),
    // the message of a tap before that, the message of a tap once opened (empty: none), the view
    // kept once opened (empty: the object goes), the idle clip and the seconds between idle clips.
    ConfigRef<configs::ExpeditionNode> gateNode;
    korv::localization::Lkey<> message;
    korv::localization::Lkey<> openedMessage;
    std::string openedViewState;
    SimpleAnimationBase::ClipPtr idleAnimationClip;
    FloatRange idleRepeatRange{3, 6};
    // The running idle routine (restarted when the object comes on camera).
    engine::loop::RoutineHandle awaitIdleAnimWrapper;

    CommonClearableEntityBehaviour() = default;
    CommonClearableEntityBehaviour(const CommonClearableEntityBehaviour& other);
    ~CommonClearableEntityBehaviour() override;

    // The config whose cost the object pays; none without one.
    virtual std::shared_ptr<configs::CommonClearableObjectData> clearableData() const = 0;
    std::shared_ptr<configs::EntityData> entityData() const override { return clearableData(); }
    // The config's cost, empty without a config.
    std::vector<configs::ItemStack> cost() const;
    // The gate node is unset or completed.
    bool canOpen() const;

    // The clearable rule, and also while cleared when an opened view is kept.
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return openedViewState.empty(); }
    // openedViewState once cleared; none before.
    std::optional<std::string> GetOverriddenViewState() const override;
    // A new record whose prerequisite is gateNode (none when unset).
    std::shared_ptr<configs::SceneObjectData> GetSceneData() const override;
    // The key checks of message, then openedMessage.
    std::optional<std::string> Validate() const override;

    // The entity tap, then: the opened message on an opened object that has one; else the clear
    // (not awaited) when it can open; else message.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    // The automatic opening (run by the pop-up queue): nothing when cleared, gated or costly;
    // otherwise the camera moves to the object (keeping its zoom), waits the move's duration and
    // opens it under a screen lock.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 40; }

    // The idle routine starts when the object comes on camera and stops when it leaves.
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void OnAttach(GameScene& scene) override;
    // Queues the automatic opening when the gate is set and completed, nothing is owed and the
    // object stands; then the navigation blocker.
    void OnSpawn() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(CommonClearableEntityBehaviour, (ClearableEntityBehaviour),
                         (gateNode, message, openedMessage, openedViewState, idleAnimationClip, idleRepeatRange), (), ())

protected:
    // Shows a key as the object's floating message (nothing for an empty key).
    void ShowKey(const korv::localization::Lkey<>& key);
    // Offers the automatic opening to the pop-up queue (main screen only, normal priority); the
    // entry is made once, so the queue keeps it once however often it is offered.
    void OfferAutoOpen();

private:
    void StopIdle();
    // The pop-up entry of the automatic opening, made once so that the queue keeps it once.
    std::shared_ptr<IShowLaterScreen> autoOpen_;
};

// A common clearable that is repaired rather than opened: the confirmation says "repair".
class SimpleRestorableEntityBehaviour : public CommonClearableEntityBehaviour {
public:
    std::shared_ptr<configs::MapRestorationObject> config;

    SimpleRestorableEntityBehaviour() = default;
    SimpleRestorableEntityBehaviour(const SimpleRestorableEntityBehaviour& other)
        : CommonClearableEntityBehaviour(other), config(other.config) {}

    std::shared_ptr<configs::CommonClearableObjectData> clearableData() const override { return config; }
    configs::NeedResourcesLogic needResourcesLogic() const override { return configs::NeedResourcesLogic::Repair; }
    // The config is the scene config's entry for the object's id unless code sets one.
    void OnAttach(GameScene& scene) override;

    BOOST_DESCRIBE_CLASS(SimpleRestorableEntityBehaviour, (CommonClearableEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
