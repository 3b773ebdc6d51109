#pragma once

#include <boost/describe.hpp>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"

#include "engine/math/vector.h"
#include "client/gui/core/ui_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_group.h"

namespace tamrows::client {

// A grid of fixed cells filled row by row; an incomplete last row follows the horizontal
// alignment (centred or right-aligned). With reserveSpaceForWholeWidth the grid is always
// `columns` cells wide, else only as wide as its children need.
class CustomGridLayout : public engine::ui::LayoutGroupBase {
public:
    int columns = 2;
    engine::math::Vector2 cellSize{100, 100};
    engine::math::Vector2 spacing{0, 0};
    bool reserveSpaceForWholeWidth = true;

    void CalculateInput(engine::ui::Axis axis) override;
    void SetLayout(engine::ui::Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;

private:
    int Columns(int children) const;
};
BOOST_DESCRIBE_STRUCT(CustomGridLayout, (), (columns, cellSize, spacing, reserveSpaceForWholeWidth))

// One row or column of equal cells whose children glide to their new places (critically damped,
// over `smoothTime`) when the set or order of children changes; the first layout after enabling,
// and one in a skipped frame, is applied at once.
class AnimatedLayoutGroup : public engine::ui::LayoutGroupBase {
public:
    bool isVertical = true;
    bool reverseDirection = false;
    engine::math::Vector2 elementSize{100, 100};
    float gap = 0;
    float smoothTime = 0.1f;
    std::uint64_t skipAnimationFrame = 0;

    void CalculateInput(engine::ui::Axis axis) override;
    void SetLayout(engine::ui::Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;
    void OnEnabled() override;

    void SkipAnimationThisFrame();
    bool ShouldPlayAnimations() const;
    bool layoutGroupAnimationRunning() const { return animationRunning_; }

private:
    struct ElementSlot {
        engine::core::ObjectRef<engine::ui::UiRect> rect;
        engine::math::Vector2 targetPos;
        engine::math::Vector2 velocity;
        // The child has been put at a target once (a new slot has not).
        bool placed = false;
        // The rect's address and table identity when the slot was made.
        const engine::ui::UiRect* raw = nullptr;
        std::uint32_t entrySlot = 0, generation = 0;
    };
    void AlignChildren(engine::math::Vector2 start, engine::math::Vector2 step);
    // Brings the slots into the order of `children`; whether slots were dropped.
    bool MatchSlots(const std::vector<engine::ui::UiRect*>& children);
    engine::loop::RoutineTask Glide();
    // Moves every rect a frame towards its target; whether any moved.
    bool GlideStep(float elapsed);

    bool animationRunning_ = false;
    // One slot per laid-out child, in the children's order at the last layout.
    std::vector<ElementSlot> slots_;
    // The scene tree's version when the slots last matched the children.
    std::uint64_t matchedVersion_ = ~std::uint64_t{0};
};
BOOST_DESCRIBE_STRUCT(AnimatedLayoutGroup, (), (isVertical, reverseDirection, elementSize, gap, smoothTime))

// An element that fades, slides (`animationDirection` at full strength) and pops (`popScale`) in
// or out when its screen fades, each sibling `siblingDelay` later than the one before. Progress is
// linear in time over `duration`; the effects follow strength = (1 − progress)², an ease-out.
class AnimatedLayoutElement : public engine::ui::LayoutComponent,
                              public engine::ui::LayoutController,
                              public IFadeAnimationProvider {
public:
    enum class AnimationMode : std::int32_t { Auto = 0, SelfControlled = 1, Driven = 2 };

    bool fadeAlpha = true;
    engine::math::Vector2 animationDirection{0, 0};
    float duration = 0.3f;
    float siblingDelay = 0.05f;
    float popScale = 0;
    AnimationMode mode = AnimationMode::Auto;

    float progress() const { return progress_; }
    float GetProgress() const { return progress_; }
    void SetFadeAlpha(bool value) { fadeAlpha = value; }
    float strength() const { return strength_; }
    float delay() const { return delay_; }
    bool driven() const { return driven_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void SetLayout(engine::ui::Axis axis) override;
    void SetProgress(float p);
    float Fade(bool fadeIn, bool force, float& delay) override;
    float Fade(bool fadeIn, bool force) {
        float none = 0;
        return Fade(fadeIn, force, none);
    }

private:
    engine::ui::UiGroup& Group();
    engine::loop::RoutineTask FadeRoutine(float target);

    float progress_ = 1, strength_ = 0, delay_ = 0;
    bool driven_ = false, animated_ = false;
    engine::math::Vector2 basePos_{};
    engine::loop::RoutineHandle routine_;
};
BOOST_DESCRIBE_STRUCT(AnimatedLayoutElement, (), (fadeAlpha, animationDirection, duration, siblingDelay, popScale, mode))

// Marks its object as left out by the layout groups above it.
class LayoutIgnore : public engine::ui::LayoutComponent, public engine::ui::LayoutInput {
public:
    engine::ui::LayoutSizes Sizes(engine::ui::Axis) const override { return {}; }
    bool IgnoresLayout() const override { return true; }
};
BOOST_DESCRIBE_STRUCT(LayoutIgnore, (), ())

// Gives its object a fixed preferred size for the layout groups and lists above it (a pager's
// page, say, which has no text or layout of its own to measure).
class PreferredSize : public engine::ui::LayoutComponent, public engine::ui::LayoutInput {
public:
    engine::math::Vector2 size{};

    engine::ui::LayoutSizes Sizes(engine::ui::Axis axis) const override {
        const float v = axis == engine::ui::Axis::Horizontal ? size.x : size.y;
        return {v, v, 0};
    }
};
BOOST_DESCRIBE_STRUCT(PreferredSize, (), (size))

// Sizes its rect to its preferred size, clamped to a minimum and a maximum per axis.
class ContentSizeFitterWithLimits : public engine::ui::LayoutComponent, public engine::ui::LayoutController {
public:
    float minHorizontal = 0, minVertical = 0;
    float maxHorizontal = INFINITY, maxVertical = INFINITY;

    void SetLayout(engine::ui::Axis axis) override;
    void OnDisabled() override;
    void Snapshot(std::vector<float>& out) const override;
};
BOOST_DESCRIBE_STRUCT(ContentSizeFitterWithLimits, (), (minHorizontal, minVertical, maxHorizontal, maxVertical))

// Stretches its rect over the screen's unsafe edges (camera notch, curved corners) on the chosen
// sides: inside a parent fitted to the safe area, each chosen edge's offset from its anchor is set
// to the distance from the safe area's edge to the screen's, in canvas units (pixels divided by the
// root canvas's scale factor). Laid out in the horizontal pass; a change of the safe area, the
// screen size or the scale factor lays it out again.
class NotchExpander : public engine::ui::LayoutComponent, public engine::ui::LayoutController {
public:
    bool left = true, right = true, top = false, bottom = true;

    void SetLayout(engine::ui::Axis axis) override;
    void Snapshot(std::vector<float>& out) const override;

private:
    // The root canvas's scale factor (the canvas found on first use); 0 without one.
    float ScaleFactor() const;
    mutable engine::core::ObjectRef<engine::ui::Canvas> canvas_;
};
BOOST_DESCRIBE_STRUCT(NotchExpander, (), (left, right, top, bottom))

}  // namespace tamrows::client
