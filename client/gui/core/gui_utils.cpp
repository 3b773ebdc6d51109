/*
 * Scrolls views to items, tests whether an item shows, and hands drags on to parents. A smooth
 * scroll first turns the item's point into content coordinates, then runs as a routine on the view
 * that glides along one axis after the other. The routine's handle sits in a single holder shared
 * by all calls, which is how a new scroll can stop the one before it. A guard created at the start
 * of the call and moved into the routine answers the awaiting caller whichever way the scroll
 * ends.
 */
#include "client/gui/core/gui_utils.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/gui_context.h"
#include "client/kernel/frame_schedule.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/layout_group.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using engine::ui::Axis;

// The one smooth scroll in progress.
struct SmoothScrollHolder {
    // Not cleared when a scroll runs to its end, so a set handle does not prove that something is
    // still moving.
    engine::loop::RoutineHandle handle;
};
SmoothScrollHolder& Holder() {
    static SmoothScrollHolder holder;
    return holder;
}

// Completes the awaited source with false unless the routine completed it first: a scroll stopped
// by a newer one, or by its view going away, still releases whoever awaits it.
struct CompletionGuard {
    // Null once answered or moved on, which makes the destructor do nothing.
    std::shared_ptr<korv::TaskCompletionSource<bool>> tcs;
    explicit CompletionGuard(std::shared_ptr<korv::TaskCompletionSource<bool>> source) : tcs(std::move(source)) {}
    // The guard travels from ScrollToSmooth into the routine's frame. Each guard left behind must
    // be empty, or its destructor would answer false while the scroll is still running.
    CompletionGuard(CompletionGuard&& other) noexcept : tcs(std::exchange(other.tcs, nullptr)) {}
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;
    ~CompletionGuard() {
        if (tcs) tcs->SetResult(false);
    }
};

// Without a GUI context the delta is 0, so a glide keeps waiting in place and does not move.
float FrameDelta() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameDuration : 0;
}

// Moves the view's normalised position along `axis` from `running` towards `target` by
// `speed` a second, one step a frame, until within 0.01.
engine::loop::RoutineTask Glide(engine::core::ObjectRef<engine::ui::ScrollView> view, Axis axis, float target,
                                float speed) {
    engine::ui::ScrollView* scroll = view.Get();
    if (scroll == nullptr) co_return;
    // Read once: later steps build on this local value, so a position set by other code during the
    // glide is overwritten by the next step.
    float running = scroll->NormalizedPosition(axis);
    while (std::abs(target - running) > 0.01f) {
        const float step = speed * FrameDelta();
        const float left = target - running;
        // The last step lands exactly on the target instead of passing it. From 0.25 to 0.75 at
        // speed 2 with frames of 0.1 s the step is 0.2: 0.45, 0.65, then the remaining 0.1 is less
        // than a step and the value becomes 0.75.
        running = std::abs(left) <= step ? target : running + (left > 0 ? step : -step);
        // Fetched again on each step, because the view can be destroyed between two frames.
        scroll = view.Get();
        if (scroll == nullptr) co_return;
        scroll->SetNormalizedPosition(axis, std::clamp(running, 0.0f, 1.0f));
        co_yield engine::loop::NextFrame{};
    }
}

// `position` is the item's point measured from the content's lowest corner, and `localNormalized`
// the point of the viewport it should meet, as fractions of the viewport's size. A speed of 0 or
// less jumps straight to the target.
engine::loop::RoutineTask SmoothScroll(engine::core::ObjectRef<engine::ui::ScrollView> view,
                                       engine::math::Vector2 position, engine::math::Vector2 localNormalized,
                                       float speed, CompletionGuard guard) {
    engine::ui::ScrollView* scroll = view.Get();
    engine::ui::UiRect* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    engine::ui::UiRect* viewport = scroll != nullptr ? scroll->viewport.Get() : nullptr;
    // A view without a viewport of its own is measured by the rect on its own object.
    if (viewport == nullptr && scroll != nullptr) viewport = scroll->Get<engine::ui::UiRect>();
    if (content != nullptr && viewport != nullptr) {
        const engine::math::Rect c = content->rect();
        const engine::math::Rect v = viewport->rect();
        // These flags also guard the divisions below: x and y are used only along an axis where
        // the content is longer, so where the divisor is positive.
        const bool horizontal = scroll->horizontal && c.width > v.width;
        const bool vertical = scroll->vertical && c.height > v.height;
        // Targets outside 0…1 (items near the content's ends) are clamped, so every phase ends.
        const float x = std::clamp((position.x - v.width * localNormalized.x) / (c.width - v.width), 0.0f, 1.0f);
        // With a content 1000 high, a viewport 400 high and the item's point at 700, centring
        // (0.5) gives (700 - 200) / 600 = 0.83. A point at 950 would give 1.25 and becomes 1.
        const float y = std::clamp((position.y - v.height * localNormalized.y) / (c.height - v.height), 0.0f, 1.0f);
        if (horizontal) {
            if (speed > 0) {
                // The glide is stepped by hand and lives in this routine's frame, so stopping this
                // routine ends the glide as well.
                auto phase = Glide(view, Axis::Horizontal, x, speed);
                while (phase.Step()) co_yield engine::loop::NextFrame{};
            } else {
                scroll->SetNormalizedPosition(Axis::Horizontal, x);
            }
        }
        // The horizontal glide may have taken many frames, so the pointer from before it cannot be
        // used any more.
        scroll = view.Get();
        if (vertical && scroll != nullptr) {
            if (speed > 0) {
                auto phase = Glide(view, Axis::Vertical, y, speed);
                while (phase.Step()) co_yield engine::loop::NextFrame{};
            } else {
                scroll->SetNormalizedPosition(Axis::Vertical, y);
            }
        }
    }
    // Reached as well when no axis had to scroll, so a content that fits its viewport answers
    // true. The exchange empties the guard first, which keeps its destructor from answering a
    // second time.
    if (guard.tcs) std::exchange(guard.tcs, nullptr)->SetResult(true);
}

}  // namespace

void GUIUtils::ScrollToSmooth(engine::ui::ScrollView* scrollRect, engine::ui::UiRect* item, float position,
                              float smoothSpeed, std::shared_ptr<korv::TaskCompletionSource<bool>> tcs) {
    // Taken before the checks, so that each early return below answers false to the caller.
    CompletionGuard guard(std::move(tcs));
    GuiContext* context = GuiContext::Existing();
    if (scrollRect == nullptr || item == nullptr || context == nullptr) return;
    engine::ui::UiRect* content = scrollRect->content.Get();
    if (content == nullptr) return;
    try {
        // Must come before the rects are read: an item added in this frame may not have its final
        // place and size yet.
        engine::ui::Layout::ForceRebuild(*content);
    } catch (const std::exception&) {
        // A failed rebuild leaves the sizes as they were; the scroll still goes on.
    }
    const engine::math::Rect r = item->rect();
    // The way through world space makes the result independent of how deep the item is nested in
    // the content and of the scales in between.
    const engine::math::Vector3 world =
        item->Owner().ToWorldPoint({r.x + r.width * position, r.y + r.height * position, 0});
    const engine::math::Vector3 local = content->Owner().ToLocalPoint(world);
    const engine::math::Rect c = content->rect();
    // Has to precede the assignment below, which would overwrite the only handle to the running
    // scroll. The early returns above leave that scroll running.
    StopSmoothScroll();
    // The content's rect need not start at its local origin, so its corner is subtracted: a local
    // y of -300 in a rect starting at -1000 is 700 from the bottom.
    Holder().handle = context->routines().Start(
        *scrollRect, SmoothScroll(scrollRect, {local.x - c.x, local.y - c.y}, {position, position}, smoothSpeed,
                                  std::move(guard)));
}

void GUIUtils::StopSmoothScroll() {
    SmoothScrollHolder& holder = Holder();
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && holder.handle) {
        context->routines().Stop(holder.handle);
    }
    holder.handle = {};
}

void GUIUtils::ScrollToDelayed(engine::ui::ScrollView* scrollRect, engine::ui::UiRect* item, float position) {
    const engine::core::ObjectRef<engine::ui::ScrollView> view(scrollRect);
    const engine::core::ObjectRef<engine::ui::UiRect> target(item);
    FrameSchedule::Get().ScheduleNextFrame(Action([view, target, position] {
        UIUtilities::ScrollTo(view.Get(), target.Get(), position);
    }));
}

bool GUIUtils::IsElementVisible(engine::ui::ScrollView& scroll, engine::ui::UiRect& item, bool fullVisible) {
    const auto* own = scroll.Get<engine::ui::UiRect>();
    if (own == nullptr) return true;
    const engine::math::Rect view = own->rect();
    const engine::math::Rect r = item.rect();
    auto toView = [&](float x, float y) {
        const engine::math::Vector3 p = scroll.Owner().ToLocalPoint(item.Owner().ToWorldPoint({x, y, 0}));
        return engine::math::Vector2{p.x, p.y};
    };
    // Two opposite corners stand for the whole rect, which holds as long as the item is not
    // rotated against the view.
    const engine::math::Vector2 low = toView(r.x, r.y);
    const engine::math::Vector2 high = toView(r.x + r.width, r.y + r.height);
    const engine::math::Vector2 centre = toView(r.x + r.width / 2, r.y + r.height / 2);
    const float left = view.x, right = view.x + view.width, bottom = view.y, top = view.y + view.height;
    // An edge exactly on the border still counts as inside.
    auto horizontalFull = [&] { return !(high.x > right) && !(low.x < left); };
    if (scroll.vertical) {
        // In a view from 0 to 400, an item from 340 to 440 has its centre at 390 and shows partly,
        // though not fully; one from 350 to 450 has it at 400 and does not show. In this mode a
        // view scrolling both ways is judged by the vertical axis alone.
        if (!fullVisible) return bottom < centre.y && centre.y < top;
        if (high.y > top || low.y < bottom) return false;
        return scroll.horizontal ? horizontalFull() : true;
    }
    if (!scroll.horizontal) return true;
    if (!fullVisible) return left < centre.x && centre.x < right;
    return horizontalFull();
}

void GUIUtils::SetAlpha(engine::ui::UiGraphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->color.a = alpha;
}

bool GUIUtils::ShouldHandleDrag(engine::ui::PointerData& data, bool captureHorizontal, bool captureVertical) {
    const bool horizontal =
        std::abs(data.position.x - data.pressPosition.x) > std::abs(data.position.y - data.pressPosition.y);
    // A drag with equal distances on both axes counts as vertical.
    if (horizontal ? captureHorizontal : captureVertical) return true;
    engine::core::SceneObject* dragged = data.dragObject.Get();
    if (dragged == nullptr || dragged->Parent() == nullptr) return true;
    // The search starts at the parent, since the dragged object itself would otherwise be found
    // again.
    engine::core::SceneObject* handler = engine::ui::FindReceiverObject<engine::ui::BeginDragReceiver>(dragged->Parent());
    if (handler == nullptr) return true;
    // Set before the delivery, so that a receiver which calls ShouldHandleDrag in turn searches
    // upwards from its own place. The input module reads this field again after the start, which
    // brings the following drag events to the new object.
    data.dragObject = handler;
    engine::ui::Deliver<engine::ui::BeginDragReceiver>(
        handler, data, [](engine::ui::BeginDragReceiver& r, engine::ui::PointerData& d) { r.OnBeginDrag(d); });
    return false;
}

void GUIUtils::AddSerializableEvent(const engine::content::ContentTypes& types, engine::content::PersistentEvent& evt,
                                    engine::core::Component* target, const std::string& method) {
    if (target == nullptr) return;
    if (!types.HasInvokable(*target, method)) {
        korv::Logger::Current().LogError("Serializable callback " + method + " is not public");
    }
    evt.AddPersistent(types, *target, method);
}

}  // namespace tamrows::client
