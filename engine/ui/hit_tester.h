#pragma once

#include <span>
#include <vector>

#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/view/camera.h"

namespace engine::ui {

class UiGraphic;

// One graphic under a screen point.
struct UiHit {
    core::SceneObject* object = nullptr;
    UiGraphic* graphic = nullptr;
    // The canvas's camera, or nullptr on an overlay canvas.
    const view::Camera* camera = nullptr;
    math::Vector3 worldPoint;
    // The graphic's place in its canvas's draw order (later: drawn over).
    int depth = 0;
    int sortingOrder = 0;
};

// Finds the graphics of the canvas on its object that lie under a screen point. A disabled tester
// finds nothing. Main thread.
class GraphicHitTester : public core::Component {
public:
    // Appends to `hits` the canvas's graphics under `screen` that are hit targets, active and
    // enabled, not under a group that lets hits through, inside their rect and their clips (when
    // maskable), and pass their HitTest and every HitFilter on their object and ancestors; then
    // sorts `hits` (see SortHits). Nothing without an enabled canvas on the own object.
    void Hit(math::Vector2 screen, std::vector<UiHit>& hits);

    // Sorts hits best first: overlay canvases over camera ones, then the higher camera depth, the
    // higher sorting order, the higher draw depth.
    static void SortHits(std::vector<UiHit>& hits);
    // Every enabled tester's hits under `screen`, sorted.
    static void HitAll(math::Vector2 screen, std::vector<UiHit>& hits);

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override { member_.Leave(); }

private:
    core::EnabledSet<GraphicHitTester>::Member member_;
};

}  // namespace engine::ui
