/*
 * Draws a graphic over its whole rectangle and shifts its texture coordinates so that the
 * texture's middle part lies on a target. SetTarget starts a coroutine that works out the target's
 * screen rectangle every frame and passes it to Focus. Focus stores the adjusted rectangle and the
 * fade in focusPosition and alpha, and marks the mesh dirty when either has to change. BuildMesh
 * then turns that stored state into vertices, so it needs no access to the target.
 */
#include "client/features/tutorials/tutorial_highlight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/features/tutorials/tutorial_arrow.h"
#include "client/gui/core/core_utils.h"
#include "client/kernel/engine_seams.h"
#include "client/visuals/content/global_content.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;

// A size that divides: a focus of no width or height samples outside the texture everywhere
// instead of dividing by zero.
float Divisor(float size) { return std::abs(size) < 1e-6f ? (size < 0 ? -1e-6f : 1e-6f) : size; }

}  // namespace

void TutorialHighlight::SetTarget(SceneObject* target, std::optional<Vector2> offset, std::optional<Vector2> sizeMultiplier) {
    // Both are replaced on every call: an omitted value drops the former one and means no shift or
    // a factor of 1. The fade in alpha is not restarted here.
    this->offset = offset;
    this->sizeMultiplier = sizeMultiplier;
    CoreUtils::StartCoroutine(*this, routine_, std::make_shared<engine::loop::RoutineTask>(UpdateRoutine(ObjectRef<SceneObject>(target))));
    MarkMeshDirty();
}

engine::loop::RoutineTask TutorialHighlight::UpdateRoutine(ObjectRef<SceneObject> target) {
    co_yield engine::loop::EndOfFrame{};
    for (;;) {
        const SceneObject* waited = target.Get();
        if (waited == nullptr) co_return;
        if (waited->ActiveInHierarchy()) break;
        co_yield engine::loop::NextFrame{};
    }
    for (;;) {
        SceneObject* focused = target.Get();
        // The last focus stays drawn when the target vanishes, as nothing here resets it. A target
        // that is merely inactive keeps the loop running with a zero-size box.
        if (focused == nullptr) co_return;
        engine::view::Camera* camera = nullptr;
        const engine::math::Box bounds = TutorialArrow::GetObjectBounds(*focused, camera);
        // From centre and half sizes to corner and full size: centre 300 with extent 50 gives x
        // 250 and width 100.
        engine::math::Rect area{bounds.centre.x - bounds.extents.x, bounds.centre.y - bounds.extents.y, 2 * bounds.extents.x,
                                2 * bounds.extents.y};
        if (camera != nullptr) {
            const Vector3 p1 = camera->WorldToScreen(bounds.centre - bounds.extents);
            const Vector3 p2 = camera->WorldToScreen(bounds.centre + bounds.extents);
            area = {p1.x, p1.y, p2.x - p1.x, p2.y - p1.y};
        }
        Focus(area, Engine::Clock().frameDuration());
        co_yield engine::loop::NextFrame{};
    }
}

void TutorialHighlight::Focus(const engine::math::Rect& target, float frameTime) {
    const Vector2 factor = sizeMultiplier.value_or(Vector2{1, 1});
    const Vector2 m{debugSizeMultiplier.x * factor.x, debugSizeMultiplier.y * factor.y};
    const Vector2 o = debugRectOffset + offset.value_or(Vector2{});
    // Half of the growth is taken off the corner, so the focus grows about its centre: x 200,
    // width 100 and factor 1.2 give x 190 and width 120, both centred on 250.
    const engine::math::Rect focus{target.x + o.x - target.width * (m.x - 1) / 2, target.y + o.y - target.height * (m.y - 1) / 2,
                                   target.width * m.x, target.height * m.y};
    // Nothing changes once the shown focus is the one the target gives and the fade is done (the
    // focus compared, not the raw target, so a new offset or size factor on the same target shows).
    if (focus == focusPosition && alpha >= 1) return;
    // The fade takes about 0.1 seconds: frames of 0.02 seconds add 0.2 each.
    alpha = std::min(alpha + 10 * frameTime, 1.0f);
    focusPosition = focus;
    MarkMeshDirty();
}

const engine::render::Texture& TutorialHighlight::DrawnTexture() const {
    // The content is asked for on each call, so the base texture serves until the content is
    // loaded.
    if (const GlobalContent* content = GlobalContent::Loaded(); content != nullptr && content->holeTexture != nullptr) {
        return *content->holeTexture;
    }
    return UiGraphic::DrawnTexture();
}

void TutorialHighlight::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    // Clearing before the checks means that each early return leaves an empty mesh, not the
    // previous one.
    mesh.Clear();
    const engine::math::Rect r = PixelAdjustedRect();
    const engine::ui::UiRect* rect = Rect();
    if (rect == nullptr) return;
    const engine::ui::Canvas* canvas = OwnCanvas();
    const engine::view::Camera* camera = canvas != nullptr ? canvas->ShownBy() : nullptr;
    // Screen y grows upwards, so the top left corner pairs the smallest x with the largest y.
    const auto topLeft = engine::ui::ScreenToLocal(*rect, {focusPosition.min().x, focusPosition.max().y}, camera);
    const auto bottomRight = engine::ui::ScreenToLocal(*rect, {focusPosition.max().x, focusPosition.min().y}, camera);
    if (!topLeft || !bottomRight) return;
    const float l = topLeft->x, t = topLeft->y;
    // h is normally negative, as the bottom lies below the top; Divisor keeps the sign, so v runs
    // from top to bottom.
    const float w = Divisor(bottomRight->x - l), h = Divisor(bottomRight->y - t);
    // The texture spans 1.8 times the focus, with a margin of 0.4 on each side. For l = 100 and w
    // = 200 it covers x 20 to 380, so the focus edges 100 and 300 get u 0.222 and 0.778.
    const auto uv = [&](float x, float y) { return Vector2{(x - (l - 0.4f * w)) / (1.8f * w), (y - (t - 0.4f * h)) / (1.8f * h)}; };
    engine::math::Color tint = color;
    // The fade scales a copy, so the alpha set in color remains the final strength.
    tint.a *= alpha;
    const engine::math::Color32 c = engine::math::Color32::From(tint);
    const Vector2 lo = r.min(), hi = r.max();
    // The corners are those of the whole graphic, not of the focus. Moving the focus changes the
    // texture coordinates alone, and they may fall outside 0..1.
    mesh.AddVertex({{lo.x, lo.y, 0}, c, uv(lo.x, lo.y)});
    mesh.AddVertex({{lo.x, hi.y, 0}, c, uv(lo.x, hi.y)});
    mesh.AddVertex({{hi.x, hi.y, 0}, c, uv(hi.x, hi.y)});
    mesh.AddVertex({{hi.x, lo.y, 0}, c, uv(hi.x, lo.y)});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

}  // namespace tamrows::client
