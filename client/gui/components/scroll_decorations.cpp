/*
 * Drives scrolling from a held button, shows or hides edge arrows as the content moves, and builds
 * a textured disc mesh. The button's pointer events only set or clear a flag; the per-frame step
 * reads it and writes the view's normalised position. The arrows work from the content's geometry,
 * and their vertical result also switches the view's vertical axis, which the button checks before
 * it moves anything. The disc shares no state with the other two.
 */
#include "client/gui/components/scroll_decorations.h"

#include <cmath>
#include <numbers>

#include "client/gui/core/gui_context.h"
#include "engine/math/color.h"

namespace tamrows::client {

using engine::ui::Axis;

void ScrollButton::OnPointerDown(engine::ui::PointerData& data) {
    SelectableControl::OnPointerDown(data);
    move = true;
}

void ScrollButton::OnPointerUp(engine::ui::PointerData& data) {
    SelectableControl::OnPointerUp(data);
    move = false;
}

void ScrollButton::OnFrame() {
    const GuiContext* context = GuiContext::Existing();
    // Without a context the step is 0 seconds long, so a held button stays put.
    Step(context != nullptr ? context->clock().frameDuration : 0);
}

void ScrollButton::Step(float dt) {
    engine::ui::ScrollView* view = scroll.Get();
    if (!move || view == nullptr) return;
    // Scaling by the frame time keeps the pace independent of frame rate: speed 1 and a 0.02 s
    // frame move the position by 0.02.
    const float step = speed * dt;
    if (view->vertical && (direction == Direction::Up || direction == Direction::Down)) {
        const float sign = direction == Direction::Up ? 1.0f : -1.0f;
        view->SetNormalizedPosition(Axis::Vertical, view->NormalizedPosition(Axis::Vertical) + sign * step);
    }
    if (view->horizontal && (direction == Direction::Left || direction == Direction::Right)) {
        const float sign = direction == Direction::Right ? 1.0f : -1.0f;
        view->SetNormalizedPosition(Axis::Horizontal, view->NormalizedPosition(Axis::Horizontal) + sign * step);
    }
}

void ScrollBarPointers::OnCreated() {
    scroll = Get<engine::ui::ScrollView>();
    if (engine::ui::ScrollView* view = scroll.Get()) {
        scrolled_ = view->positionChanged.Subscribe([this](engine::math::Vector2) { UpdatePointers(); });
    }
}

void ScrollBarPointers::UpdatePointers() {
    engine::ui::ScrollView* view = scroll.Get();
    engine::ui::UiRect* content = view != nullptr ? view->content.Get() : nullptr;
    const engine::ui::UiRect* own = Get<engine::ui::UiRect>();
    // A non-null content also proves that view is non-null, which the write to view->vertical
    // below relies on.
    if (content == nullptr || own == nullptr) return;
    const engine::math::Rect viewRect = own->rect();
    engine::core::SceneObject* top = topPointer.Get();
    engine::core::SceneObject* bottom = bottomPointer.Get();
    if (top != nullptr && bottom != nullptr) {
        const float y = content->anchoredPosition.y;
        const float contentHeight = content->sizeDelta.y;
        const bool showTop = y > 0.1f;
        // With content 500 high in a 200 high view, y = 0 shows only the bottom arrow (500 > 200)
        // and y = 300 only the top one (200 > 200 fails).
        const bool showBottom = std::abs(contentHeight) - y > std::abs(viewRect.height);
        top->SetActive(showTop);
        bottom->SetActive(showBottom);
        view->vertical = showTop || showBottom;
    }
    engine::core::SceneObject* leftArrow = leftPointer.Get();
    engine::core::SceneObject* rightArrow = rightPointer.Get();
    if (leftArrow != nullptr && rightArrow != nullptr) {
        const float w = viewRect.width;
        const float c = content->rect().width;
        const float d = content->sizeDelta.x;
        const float x = content->anchoredPosition.x;
        // The 0.95 hides an arrow slightly before the end of travel. For w = 200 and d = 600, m is
        // 190: both arrows show at x = 0, the left one goes at 190 and the right one at -190.
        const float m = 0.95f * std::abs((w - d) / 2);
        if (c <= w) {
            leftArrow->SetActive(false);
            rightArrow->SetActive(false);
        } else {
            leftArrow->SetActive(x < m);
            rightArrow->SetActive(x > -m);
        }
    }
}

void RadialScrollFx::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    mesh.Clear();
    const engine::math::Rect r = PixelAdjustedRect();
    const float cx = r.x + r.width / 2;
    const float cy = r.y + r.height / 2;
    const engine::math::Color32 tint = engine::math::Color32::From(color);
    // Runs to Slices inclusive: the last spoke lies on the first but carries u = 1 instead of 0,
    // so the final slice does not map the whole texture backwards.
    for (int i = 0; i <= Slices; ++i) {
        const float theta = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / Slices;
        const float sin = std::sin(theta);
        const float cos = std::cos(theta);
        for (int j = 0; j <= Panes; ++j) {
            const float ring = static_cast<float>(j) / Panes;
            // The horizontal radius is half the height and the vertical one half the width.
            engine::ui::UiVertex vertex;
            vertex.position = {cx + (r.height / 2) * sin * ring, cy + (r.width / 2) * cos * ring, 0};
            vertex.color = tint;
            vertex.uv0 = {static_cast<float>(i) / Slices, ring};
            mesh.AddVertex(vertex);
        }
    }
    // Vertices go spoke by spoke, Panes + 1 on each.
    constexpr std::uint32_t perSpoke = Panes + 1;
    for (int i = 1; i <= Slices; ++i) {
        for (int j = 1; j <= Panes; ++j) {
            const std::uint32_t v = static_cast<std::uint32_t>(i) * perSpoke + static_cast<std::uint32_t>(j);
            // Ring 0 is the centre point on every spoke, so at j = 1 this triangle would have no
            // area and is skipped. For i = 1, j = 2, v is 11 and the quad splits into 11, 10, 1
            // and 11, 1, 2.
            if (j >= 2) mesh.AddTriangle(v, v - 1, v - perSpoke - 1);
            mesh.AddTriangle(v, v - perSpoke - 1, v - perSpoke);
        }
    }
}

const engine::render::Texture& RadialScrollFx::DrawnTexture() const {
    return texture != nullptr ? *texture : UiGraphic::DrawnTexture();
}

}  // namespace tamrows::client
