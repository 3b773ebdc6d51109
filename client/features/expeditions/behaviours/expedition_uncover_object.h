#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The node behaviour of an uncover node: the player uncovers target objects of a scene by tapping
// them (or merely by seeing them spawn when the node needs no tap). It binds the uncover map
// object to the targets of the loaded scene, keeps the set of uncovered targets (one bit each,
// only ever growing, from taps, spawns, cleared objects and the server's record), queues each
// uncovering's progress cutscene, reports the set to the server in one request a frame however
// many targets were uncovered in it, and plays the completion cutscene before the request that
// uncovers the last target. As a popup it sends that request and plays the completion cutscene.
// Main thread.
class ExpeditionUncoverObject final : public ExpeditionBehaviour, public IShowLaterScreen {
public:
    // The most targets a node may have: one bit each in a 32-bit request parameter.
    static constexpr std::size_t MaxTargets = 31;

    explicit ExpeditionUncoverObject(std::shared_ptr<configs::ENodeUncoverObject> data);
    ~ExpeditionUncoverObject() override;

    std::shared_ptr<configs::ExpeditionNode> node() const override { return data; }
    // The base stop, then the next expedition refresh starts one pending quest.
    void Stop() override;
    // The record's p joins the uncovered set; then the base update.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The object-pointing hint over the targets not uncovered, with the ghost path unless the node
    // hides it, on the best scene of the targets.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The ghost path over every target.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override;
    // The base; then, target by target, the map object on the target's object and, when the
    // player's progress of the scene records the object as cleared, its uncovering.
    void SceneChanged(GameScene& scene) override;
    // Adds an uncover map object bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // The completion with the uncovered set, then the completion cutscene for the object uncovered
    // last (screens closed down to the main screen first); the task of the playback.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 40; }

    // The uncovering of `clicked` when it is a target not yet uncovered: it becomes the object
    // uncovered last, its progress cutscene is queued as a popup, its bit is set and the report is
    // scheduled for the next frame (once however many objects are uncovered in the frame).
    void RefreshUncoveredObjects(EntityController& clicked);
    // Whether the entity's object is a target not yet uncovered.
    bool NeedsUncovering(const EntityBehaviour& entity) const;
    // The report: with a completion cutscene and every target uncovered, this behaviour is queued
    // as a popup (which sends the request when shown); otherwise the completion with the uncovered
    // set. The family rule sends nothing while a request is unanswered or after the stop; the bits
    // stay and travel with the next report. A node of more targets than MaxTargets logs an error
    // and sends nothing.
    void SendUncoverRequest();

    const std::shared_ptr<configs::ENodeUncoverObject> data;
    // The object uncovered last.
    engine::core::ObjectRef<EntityController> uncovered;
    // Bit i set when target i is uncovered.
    std::int32_t uncoveredObjectsBitmask = 0;
    // One bit per target: (1 << target count) - 1 with the shift taken modulo 32.
    std::int32_t allObjectsBitmask = 0;

private:
    // The index of the reference in the targets, or -1.
    std::int32_t TargetIndex(const configs::SceneIdRef& reference) const;
    // Whether the node has more targets than MaxTargets (then logged as an error).
    bool TooManyTargets() const;
};

}  // namespace tamrows::client
