/*
 * Shows a copy of a world object inside a UI rectangle. Both Set overloads lead to
 * SetViewFromBlueprint, one at once and the other when its template has loaded. That method drops
 * the old copy, instantiates the new one under the container, adapts its displays to the UI, fits
 * it and lastly masks it. The fitting runs again on the next frame, on a rotation change and on a
 * resize. Deferred work holds object references instead of bare pointers, so it does nothing once
 * the view is gone.
 */
#include "client/widgets/ui_blueprint_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/widgets/ui_blueprint_mask.h"
#include "client/kernel/frame_schedule.h"
#include "client/scene/scene_node_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"

namespace tamrows::client {

using engine::core::SceneObject;
using engine::math::Vector3;

namespace {

bool PositiveFinite(float value) { return std::isfinite(value) && value > 0; }

}  // namespace

UIBlueprintView::UIBlueprintView(const UIBlueprintView& other)
    : engine::ui::UiGraphic(other),
      IFadeAnimationProvider(other),
      engine::ui::RectResizeReceiver(other),
      sortingOrder(other.sortingOrder),
      container(other.container),
      group(other.group),
      minScale(other.minScale),
      maxScale(other.maxScale),
      scaleY(other.scaleY),
      mask(other.mask),
      rotation_(other.rotation_) {}

void UIBlueprintView::Init() {
    // The container doubles as the "already set up" flag; the canvas's sorting order is therefore
    // read once, not on each Set.
    if (container.Get() != nullptr) return;
    if (const engine::ui::Canvas* canvas = engine::ui::Canvas::Find(Owner())) sortingOrder = canvas->EffectiveSortingOrder();
    SceneObject& made = Owner().Table().Create("c", &Owner());
    made.localScale = {1, 1, 1};
    made.localPosition = {0, 0, kContainerDepth};
    made.SetRotation(Owner().localRotation);
    group = &made.Add<RendererGroup>();
    container = &made;
}

void UIBlueprintView::Set(const EntityController& entity) { SetViewFromBlueprint(entity.Owner()); }

korv::Task<void> UIBlueprintView::Set(ObjectTemplateReference reference) {
    Init();
    Clear();
    loading = reference;
    const engine::core::ObjectRef<UIBlueprintView> self(this);
    korv::TaskCompletionSource<void> done;
    auto load = reference.Load(false);
    load.OnCompleted([load, self, reference, done] {
        try {
            const std::shared_ptr<SceneObject> templ = load.GetResult();
            UIBlueprintView* live = self.Get();
            // A later Set replaced the reference (or the view is gone): this load shows nothing.
            if (live != nullptr && live->loading == reference && templ != nullptr) live->SetViewFromBlueprint(*templ);
            // The task also succeeds when the loaded template was not shown; only an exception
            // makes it fail.
            done.SetResult();
        } catch (...) {
            done.SetException(std::current_exception());
        }
    });
    return done.GetTask();
}

void UIBlueprintView::SetViewFromBlueprint(const SceneObject& templ) {
    Init();
    Clear();
    SceneObject* parent = container.Get();
    if (parent == nullptr) return;
    const Vector3 sourceScale = templ.localScale;
    const float stretch = sourceScale.y / sourceScale.x;
    // A source scale of x 2, y 2.2 gives 1.1; y 3 gives 1.5, cut to kMaxScaleY; y 1 gives 0.5,
    // raised to 1. A zero x gives no finite ratio and falls back to 1.
    scaleY = std::isfinite(stretch) ? std::clamp(stretch, 1.0f, kMaxScaleY) : 1.0f;
    SceneObject& made = Owner().Table().Instantiate(templ, parent, false);
    // The copy's own hooks may have destroyed it.
    const engine::core::ObjectRef<SceneObject> alive(&made);
    if (alive.Get() == nullptr) return;
    SceneObject& copy = made;
    if (copy.Parent() != parent) copy.SetParent(parent, false);
    copy.SetActive(true);
    copy.localPosition = {0, 0, 0};
    copy.localScale = {1, scaleY, 1};
    view = &copy;

    if (RendererGroup* renderers = group.Get()) {
        const RenderSorting& sorting = RenderSorting::Get();
        for (engine::render::Display* display : renderers->GetRenderers(true)) {
            SceneObject& object = display->Owner();
            // Displays on other layers keep their layer and order, and a negative RenderUI leaves
            // all of them as they were.
            if (object.Layer() != sorting.RenderDefault || sorting.RenderUI < 0) continue;
            object.SetLayer(sorting.RenderUI);
            display->sortingLayer = std::max(sorting.SortingDefault, 0);
            // Added to the present order, not assigned, so the copy's parts keep their order among
            // themselves.
            display->sortingOrder += sortingOrder + RenderSorting::OrderWorldBlueprintToScreen;
        }
    }
    // Told before the first fit, so that changes they make to their look are already in the
    // measured bounds.
    for (IBlueprintViewNotification* notification : copy.FindAllInChildren<IBlueprintViewNotification>(true)) {
        notification->SpawnInBlueprintView();
    }
    UpdateBlueprintPosition();
    // Once more after the copy's own start-up code has run (it may change its bounds).
    if (FrameSchedule* schedule = FrameSchedule::Existing()) {
        const engine::core::ObjectRef<UIBlueprintView> self(this);
        // Any later Clear advances the generation, so the delayed call does not touch a newer
        // copy.
        const std::uint32_t shown = generation_;
        schedule->ScheduleNextFrame([self, shown] {
            UIBlueprintView* live = self.Get();
            if (live != nullptr && live->generation_ == shown) live->UpdateBlueprintPosition();
        });
    }
    if (UIBlueprintMask* clip = mask.Get()) clip->Mask(*this);
}

void UIBlueprintView::Clear() {
    ++generation_;
    SceneObject* shown = view.Get();
    // Emptied before the destruction, so code run by it no longer finds a shown copy here.
    view = nullptr;
    if (shown != nullptr) shown->Table().Destroy(shown);
}

void UIBlueprintView::setRotation(engine::math::Quaternion value) {
    rotation_ = value;
    UpdateBlueprintPosition();
}

void UIBlueprintView::UpdateBlueprintPosition() {
    SceneObject* shown = view.Get();
    SceneObject* parent = container.Get();
    if (shown == nullptr || parent == nullptr) return;
    const engine::math::Box bounds = SceneNodeUtils::CalculateBounds(*shown, std::numeric_limits<float>::infinity(), true);
    // Moves the copy by the gap between the bounds' centre and the container: with the container
    // at x 10, the centre at 12 and the copy at 11, the copy goes to 9.
    shown->SetPosition(shown->Position() + (parent->Position() - bounds.centre));
    shown->localRotation = rotation_;

    // When minScale is not below maxScale, the scale is fixed at minScale and the rectangle is not
    // measured.
    float scale = minScale;
    if (minScale < maxScale) {
        const engine::ui::UiRect* rect = Rect();
        const engine::math::Rect area = rect != nullptr ? rect->rect() : engine::math::Rect{};
        const Vector3 lossy = Owner().LossyScale();
        const float rx = bounds.extents.x * 2 / (lossy.x * area.width);
        const float ry = bounds.extents.y * 2 / (lossy.y * area.height * scaleY);
        // An empty bounds gives 0 and a rectangle without width gives infinity. The new position
        // and rotation stay; only the scale is left alone.
        if (!PositiveFinite(rx) || !PositiveFinite(ry)) return;
        // The bounds were measured at the present scale, so that scale is divided by the larger
        // ratio. At scale 1, a copy 200 by 50 in a 100 by 100 rectangle, unscaled and unstretched,
        // has ratios 2 and 0.5 and ends at 0.5.
        scale = std::clamp(shown->localScale.x / std::max(rx, ry), minScale, maxScale);
    }
    shown->localScale = {scale, scale * scaleY, scale};
}

void UIBlueprintView::FadeAlpha(float to, float duration) {
    const engine::core::ObjectRef<RendererGroup> target = group;
    tween_.Start(
        *this,
        [target, to](float k) {
            // Here k is the share of the remaining distance that is kept: from alpha 1 towards 0,
            // k 0.25 gives 0.25 and k 0 lands on the target. Each step starts from the group's
            // current alpha.
            if (RendererGroup* renderers = target.Get()) renderers->setAlpha(to + std::clamp(k, 0.0f, 1.0f) * (renderers->alpha() - to));
        },
        duration);
}

float UIBlueprintView::Fade(bool fadeIn, bool, float&) {
    constexpr float kDuration = 0.5f;
    FadeAlpha(fadeIn ? 1.0f : 0.0f, kDuration);
    return kDuration;
}

void UIBlueprintView::OnDestroying() {
    tween_.Stop();
    // Makes a reposition still waiting for the next frame do nothing.
    ++generation_;
}

}  // namespace tamrows::client
