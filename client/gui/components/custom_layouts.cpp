/*
 * Computes sizes and places of UI rects: a fixed-cell grid, a row or column whose elements glide,
 * an element that slides and fades, a clamped content size and a stretch past the safe area.
 * Layout runs per axis, though some classes do the work for both axes in one call. Movement is
 * kept apart from it: a layout pass records targets or applies the present strength, and routines
 * of the GUI context advance them by the frame duration. Without a GUI context no routine starts.
 */
#include "client/gui/components/custom_layouts.h"

#include <algorithm>

#include "client/gui/core/gui_context.h"
#include "client/kernel/safe_area.h"
#include "engine/platform/platform_host.h"
#include "engine/view/camera.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

using engine::ui::Axis;

// With 4 columns and 2 children this gives 2, or 4 with reserveSpaceForWholeWidth. The result is
// at least 1, which keeps the divisions by it in SetLayout valid.
int CustomGridLayout::Columns(int children) const {
    const int c = std::max(columns, 1);
    return reserveSpaceForWholeWidth ? c : std::max(std::min(c, children), 1);
}

void CustomGridLayout::CalculateInput(Axis axis) {
    const auto n = static_cast<int>(LaidOutChildren().size());
    const bool horizontal = axis == Axis::Horizontal;
    // No children still count as one row.
    const int count = horizontal ? Columns(n) : (n - 1) / std::max(columns, 1) + 1;
    const float cell = horizontal ? cellSize.x : cellSize.y;
    const float gap = horizontal ? spacing.x : spacing.y;
    // Gaps lie only between cells, hence one gap less than cells. Five children in 3 columns make
    // (5 - 1) / 3 + 1 = 2 rows; with cells 100 high and a gap of 10 that is 110 * 2 - 10 = 210,
    // plus padding.
    const float size = (cell + gap) * static_cast<float>(count) - gap + PaddingAlong(axis);
    sizes_[horizontal ? 0 : 1] = {size, size, 0};
}

void CustomGridLayout::SetLayout(Axis axis) {
    const std::vector<engine::ui::UiRect*> children = LaidOutChildren();
    const auto n = static_cast<int>(children.size());
    const int c = Columns(n);
    const float align = Alignment(axis);
    const float offset = align * (OwnSize(axis) - Sizes(axis).min) + PaddingStart(axis);
    for (int i = 0; i < n; ++i) {
        if (axis == Axis::Horizontal) {
            const float step = cellSize.x + spacing.x;
            // The free cells in the row of child i, positive only in an unfilled last row. With 3
            // columns, 5 children and i = 3 it is 3 * 2 - 5 = 1, so an alignment of 0.5 and a step
            // of 110 shift that row by 55.
            const int empty = c * (i / c + 1) - n;
            const float shift = align > 0 && empty > 0 ? align * step * static_cast<float>(empty) : 0;
            SetChildAlongAxis(*children[i], axis, offset + step * static_cast<float>(i % c) + shift, cellSize.x);
        } else {
            SetChildAlongAxis(*children[i], axis, offset + (cellSize.y + spacing.y) * static_cast<float>(i / c),
                              cellSize.y);
        }
    }
}

void CustomGridLayout::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    out.insert(out.end(), {static_cast<float>(columns), cellSize.x, cellSize.y, spacing.x, spacing.y,
                           reserveSpaceForWholeWidth ? 1.0f : 0.0f});
}

namespace {

float LengthSquared(engine::math::Vector2 v) { return v.x * v.x + v.y * v.y; }

// One critically damped step from `current` towards `target` (no speed limit).
engine::math::Vector2 SmoothDamp(engine::math::Vector2 current, engine::math::Vector2 target,
                                 engine::math::Vector2& velocity, float smoothTime, float elapsed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * elapsed;
    // Approximates exp(-x). With smoothTime 0.2 and elapsed 0.02, omega is 10, x is 0.2 and e
    // about 0.819; from rest at distance 100, (100 + 20) * 0.819 leaves about 98.3 to go.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::math::Vector2 change = current - target;
    const engine::math::Vector2 temp = (velocity + change * omega) * elapsed;
    velocity = (velocity - temp * omega) * e;
    engine::math::Vector2 out = target + (change + temp) * e;
    // No overshoot past the target.
    const engine::math::Vector2 toTarget = target - current, fromTarget = out - target;
    // A positive dot product means the step went beyond the target. Because out is set to the
    // target first, the velocity computed from it is zero and the next step starts at rest.
    if (toTarget.x * fromTarget.x + toTarget.y * fromTarget.y > 0) {
        out = target;
        velocity = (out - target) * (1.0f / std::max(elapsed, 1e-6f));
    }
    return out;
}

std::uint64_t CurrentFrame() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameCounter : 0;
}

}  // namespace

void AnimatedLayoutGroup::CalculateInput(Axis axis) {
    const auto n = static_cast<float>(LaidOut(axis, true).rects.size());
    const bool horizontal = axis == Axis::Horizontal;
    const float cell = horizontal ? elementSize.x : elementSize.y;
    // True on the axis the elements are lined up on. Three elements of 100 x 40 with a gap of 10
    // in a column need 3 * 40 + 2 * 10 = 140 in height and 100 in width.
    const bool stacked = horizontal != isVertical;
    const float along = n > 0 ? n * cell + (n - 1) * gap : 0;
    const float size = PaddingAlong(axis) + (stacked ? along : cell);
    sizes_[horizontal ? 0 : 1] = {size, size, 0};
}

void AnimatedLayoutGroup::SetLayout(Axis axis) {
    // Both coordinates are set in the vertical call, so the horizontal one has nothing to do.
    if (axis == Axis::Horizontal) return;
    const auto n = static_cast<float>(LaidOut(Axis::Vertical, true).rects.size());
    // The alignment counts row by row from 0 at the upper left to 8 at the lower right. For 5, 5 %
    // 3 = 2 gives ax = 1 (right) and 5 / 3 = 1 gives ay = 0.5 (middle).
    const float ax = static_cast<float>(childAlignment % 3) * 0.5f;
    const float ay = static_cast<float>(2 - childAlignment / 3) * 0.5f;
    const float w = OwnSize(Axis::Horizontal), h = OwnSize(Axis::Vertical);
    const float along = n > 0 ? n * (isVertical ? elementSize.y : elementSize.x) + (n - 1) * gap : 0;
    const engine::math::Vector2 block = isVertical ? engine::math::Vector2{elementSize.x, along}
                                                   : engine::math::Vector2{along, elementSize.y};
    const engine::math::Vector2 step =
        isVertical ? engine::math::Vector2{0, elementSize.y + gap} : engine::math::Vector2{elementSize.x + gap, 0};
    const float x0 = padding.left + ax * (w - padding.right - padding.left - block.x);
    const float y0 = padding.bottom + ay * (h - padding.top - padding.bottom - block.y) - h;
    // (x0, y0) is the block's lower-left corner in anchored space (y up from the top edge).
    AlignChildren({x0, y0}, step);
}

// Afterwards slots_[i] belongs to children[i]. The result is true only when an old slot was
// dropped; the caller notices added children by their unset placed flag and moved ones by their
// changed target.
bool AnimatedLayoutGroup::MatchSlots(const std::vector<engine::ui::UiRect*>& children) {
    // The children are alive, so a slot is the child's when it names the same table entry (compared
    // by address, slot and generation, without resolving the reference).
    bool same = slots_.size() == children.size();
    // An unchanged tree holds the same children as at the last match.
    const std::uint64_t version = engine::core::SceneObject::TreeVersion();
    if (same && version == matchedVersion_) return false;
    matchedVersion_ = version;
    for (std::size_t i = 0; same && i < children.size(); ++i) {
        const ElementSlot& slot = slots_[i];
        const engine::ui::UiRect* child = children[i];
        same = slot.raw == child && slot.entrySlot == child->Slot() && slot.generation == child->Generation();
    }
    if (same) return false;
    // The set or order of children changed: each keeps its slot, new ones get one, the slots of
    // rects that left (or were destroyed) are dropped.
    std::unordered_map<const engine::ui::UiRect*, const ElementSlot*> old;
    old.reserve(slots_.size());
    for (const ElementSlot& slot : slots_) {
        if (const engine::ui::UiRect* rect = slot.rect.Get()) old.emplace(rect, &slot);
    }
    std::vector<ElementSlot> next;
    next.reserve(children.size());
    std::size_t kept = 0;
    for (engine::ui::UiRect* child : children) {
        if (auto it = old.find(child); it != old.end()) {
            // The whole slot is copied, target and velocity included, so an element in mid-glide
            // keeps its motion when its siblings change. The pointers in old lead into slots_,
            // which must stay untouched until next is complete.
            next.push_back(*it->second);
            ++kept;
        } else {
            next.push_back(ElementSlot{child, {}, {}, false, child, child->Slot(), child->Generation()});
        }
    }
    const bool dropped = kept != slots_.size();
    slots_ = std::move(next);
    return dropped;
}

void AnimatedLayoutGroup::AlignChildren(engine::math::Vector2 start, engine::math::Vector2 step) {
    const std::vector<engine::ui::UiRect*>& children = LaidOut(Axis::Vertical, true).rects;
    const auto n = static_cast<float>(children.size());
    // A column runs from the top and a row from the left unless reversed.
    engine::math::Vector2 p = start;
    engine::math::Vector2 move = step;
    // start is the left or lower end, so a normal column and a reversed row begin at the far end
    // and step back: three elements with a step of 50 begin at start + 100 and move by -50.
    if (reverseDirection != isVertical) {
        p = start + step * (n - 1);
        move = step * -1.0f;
    }
    const bool animate = ShouldPlayAnimations() && Owner().ActiveInHierarchy() && enabled();
    bool changed = MatchSlots(children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::ui::UiRect* child = children[i];
        ElementSlot& slot = slots_[i];
        child->anchorMin = {0, 1};
        child->anchorMax = {0, 1};
        child->sizeDelta = elementSize;
        const engine::math::Vector2 target = p + engine::math::Vector2{child->pivot.x * elementSize.x,
                                                                       child->pivot.y * elementSize.y};
        if (!slot.placed) {
            // A new child is put at its place at once.
            child->anchoredPosition = target;
            slot.placed = true;
            changed = true;
        } else if (animate) {
            if (LengthSquared(slot.targetPos - target) >= 1e-10f) changed = true;
        } else {
            child->anchoredPosition = target;
        }
        slot.targetPos = target;
        p = p + move;
    }
    // A glide already under way reads the new targets from the slots; a second routine would move
    // each element twice a frame.
    if (changed && animate && !animationRunning_) {
        if (GuiContext* context = GuiContext::Existing()) {
            animationRunning_ = true;
            context->routines().Start(*this, Glide());
        }
    }
}

engine::loop::RoutineTask AnimatedLayoutGroup::Glide() {
    co_yield engine::loop::NextFrame{};
    while (true) {
        const GuiContext* context = GuiContext::Existing();
        if (context == nullptr || !GlideStep(context->clock().frameDuration)) break;
        co_yield engine::loop::NextFrame{};
    }
    animationRunning_ = false;
}

// The frame that snaps the last element still counts as movement, so the glide ends one frame
// later. Distances are compared squared: closer than 0.1 unit an element jumps to its target,
// which damping alone would approach ever more slowly.
bool AnimatedLayoutGroup::GlideStep(float elapsed) {
    bool moved = false;
    for (ElementSlot& slot : slots_) {
        engine::ui::UiRect* rect = slot.rect.Get();
        if (rect == nullptr || LengthSquared(rect->anchoredPosition - slot.targetPos) < 1e-10f) continue;
        moved = true;
        if (LengthSquared(rect->anchoredPosition - slot.targetPos) < 0.01f) {
            rect->anchoredPosition = slot.targetPos;
        } else {
            rect->anchoredPosition = SmoothDamp(rect->anchoredPosition, slot.targetPos, slot.velocity, smoothTime, elapsed);
        }
    }
    return moved;
}

void AnimatedLayoutGroup::Snapshot(std::vector<float>& out) const {
    LayoutGroupBase::Snapshot(out);
    out.insert(out.end(), {isVertical ? 1.0f : 0.0f, reverseDirection ? 1.0f : 0.0f, elementSize.x, elementSize.y, gap});
}

void AnimatedLayoutGroup::OnEnabled() {
    // A glide cut short would never reach the line that clears this flag, and a flag left set
    // would keep AlignChildren from starting another.
    animationRunning_ = false;
    skipAnimationFrame = CurrentFrame();
    LayoutGroupBase::OnEnabled();
}

void AnimatedLayoutGroup::SkipAnimationThisFrame() { skipAnimationFrame = CurrentFrame(); }

// The comparison is strict: in the frame recorded by OnEnabled or SkipAnimationThisFrame elements
// go straight to their targets, and gliding is possible from the next frame on.
bool AnimatedLayoutGroup::ShouldPlayAnimations() const { return skipAnimationFrame < CurrentFrame(); }

void AnimatedLayoutElement::OnCreated() {
    LayoutComponent::OnCreated();
    progress_ = 1;
    strength_ = 0;
    // Auto counts the element as driven when some ancestor, not just the parent, carries a layout
    // controller and none of its own components opts out of layout.
    if (mode == AnimationMode::Auto) {
        bool ignored = false;
        for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
            const auto* input = dynamic_cast<const engine::ui::LayoutInput*>(Owner().ComponentAt(i));
            if (input != nullptr && input->IgnoresLayout()) ignored = true;
        }
        bool controlled = false;
        for (const engine::core::SceneObject* o = Owner().Parent(); o != nullptr && !controlled; o = o->Parent()) {
            for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
                if (dynamic_cast<const engine::ui::LayoutController*>(o->ComponentAt(i)) != nullptr) controlled = true;
            }
        }
        driven_ = !ignored && controlled;
    } else {
        driven_ = mode == AnimationMode::Driven;
    }
    if (fadeAlpha) (void)Group();
}

void AnimatedLayoutElement::OnEnabled() {
    if (const auto* rect = Get<engine::ui::UiRect>()) basePos_ = rect->anchoredPosition;
    LayoutComponent::OnEnabled();
}

void AnimatedLayoutElement::OnDisabled() {
    // Without this the next OnEnabled would store a shifted place as the new rest position.
    if (auto* rect = Get<engine::ui::UiRect>()) rect->anchoredPosition = basePos_;
    LayoutComponent::OnDisabled();
}

engine::ui::UiGroup& AnimatedLayoutElement::Group() {
    if (auto* group = Get<engine::ui::UiGroup>()) return *group;
    return Owner().Add<engine::ui::UiGroup>();
}

void AnimatedLayoutElement::SetLayout(Axis axis) {
    engine::ui::UiRect* rect = Get<engine::ui::UiRect>();
    if (rect == nullptr) return;
    if (axis == Axis::Horizontal) {
        // A driven element adds its offset to the position now in the rect, others to the one
        // stored in OnEnabled. Driven mode therefore needs a parent layout that writes the
        // position anew before each pass, or the offsets would add up.
        rect->anchoredPosition.x = (driven_ ? rect->anchoredPosition.x : basePos_.x) + strength_ * animationDirection.x;
        if (popScale != 0) {
            const float scale = 1 + popScale * strength_;
            Owner().localScale = {scale, scale, scale};
        }
    } else {
        rect->anchoredPosition.y = (driven_ ? rect->anchoredPosition.y : basePos_.y) + strength_ * animationDirection.y;
    }
}

void AnimatedLayoutElement::SetProgress(float p) {
    progress_ = p;
    // At p = 0.5 the strength is 0.25, so an animationDirection.x of 40 leaves a shift of 10 and
    // alpha becomes 0.75. Position and scale change only in SetLayout, after the rebuild requested
    // below.
    strength_ = (1 - p) * (1 - p);
    if (fadeAlpha) Group().alpha = 1 - strength_;
    if (const auto* rect = Get<engine::ui::UiRect>()) engine::ui::Layout::MarkForRebuild(*rect);
}

float AnimatedLayoutElement::Fade(bool fadeIn, bool force, float& delay) {
    if (!animated_) {
        animated_ = true;
        progress_ = 0;
        strength_ = 1;
    }
    // Siblings that fade in turn share delay: each takes the current value as its wait and raises
    // it for the next. With siblingDelay 0.05 and a start of 0 the waits are 0, 0.05 and 0.1.
    if (siblingDelay > 0) {
        delay_ = delay;
        delay += siblingDelay;
    } else {
        delay_ = 0;
    }
    if (force) SetProgress(fadeIn ? 0.0f : 1.0f);
    GuiContext* context = GuiContext::Existing();
    // The old fade must stop first, or two routines could pull progress_ towards different ends.
    if (context != nullptr) context->routines().StopAll(*this);
    routine_ = {};
    if (ActiveAndEnabled()) {
        if (context != nullptr) routine_ = context->routines().Start(*this, FadeRoutine(fadeIn ? 1.0f : 0.0f));
        if (auto* group = Get<engine::ui::UiGroup>()) group->blocksHits = progress_ > 0;
    }
    // Hits are switched when the fade is requested, not when it ends, so an element fading out
    // stops taking them at once.
    if (fadeAlpha) Group().blocksHits = fadeIn;
    return delay + duration;
}

engine::loop::RoutineTask AnimatedLayoutElement::FadeRoutine(float target) {
    // Applies the start state before the wait, so a delayed element already looks the way its fade
    // begins.
    SetProgress(progress_);
    if (delay_ > 0) co_yield engine::loop::Seconds(delay_);
    while (progress_ != target) {
        const GuiContext* context = GuiContext::Existing();
        // At 0.016 seconds per frame and a duration of 0.32 the step is 0.05, so a full fade takes
        // 20 steps. The last one is set to target itself, because the loop ends on exact equality.
        const float step = (context != nullptr ? context->clock().frameDuration : 0) / std::max(duration, 1e-6f);
        const float left = target - progress_;
        SetProgress(std::abs(left) <= step ? target : progress_ + (left > 0 ? step : -step));
        if (progress_ != target) co_yield engine::loop::NextFrame{};
    }
}

void ContentSizeFitterWithLimits::SetLayout(Axis axis) {
    engine::ui::UiRect* rect = Get<engine::ui::UiRect>();
    if (rect == nullptr) return;
    const bool horizontal = axis == Axis::Horizontal;
    markers_.Clear();
    markers_.Drive(*rect, horizontal ? engine::ui::kDriveSizeX : engine::ui::kDriveSizeY);
    const float lo = horizontal ? minHorizontal : minVertical;
    const float hi = horizontal ? maxHorizontal : maxVertical;
    const float preferred = engine::ui::Layout::Preferred(*rect, axis);
    // With limits of 100 and 300, a preferred size of 80 becomes 100, 340 becomes 300 and 200
    // stays.
    rect->SetSizeKeepingAnchors(axis, preferred < lo ? lo : preferred > hi ? hi : preferred);
}

void ContentSizeFitterWithLimits::OnDisabled() {
    markers_.Clear();
    LayoutComponent::OnDisabled();
}

void ContentSizeFitterWithLimits::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    out.insert(out.end(), {minHorizontal, minVertical, maxHorizontal, maxVertical});
}

namespace {

engine::math::Vector2 ScreenPixels() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    if (display == nullptr) return {0, 0};
    return {static_cast<float>(display->width), static_cast<float>(display->height)};
}

}  // namespace

float NotchExpander::ScaleFactor() const {
    // The search is repeated while the reference is empty, so a canvas that turns up later is
    // still found.
    if (canvas_.Get() == nullptr) {
        if (engine::ui::Canvas* own = FindInParents<engine::ui::Canvas>()) canvas_ = own->RootCanvas();
    }
    const engine::ui::Canvas* canvas = canvas_.Get();
    return canvas != nullptr ? canvas->scaleFactor : 0;
}

void NotchExpander::SetLayout(Axis axis) {
    if (axis != Axis::Horizontal) return;
    engine::ui::UiRect* rect = Get<engine::ui::UiRect>();
    const float k = ScaleFactor();
    // Without a canvas scale there is no canvas unit to measure in: the rect keeps its edges.
    if (rect == nullptr || !(k > 0)) return;
    markers_.Clear();
    markers_.Drive(*rect, engine::ui::kDriveAnchoredX | engine::ui::kDriveAnchoredY | engine::ui::kDriveSizeX |
                              engine::ui::kDriveSizeY);
    const engine::math::Rect safe = SafeAreaInfo::SafeArea();
    const engine::math::Vector2 screen = ScreenPixels();
    engine::math::Vector2 lower = rect->lowerLeftOffset();
    // Dividing by the canvas scale turns pixels into canvas units. With safe.x = 90 and a scale of
    // 1.5 the left edge moves 60 units outwards, which meets the screen edge if the anchors span
    // the safe area. Edges without their flag keep their offset.
    if (left) lower.x = -safe.x / k;
    if (bottom) lower.y = -safe.y / k;
    rect->SetLowerLeftOffset(lower);
    engine::math::Vector2 upper = rect->upperRightOffset();
    if (right) upper.x = (screen.x - (safe.x + safe.width)) / k;
    if (top) upper.y = (screen.y - (safe.y + safe.height)) / k;
    rect->SetUpperRightOffset(upper);
}

void NotchExpander::Snapshot(std::vector<float>& out) const {
    LayoutComponent::Snapshot(out);
    const engine::math::Rect safe = SafeAreaInfo::SafeArea();
    const engine::math::Vector2 screen = ScreenPixels();
    // Includes the values SetLayout takes from outside the component: the safe area, the screen
    // size and the canvas scale.
    out.insert(out.end(), {static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                           static_cast<float>(bottom), safe.x, safe.y, safe.width, safe.height, screen.x, screen.y,
                           ScaleFactor()});
}

}  // namespace tamrows::client
