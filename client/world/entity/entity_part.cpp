/*
 * Keeps one look displayed under a holder object and swaps it on request, either for an existing
 * scene object or for a copy of a loaded template. Requests pass through the SetView overloads and
 * end in SetViewRaw, which retires the old look and records the new one. For templates, pending_
 * names the load being awaited and current_ the one displayed, so a late load can tell that it has
 * been overtaken. A change that must wait for the player sits in refreshTrigger_ until AutoScreens
 * is free or RefreshAsPlayerActive runs it.
 */
#include "client/world/entity/entity_part.h"

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/visuals/content/state_animation.h"

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_views.h"
#include "engine/core/object_table.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

EntityPart::EntityPart(engine::core::SceneObject& holder, engine::core::SceneObject* initialAsset, engine::math::Vector3 localPosition)
    : holder_(&holder), localPosition_(localPosition), asset_(initialAsset) {}

void EntityPart::SetView(EntityViewBase* view, UpdateViewMode mode) {
    const bool animate = mode != UpdateViewMode::Instant;
    if (view == nullptr) {
        SetView(ObjectTemplateReference(), animate, false);
        return;
    }
    // Only Animate can wait for the player; AnimateAsPlayer animates at once even if the view asks
    // to wait.
    const bool waitForPlayer = mode == UpdateViewMode::Animate && view->waitForPlayerToActivate;
    if (view->extraView.IsSet()) {
        SetView(view->extraView, animate, waitForPlayer);
    } else {
        // Without an extra view, the view's own object is used directly and later only hidden,
        // never destroyed.
        SetView(&view->Owner(), animate, waitForPlayer);
    }
}

void EntityPart::Defer(std::function<void()> change) {
    auto trigger = std::make_shared<std::function<void()>>(std::move(change));
    refreshTrigger_ = trigger;
    std::weak_ptr<EntityPart*> self = self_;
    // refreshTrigger_ is the lasting owner of the change, so replacing it lets the older one
    // expire and its queued callback does nothing.
    std::weak_ptr<std::function<void()>> weakTrigger = trigger;
    AutoScreens::OnNextFree([self, weakTrigger] {
        auto alive = self.lock();
        auto run = weakTrigger.lock();
        if (!alive || *alive == nullptr || !run) return;
        EntityPart& part = **alive;
        // A newer deferred change replaced this one.
        if (part.refreshTrigger_ != run) return;
        // Cleared before the run, so the change itself may defer another; the local pointer keeps
        // it alive meanwhile.
        part.refreshTrigger_.reset();
        (*run)();
    });
}

void EntityPart::SetView(engine::core::SceneObject* object, bool animate, bool waitForPlayer) {
    if (animate && waitForPlayer && !AutoScreens::free()) {
        // The object may be destroyed during the wait; the reference then yields null and the part
        // ends up empty.
        engine::core::ObjectRef<engine::core::SceneObject> target(object);
        Defer([this, target, animate] { SetViewRaw(target.Get(), animate, false); });
        return;
    }
    SetViewRaw(object, animate, false);
}

void EntityPart::SetView(const ObjectTemplateReference& reference, bool animate, bool waitForPlayer) {
    // Asking again for what is loading, or for what is displayed with nothing loading, changes
    // nothing.
    if (reference == pending_ || (reference == current_ && !pending_.IsSet())) {
        // A request for no view while nothing is pending and nothing is current still clears.
        if (reference.IsSet() || asset() == nullptr) return;
    }
    if (!reference.IsSet()) {
        current_ = {};
        // Forgetting the pending load makes its later arrival fail the test in SetViewContinue.
        pending_ = {};
        SetViewRaw(nullptr, animate, true);
        return;
    }
    // Going back to the displayed template cancels the load in between: with A displayed and B
    // loading, a request for A keeps A, and B is dropped on arrival.
    if (reference == current_) {
        pending_ = {};
        return;
    }
    // Set before the load starts, because a load that is already complete may call back
    // immediately.
    pending_ = reference;
    korv::Task<std::shared_ptr<engine::core::SceneObject>> load = reference.Load();
    std::weak_ptr<EntityPart*> self = self_;
    load.OnCompleted([self, load, reference, animate, waitForPlayer]() {
        auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        EntityPart& part = **alive;
        std::shared_ptr<engine::core::SceneObject> loaded;
        try {
            loaded = load.GetResult();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
            // The old look stays after a failed load. Only this load's own entry is cleared, so a
            // newer request goes on and the same template can be asked for again.
            if (part.pending_ == reference) part.pending_ = {};
            return;
        }
        if (animate && waitForPlayer && !AutoScreens::free()) {
            part.Defer([&part, reference, loaded] { part.SetViewContinue(reference, loaded, true); });
        } else {
            part.SetViewContinue(reference, loaded, animate);
        }
    });
}

void EntityPart::SetViewContinue(const ObjectTemplateReference& reference, const std::shared_ptr<engine::core::SceneObject>& loaded,
                                 bool animate) {
    // If B and then C were requested, B's arrival finds C pending and is ignored.
    if (!(reference == pending_) || !pending_.IsSet()) return;
    current_ = pending_;
    pending_ = {};
    SetViewRaw(loaded.get(), animate, true);
}

void EntityPart::RemovePreviousAsset(engine::core::SceneObject* asset, bool temporaryAsset) {
    if (asset == nullptr) return;
    // Copies made from a template belong to the part and are destroyed; scene objects are only
    // switched off for reuse.
    if (temporaryAsset) {
        asset->Table().Destroy(asset);
    } else {
        asset->SetActive(false);
    }
}

// Without a holder nothing happens. The old look is retired before the new one is activated, so
// displaying the same scene object again leaves it active.
void EntityPart::SetViewRaw(engine::core::SceneObject* newView, bool animate, bool isTemplate) {
    engine::core::SceneObject* holder = holder_.Get();
    if (holder == nullptr) return;
    // The fades belong to the state animation; without one a change is instant.
    if (engine::core::SceneObject* shown = asset()) {
        StateAnimation* fade = animate ? shown->Get<StateAnimation>() : nullptr;
        const float length = fade != nullptr ? fade->Fade(false) : 0;
        if (length > 0) {
            // The old look stays for its fade-out, unless it is shown again meanwhile.
            const std::weak_ptr<EntityPart*> self = self_;
            const engine::core::ObjectRef<engine::core::SceneObject> old(shown);
            // Copied now because temporaryAsset_ will describe the new look by the time the
            // callback runs.
            const bool temporary = temporaryAsset_;
            FrameSchedule::Get().realTimeSchedule.Schedule(
                [self, old, temporary] {
                    engine::core::SceneObject* object = old.Get();
                    const auto alive = self.lock();
                    // The old look is removed even if the part is gone by then, but not if the
                    // part displays that object again.
                    if (object == nullptr || (alive && *alive != nullptr && (*alive)->asset() == object)) return;
                    RemovePreviousAsset(object, temporary);
                },
                Engine::Clock().time() + length);
        } else {
            RemovePreviousAsset(shown, temporaryAsset_);
        }
    }
    engine::core::SceneObject* made = nullptr;
    if (isTemplate) {
        if (newView != nullptr) {
            made = &holder->Table().Instantiate(*newView, holder);
            made->SetActive(true);
        }
    } else if (newView != nullptr) {
        newView->SetActive(true);
        made = newView;
    }
    asset_ = made;
    temporaryAsset_ = isTemplate;
    if (animate && made != nullptr) {
        if (StateAnimation* fade = made->Get<StateAnimation>()) fade->Fade(true);
    }
    if (RendererGroup* group = holder->FindInParents<RendererGroup>(true)) group->FullEffectRefresh();
    GraphicsUtility::RefreshRenderTextures();
    // Raised last, so listeners already find the new look in place.
    onViewChanged_.Invoke();
}

void EntityPart::RefreshAsPlayerActive() {
    if (!refreshTrigger_) return;
    // Taking the trigger out leaves the queued callback nothing to run, so the change is not
    // applied a second time.
    std::shared_ptr<std::function<void()>> run = std::move(refreshTrigger_);
    (*run)();
}

}  // namespace tamrows::client
