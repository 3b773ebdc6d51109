#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::configs {
class IExpeditionTargetSceneObjects;
}

namespace tamrows::client {

class EntityController;

// The markers of the objects a quest or a tutorial step points at in one scene: at most one per
// scene object, either a highlight placed on the object (it moves and dies with it) or a tutorial
// arrow on the screens' overlay canvas. One per scene (GameScene::highlightRegistry). Main thread.
class QuestHighlightRegistry : public std::enable_shared_from_this<QuestHighlightRegistry> {
public:
    // A handle on the marker of one reference; disposing it removes that marker (whichever handle
    // of the reference comes first). Dropping a handle without disposing it keeps the marker, and a
    // handle outliving its registry does nothing.
    class ActiveHighlight {
    public:
        ActiveHighlight() = default;
        ActiveHighlight(std::weak_ptr<QuestHighlightRegistry> registry, configs::SceneIdRef reference)
            : registry_(std::move(registry)), reference_(std::move(reference)) {}

        void Dispose();
        const configs::SceneIdRef& reference() const { return reference_; }

    private:
        std::weak_ptr<QuestHighlightRegistry> registry_;
        configs::SceneIdRef reference_;
    };

    // Puts a highlight on the object the reference names in the current scene, unless it has a
    // live marker already; a handle in every case (also when the object is not there).
    ActiveHighlight AddHighlight(const configs::SceneIdRef& reference);
    // The same with a tutorial arrow pointing at the object (none while no tutorial makes arrows).
    ActiveHighlight AddArrowHighlight(const configs::SceneIdRef& reference);
    // Destroys the reference's marker when it still exists.
    void RemoveHighlight(const configs::SceneIdRef& reference);

    // Marks each target the step still treats as active, the way the step asks (highlight or
    // arrow); the handles are not kept.
    void AddHighlight(const configs::IExpeditionTargetSceneObjects& targets);
    // Removes the markers of the targets the step no longer treats as active; adds none.
    void UpdateHighlight(const configs::IExpeditionTargetSceneObjects& targets);
    // Removes the marker of every target.
    void RemoveHighlight(const configs::IExpeditionTargetSceneObjects& targets);

    // A copy of `templ` (null: the global content's quest highlight) under the target's object, at
    // its interaction point "highlight" when it has one, else at its UI pivot. Null when there is
    // no template at hand.
    static engine::core::SceneObject* CreateHighlight(EntityController& target, const engine::core::SceneObject* templ);

    // The live marker of the reference, or null.
    engine::core::SceneObject* Marker(const configs::SceneIdRef& reference) const;
    std::size_t size() const { return highlights_.size(); }

private:
    // Whether the reference has a marker that still exists.
    bool HasLiveMarker(const configs::SceneIdRef& reference) const { return Marker(reference) != nullptr; }
    ActiveHighlight Handle(const configs::SceneIdRef& reference) { return ActiveHighlight(weak_from_this(), reference); }

    std::unordered_map<configs::SceneIdRef, engine::core::ObjectRef<engine::core::SceneObject>> highlights_;
};

}  // namespace tamrows::client
