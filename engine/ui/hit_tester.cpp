/*
 * Collects the graphics of a canvas that lie under a screen point and orders them best first. The
 * point becomes one line, met once with the canvas's plane for the graphics in that plane and once
 * per graphic for those off it. Rectangle tests come first; clips, the graphic's own test and the
 * ancestors' filters run only for what is left. Hits are appended to the caller's list, so one
 * sort orders them across canvases.
 */
#include "engine/ui/hit_tester.h"

#include <algorithm>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/detail/plane_point.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

// Whether every enabled hit filter on `object` and its ancestors accepts the point.
bool FiltersAccept(const core::SceneObject& object, math::Vector2 screen, const view::Camera* camera) {
    // Starts at the object itself and climbs to the root, so one refusing filter on a parent hides
    // the whole subtree. Disabled filters have no say, and without filters the point is accepted.
    for (const core::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            const core::Component* c = o->ComponentAt(i);
            const auto* filter = dynamic_cast<const HitFilter*>(c);
            if (filter != nullptr && c->ActiveAndEnabled() && !filter->AcceptsHit(screen, camera)) return false;
        }
    }
    return true;
}

// Whether `screen` lies inside every enabled clip of the entry.
bool InsideClips(const Canvas::Entry& entry, const std::vector<RectClip*>& clips, const detail::ScreenLine& line) {
    for (std::uint32_t i = 0; i < entry.clipCount; ++i) {
        const RectClip* clip = clips[entry.clipBegin + i];
        if (!clip->ActiveAndEnabled()) continue;
        const UiRect* rect = clip->Get<UiRect>();
        if (rect == nullptr) continue;
        math::Vector3 world;
        // Tested in the clip's own plane, so a rotated clip is respected; a line that gives no
        // point in that plane counts as outside.
        const auto local = detail::PlanePoint(rect->Owner().LocalToWorld().Inverse(), line, world);
        if (!local || !rect->rect().Contains(*local)) return false;
    }
    return true;
}

// Overlay canvases draw after every camera, so their hits come first.
float CameraRank(const view::Camera* camera) {
    return camera == nullptr ? std::numeric_limits<float>::infinity() : camera->depth;
}

}  // namespace

void GraphicHitTester::Hit(math::Vector2 screen, std::vector<UiHit>& hits) {
    Canvas* canvas = Get<Canvas>();
    if (!ActiveAndEnabled() || canvas == nullptr || !canvas->ActiveAndEnabled()) return;
    const view::Camera* camera = canvas->ShownBy();
    const detail::ScreenLine line = detail::LineOf(screen, camera);
    const std::vector<Canvas::Entry>& entries = canvas->Entries();
    const std::vector<RectClip*>& clips = canvas->Clips();
    const std::size_t before = hits.size();
    // Where the line meets the canvas's plane: the point every graphic in that plane is tested at.
    math::Vector3 canvasWorld;
    const auto onCanvas = detail::PlanePoint(canvas->WorldToCanvas(), line, canvasWorld);
    const std::vector<Canvas::HitShape>& shapes = canvas->HitShapes();
    // Off the canvas's plane, shapes give no bounds here: the full test below takes them.
    const float x = onCanvas ? onCanvas->x : 0, y = onCanvas ? onCanvas->y : 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Canvas::HitShape& shape = shapes[i];
        // Shape i belongs to entry i. `toLocal` is two rows of an affine map: with {1, 0, -10, 0,
        // 1, -20} the canvas point (15, 25) becomes (5, 5).
        const float* m = shape.toLocal;
        const float lx = m[0] * x + m[1] * y + m[2], ly = m[3] * x + m[4] * y + m[5];
        const Canvas::Entry& entry = entries[i];
        math::Vector3 world = canvasWorld;
        if (entry.planar) {
            // The lower edges count as inside and the upper ones do not, so a point on the border
            // of two adjoining shapes belongs to one of them.
            if (!onCanvas || !(lx >= shape.xMin && lx < shape.xMax && ly >= shape.yMin && ly < shape.yMax)) continue;
        } else {
            const auto point = detail::PlanePoint(canvas->OffPlane()[entry.offPlane], line, world);
            if (!point || !entry.rect.Contains(*point)) continue;
        }
        const UiGraphic& graphic = *entry.graphic;
        if (!entry.blocksHits || !graphic.hitTarget || !graphic.ActiveAndEnabled()) continue;
        // A nested canvas with a tester of its own answers for its graphics.
        if (entry.canvas != canvas && entry.canvas->Get<GraphicHitTester>() != nullptr) continue;
        if (graphic.maskable && !InsideClips(entry, clips, line)) continue;
        if (!graphic.HitTest(screen, camera) || !FiltersAccept(graphic.Owner(), screen, camera)) continue;
        hits.push_back({&entry.graphic->Owner(), entry.graphic, camera, world, entry.drawDepth,
                        entry.canvas->EffectiveSortingOrder()});
    }
    if (hits.size() != before) SortHits(hits);
}

void GraphicHitTester::SortHits(std::vector<UiHit>& hits) {
    // Stable: hits equal in all three keys stay in the order they were appended.
    std::stable_sort(hits.begin(), hits.end(), [](const UiHit& a, const UiHit& b) {
        // Two overlay canvases both rank infinity and compare equal, which leaves their order to
        // the sorting order.
        const float ra = CameraRank(a.camera), rb = CameraRank(b.camera);
        if (ra != rb) return ra > rb;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

void GraphicHitTester::HitAll(math::Vector2 screen, std::vector<UiHit>& hits) {
    std::vector<GraphicHitTester*> testers;
    // Copied out first, so the enabled set is not being walked while the graphics' and filters'
    // own code runs.
    for (const auto& entry : core::EnabledSet<GraphicHitTester>::Members()) testers.push_back(entry.item);
    for (GraphicHitTester* tester : testers) tester->Hit(screen, hits);
    SortHits(hits);
}

}  // namespace engine::ui
