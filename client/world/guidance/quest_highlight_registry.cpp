/*
 * Maps scene references to marker objects, and creates, finds and destroys those markers. The
 * overloads taking a step's targets apply the single-reference ones to its references. Adding
 * looks for a live marker first, so a repeated call changes nothing, and a handle's Dispose comes
 * back through RemoveHighlight.
 */
#include "client/world/guidance/quest_highlight_registry.h"

#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "engine/core/object_table.h"
#include "shared/configs/live/expeditions/node_interfaces.h"

namespace tamrows::client {

using configs::SceneIdRef;
using engine::core::SceneObject;

void QuestHighlightRegistry::ActiveHighlight::Dispose() {
    // Works by reference, not by marker: it removes whatever marker the reference has now, even
    // one added after this handle was made.
    if (const std::shared_ptr<QuestHighlightRegistry> registry = registry_.lock()) registry->RemoveHighlight(reference_);
}

SceneObject* QuestHighlightRegistry::Marker(const SceneIdRef& reference) const {
    const auto found = highlights_.find(reference);
    return found == highlights_.end() ? nullptr : found->second.Get();
}

QuestHighlightRegistry::ActiveHighlight QuestHighlightRegistry::AddHighlight(const SceneIdRef& reference) {
    EntityController* target = SceneUtils::TryResolve(reference);
    // An entry whose marker went away (its object was destroyed) counts as absent, so a target
    // made again gets a new marker.
    if (target != nullptr && !HasLiveMarker(reference)) {
        // When no marker can be made, no entry is stored, so a later call tries again.
        if (SceneObject* marker = CreateHighlight(*target, nullptr)) highlights_[reference] = marker;
    }
    return Handle(reference);
}

QuestHighlightRegistry::ActiveHighlight QuestHighlightRegistry::AddArrowHighlight(const SceneIdRef& reference) {
    EntityController* target = SceneUtils::TryResolve(reference);
    // Arrows and highlights share one map, so a live marker of either kind keeps the other from
    // being added.
    if (target != nullptr && !HasLiveMarker(reference)) {
        const ScreenController* screens = ScreenController::Instance();
        SceneObject* canvas = screens != nullptr ? screens->overayCanvas.Get() : nullptr;
        if (SceneObject* arrow = WorldServices::Current().createArrowInstance(target->Owner(), 0, canvas, false)) {
            highlights_[reference] = arrow;
        }
    }
    return Handle(reference);
}

void QuestHighlightRegistry::RemoveHighlight(const SceneIdRef& reference) {
    const auto found = highlights_.find(reference);
    if (found == highlights_.end()) return;
    SceneObject* marker = found->second.Get();
    if (marker == nullptr) return;
    // The marker pointer was read before this, as erasing invalidates `found`. With the entry gone
    // first, a lookup made during the destruction finds no marker.
    highlights_.erase(found);
    marker->Table().Destroy(marker);
}

void QuestHighlightRegistry::AddHighlight(const configs::IExpeditionTargetSceneObjects& targets) {
    for (const SceneIdRef& reference : targets.sceneRefs()) {
        if (!targets.IsReferencedObjectActive(reference)) continue;
        switch (targets.TargetHighlightType()) {
            case configs::HighlightType::Default: (void)AddHighlight(reference); break;
            case configs::HighlightType::Arrow: (void)AddArrowHighlight(reference); break;
        }
    }
}

void QuestHighlightRegistry::UpdateHighlight(const configs::IExpeditionTargetSceneObjects& targets) {
    for (const SceneIdRef& reference : targets.sceneRefs()) {
        // The step is asked only about references that have a live marker.
        if (!HasLiveMarker(reference) || targets.IsReferencedObjectActive(reference)) continue;
        RemoveHighlight(reference);
    }
}

void QuestHighlightRegistry::RemoveHighlight(const configs::IExpeditionTargetSceneObjects& targets) {
    for (const SceneIdRef& reference : targets.sceneRefs()) RemoveHighlight(reference);
}

SceneObject* QuestHighlightRegistry::CreateHighlight(EntityController& target, const SceneObject* templ) {
    EntityInteractionPoint point;
    // The marker becomes a child of the target's object, so its position must be in that object's
    // space: the interaction point is used as it is, while the UI pivot is converted first.
    const engine::math::Vector3 local =
        target.GetInteractionPoint("highlight", point) ? point.position : target.Owner().ToLocalPoint(target.uiPivot());
    // The global content's template while no other is given; it stays held while it is copied.
    std::shared_ptr<SceneObject> global;
    if (templ == nullptr) {
        if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
            global = GlobalContent::LoadedTemplate(content->questHighlight, "questHighlight");
        }
        templ = global.get();
    }
    if (templ == nullptr) return nullptr;
    SceneObject& marker = target.Owner().Table().Instantiate(*templ, &target.Owner());
    // Set after the copy is made, replacing the position it took from the template.
    marker.localPosition = local;
    return &marker;
}

}  // namespace tamrows::client
