/*
 * Drives the tutorial pointer: picks its sprite, then moves it over the screen with one of three
 * coroutines, for pointing at one target, dragging across a list or pacing along a list.
 * SetTarget, SetDrag and SetChoose do the immediate part (store the target, hide the image or zero
 * its alpha) and pass a coroutine to Start, which uses the one handle routine_ for all of them. A
 * position runs from GetObjectBounds through GetPosition to Place. The picture setters also write
 * forceHand and center, so choosing a picture changes how later positions are computed. Coroutines
 * keep weak references and resolve them again as they go, because a target may vanish between
 * frames.
 */
#include "client/features/tutorials/tutorial_arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "client/features/tutorials/detail/pointer_geometry.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/core_utils.h"
#include "client/kernel/engine_seams.h"
#include "client/scene/scene_node_utils.h"
#include "client/world/entity/entity_advanced_settings.h"
#include "client/world/world_controller.h"
#include "engine/ui/canvas.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using detail::Direction;
using detail::EdgePoint;
using detail::PlaceAtScreenPoint;
using engine::core::ObjectRef;
using engine::core::SceneObject;
using engine::loop::EndOfFrame;
using engine::loop::NextFrame;
using engine::loop::Seconds;
using engine::math::Vector2;
using engine::math::Vector3;

float Now() { return Engine::Clock().time(); }
float FrameTime() { return Engine::Clock().frameDuration(); }

// The rectangle that encloses the children's rectangles, in the object's own space; `own` when no
// child has one.
engine::math::Rect ChildrenRect(const SceneObject& object, const engine::math::Rect& own) {
    const engine::math::Matrix4x4 toLocal = object.LocalToWorld().Inverse();
    bool any = false;
    Vector2 lo{}, hi{};
    for (const SceneObject* child : object.Children()) {
        const auto* rect = child->Get<engine::ui::UiRect>();
        // Direct children alone count, and one switched off by its own flag adds nothing.
        if (rect == nullptr || !child->ActiveSelf()) continue;
        const engine::math::Rect r = rect->rect();
        const engine::math::Matrix4x4 toObject = toLocal * child->LocalToWorld();
        // All four corners are mapped, since a rotated child's extremes need not come from its min
        // and max.
        for (const Vector2 corner : {r.min(), r.max(), Vector2{r.min().x, r.max().y}, Vector2{r.max().x, r.min().y}}) {
            const Vector3 p = toObject.MapPoint({corner.x, corner.y, 0});
            // The first corner seeds both limits. Starting from zero would pull in the object's
            // origin: a lone child spanning x 50 to 80 would give 0 to 80.
            if (!any) {
                lo = hi = {p.x, p.y};
                any = true;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    return any ? engine::math::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : own;
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The live elements of a list, held weakly across frames.
std::vector<ObjectRef<engine::core::Component>> Refs(const TutorialComponents& list) {
    std::vector<ObjectRef<engine::core::Component>> refs;
    refs.reserve(list.size());
    for (engine::core::Component* element : list) refs.emplace_back(element);
    return refs;
}

}  // namespace

engine::math::Box TutorialArrow::GetObjectBounds(SceneObject& target, engine::view::Camera*& camera) {
    // Cleared first, so the early return for a disabled canvas leaves the caller with no camera.
    camera = nullptr;
    if (const engine::ui::Canvas* canvas = engine::ui::Canvas::Find(target)) {
        // Off screen; no camera, so a camera canvas does not project the far point back in view.
        if (!canvas->enabled()) return InvalidBounds;
        camera = canvas->ShownBy();
    } else if (WorldController* world = WorldController::Instance()) {
        camera = world->mainCamera();
    }
    // An inactive target yields a zero-size box at its position. The camera is already chosen, so
    // callers still project that point.
    if (!target.ActiveInHierarchy()) return {target.Position(), {}};
    if (const auto* rect = target.Get<engine::ui::UiRect>()) {
        engine::math::Rect r = rect->rect();
        // A rect without area, such as a bare parent of other elements, takes its size from its
        // children.
        if (r.width == 0 || r.height == 0) r = ChildrenRect(target, r);
        const engine::math::Matrix4x4 toWorld = target.LocalToWorld();
        const Vector2 centre = r.centre();
        const Vector3 size = toWorld.MapDirection({r.width, r.height, 0});
        // The box sits on the rect's middle and holds half sizes: unrotated and unscaled, 100 by
        // 40 gives extents 50 and 20.
        return {toWorld.MapPoint({centre.x, centre.y, 0}), {size.x / 2, size.y / 2, size.z / 2}};
    }
    return SceneNodeUtils::CalculateBounds(target, 4, false);
}

Vector2 TutorialArrow::GetRectPosition(const engine::math::Box& bounds, float angle) const {
    if (center) return {bounds.centre.x, bounds.centre.y};
    const Vector3 p = EdgePoint(bounds, angle);
    return {p.x, p.y};
}

Vector2 TutorialArrow::GetPosition(SceneObject& target, float angle) const {
    engine::view::Camera* camera = nullptr;
    const engine::math::Box bounds = GetObjectBounds(target, camera);
    Vector3 point = bounds.centre;
    const auto* settings = target.Get<EntityAdvancedSettings>();
    // An all-zero tooltipPosition counts as unset. A set one wins over both the centre and the
    // edge rule.
    if (settings != nullptr && !(settings->tooltipPosition == Vector3{})) {
        point = target.ToWorldPoint(settings->tooltipPosition);
    } else if (!center) {
        point = EdgePoint(bounds, angle);
    }
    // Projection comes last because the edge point is found in the space of the bounds. Without a
    // camera, those coordinates are taken as screen pixels already.
    if (camera != nullptr) point = camera->WorldToScreen(point);
    return {point.x, point.y};
}

void TutorialArrow::SetTarget(SceneObject* target, float angle) {
    target_ = target;
    dragList_.clear();
    // The image stays disabled until FixedRoutine finds the target active. With a null target the
    // routine ends at its first check and the image stays hidden.
    if (auto* shown = Image()) shown->SetEnabled(false);
    Start(FixedRoutine(ObjectRef<SceneObject>(target), angle));
}

void TutorialArrow::SetDrag(SceneObject* from, float angle, float speedMult, float dragTimeout, const TutorialComponents& dragList) {
    target_ = from;
    dragList_ = dragList;
    SetAlpha(0);
    // This sets center, so the drag path runs through element centres or tooltip points, and the
    // angle merely turns the hand.
    SetPointerHand();
    Start(DragRoutine(ObjectRef<SceneObject>(from), angle, speedMult, dragTimeout, Refs(dragList)));
}

void TutorialArrow::SetChoose(float speedMult, const TutorialComponents& chooseList) {
    // Recorded for target() alone; ChooseRoutine works from its own list. An empty list or a null
    // first element records no target.
    target_ = chooseList.empty() || chooseList.front() == nullptr ? nullptr : &chooseList.front()->Owner();
    dragList_.clear();
    SetPointerHand();
    SetAlpha(0);
    Start(ChooseRoutine(speedMult, Refs(chooseList)));
}

engine::loop::RoutineTask TutorialArrow::FixedRoutine(ObjectRef<SceneObject> target, float angle) {
    co_yield EndOfFrame{};
    for (;;) {
        const SceneObject* waited = target.Get();
        if (waited == nullptr) co_return;
        if (waited->ActiveInHierarchy()) break;
        co_yield NextFrame{};
    }
    if (auto* shown = Image()) shown->SetEnabled(true);
    // forceHand is read here, not in SetTarget, and both branches clear it, so it serves one
    // pointing. Both also clear center, which makes GetPosition use the edge rule.
    if (forceHand) {
        SetPointerFixedHand();
    } else {
        SetPointerArrow();
    }
    // An earlier drag or choose may have left the alpha at 0.
    SetAlpha(1);
    Rotate(angle);
    const Vector2 bob = Direction(angle) * 20.0f;
    const float start = Now();
    for (;;) {
        SceneObject* pointed = target.Get();
        // Deactivation ends the pointing as well as destruction; a target that is shown again
        // needs another SetTarget call.
        if (pointed == nullptr || !pointed->ActiveInHierarchy()) {
            if (auto* shown = Image()) shown->SetEnabled(false);
            co_return;
        }
        // The factor swings between -0.3 and 1.7, mostly outward. For a Direction of unit length
        // that is -6 to 34 pixels, one swing taking about 1.57 seconds.
        Place(GetPosition(*pointed, angle) + bob * (std::sin(4 * (Now() - start)) + 0.7f));
        co_yield NextFrame{};
    }
}

engine::loop::RoutineTask TutorialArrow::DragRoutine(ObjectRef<SceneObject> from, float angle, float speedMult, float dragTimeout,
                                                     std::vector<ObjectRef<engine::core::Component>> list) {
    co_yield Seconds(0.5);
    Rotate(angle);
    for (;;) {
        SceneObject* start = from.Get();
        if (start == nullptr) co_return;
        Vector2 previous = GetPosition(*start, angle);
        Place(previous);
        SetAlpha(0);
        // Alpha rises by 3 per second, so the fade takes about a third of a second; the clamp
        // makes it end at exactly 1.
        for (float alpha = 0; alpha < 1;) {
            co_yield NextFrame{};
            alpha = std::min(alpha + 3 * FrameTime(), 1.0f);
            SetAlpha(alpha);
        }
        for (const ObjectRef<engine::core::Component>& element : list) {
            const engine::core::Component* visited = element.Get();
            // A vanished element is skipped, and the next leg starts from the last point reached.
            if (visited == nullptr) continue;
            // Both ends of a leg are fixed before it starts, so an element that moves meanwhile is
            // picked up at its new place in the next round.
            const Vector2 next = GetPosition(visited->Owner(), angle);
            for (float progress = 0; progress < 1;) {
                co_yield NextFrame{};
                // speedMult must be above zero, or the leg never ends. At 2, with frames of 0.1
                // seconds, progress grows by 0.2 and the leg takes five frames.
                progress = std::min(progress + speedMult * FrameTime(), 1.0f);
                Place(Lerp(previous, next, progress));
            }
            previous = next;
        }
        for (float alpha = 1; alpha > 0;) {
            co_yield NextFrame{};
            alpha = std::max(alpha - 3 * FrameTime(), 0.0f);
            SetAlpha(alpha);
        }
        co_yield Seconds(dragTimeout);
    }
}

engine::loop::RoutineTask TutorialArrow::ChooseRoutine(float speedMult, std::vector<ObjectRef<engine::core::Component>> list) {
    co_yield Seconds(0.5);
    // Capturing list by reference holds across yields because list is a by-value parameter, kept
    // in the coroutine's frame as long as this lambda.
    const auto at = [&](std::size_t index) -> std::optional<Vector2> {
        const engine::core::Component* element = list[index].Get();
        if (element == nullptr) return std::nullopt;
        return GetPosition(element->Owner(), 0);
    };
    // Leaving before SetAlpha(1) keeps the hand at the zero alpha set by SetChoose.
    if (list.empty()) co_return;
    SetAlpha(1);
    if (list.size() == 1) {
        // One element: the hand rests on it.
        for (;;) {
            if (const auto point = at(0)) Place(*point);
            co_yield NextFrame{};
        }
    }
    std::size_t index = 0;
    int step = 1;
    if (const auto point = at(0)) Place(*point);
    for (;;) {
        // With step at -1 the unsigned sum wraps round to index - 1. It stays in range because the
        // list has at least two elements here and step flips at both ends.
        const std::size_t next = index + step;
        const auto from = at(index), to = at(next);
        for (float progress = 0; progress < 1;) {
            co_yield NextFrame{};
            progress = std::min(progress + speedMult * FrameTime(), 1.0f);
            // If either end has vanished, the hand stands still but the leg still takes its time,
            // so the walk goes on past the gap.
            if (from && to) Place(Lerp(*from, *to, progress));
        }
        index = next;
        co_yield Seconds(0.2);
        // Turning happens on arrival at an end: three elements are visited as 0, 1, 2, 1, 0, 1.
        if (index == 0 || index + 1 == list.size()) step = -step;
    }
}

namespace {

// The field's sprite; one named by reference but not read with its tree (an object template is
// read without the bundles) is taken from the bundles when they hold it at once.
const engine::render::Sprite* Picture(SpriteField& field) {
    if (field.sprite == nullptr && !field.asset.guid.empty()) {
        try {
            korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(korv::Guid::Parse(field.asset.guid)).Load(true);
            // The field keeps the loaded sprite, so later calls skip the load. A load that is not
            // complete yet is dropped here and requested again on the next call.
            if (load.IsCompleted()) field.sprite = load.GetResult();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[TutorialArrow] The picture ") + field.asset.guid + " did not load: " + error.what());
            // Without its guid the field is not tried again, so a broken reference is logged once,
            // not at every picture change.
            field.asset.guid.clear();
        }
    }
    return field.get();
}

}  // namespace

void TutorialArrow::SetPointerArrow() {
    SetPicture(Picture(arrow), {0.5f, 0.05f}, {1, 1, 1});
    forceHand = false;
    center = false;
}

void TutorialArrow::SetPointerHand() {
    SetPicture(Picture(hand), {0.5f, 1}, {1, 1, 1});
    forceHand = false;
    center = true;
}

void TutorialArrow::SetPointerFixedHand() {
    // The negative y scale flips the hand vertically. Clearing center makes this hand point at the
    // edge, unlike SetPointerHand.
    SetPicture(Picture(hand), {0.5f, 0.9f}, {1, -1, 1});
    forceHand = false;
    center = false;
}

void TutorialArrow::SetPointer(const engine::render::Sprite* sprite) {
    Vector2 pivot{};
    // The pivot is clamped to 0..1, and a null sprite gives a zero pivot. forceHand and center
    // keep their values here, unlike in the other picture setters.
    if (sprite != nullptr) pivot = {std::clamp(sprite->pivot.x, 0.0f, 1.0f), std::clamp(sprite->pivot.y, 0.0f, 1.0f)};
    SetPicture(sprite, pivot, Owner().localScale);
}

void TutorialArrow::SetPicture(const engine::render::Sprite* sprite, Vector2 pivot, Vector3 scale) {
    engine::ui::SpriteImage* shown = Image();
    if (shown == nullptr) return;
    shown->sprite = sprite;
    shown->MarkMeshDirty();
    if (auto* rect = shown->Owner().Get<engine::ui::UiRect>()) rect->pivot = pivot;
    shown->Owner().localScale = scale;
}

void TutorialArrow::SetAlpha(float alpha) {
    if (engine::ui::SpriteImage* shown = Image()) {
        // The colour is overwritten with white, so any authored tint of the image is lost.
        shown->color = {1, 1, 1, alpha};
        shown->MarkMeshDirty();
    }
}

engine::ui::SpriteImage* TutorialArrow::Image() const {
    // A copy's reference may still name the blueprint's image: only an image of the own tree counts.
    if (engine::ui::SpriteImage* own = image.Get()) {
        for (const SceneObject* at = &own->Owner(); at != nullptr; at = at->Parent()) {
            if (at == &Owner()) return own;
        }
    }
    return Owner().FindInChildren<engine::ui::SpriteImage>(true);
}

void TutorialArrow::Rotate(float angle) {
    // The turn goes to the image's object, whereas Place moves the arrow's own object.
    if (engine::ui::SpriteImage* shown = Image()) shown->Owner().localRotation = engine::math::Quaternion::FromEuler(0, 0, angle);
}

void TutorialArrow::Place(Vector2 screen) { PlaceAtScreenPoint(Owner(), screen); }

void TutorialArrow::Start(engine::loop::RoutineTask routine) {
    CoreUtils::StartCoroutine(*this, routine_, std::make_shared<engine::loop::RoutineTask>(std::move(routine)));
}

}  // namespace tamrows::client
