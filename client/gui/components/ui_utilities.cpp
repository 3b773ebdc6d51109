/*
 * Turns a point on an item into normalized positions of a scroll view and tests whether an item's
 * centre is in view. ScrollNearestTo finds the enclosing view and hands over to ScrollTo, which
 * measures the point within the content and passes it to ScrollToRaw for the per-axis arithmetic.
 * Scrolling and the visibility test share one choice of viewport rectangle. The empty sprite
 * stands apart and is built once.
 */
#include "client/gui/components/ui_utilities.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/ui/layout_group.h"

namespace tamrows::client {

namespace {

// Falls back to the view's own rectangle when no viewport is set; the result can still be null, so
// callers check it.
engine::ui::UiRect* ViewportOf(engine::ui::ScrollView& view) {
    if (auto* viewport = view.viewport.Get()) return viewport;
    return view.Get<engine::ui::UiRect>();
}

}  // namespace

const engine::render::Sprite& UIUtilities::EmptySprite() {
    static const auto texture = [] {
        auto made = std::make_shared<engine::render::Texture>("Empty Sprite", 1, 1, engine::render::TextureFormat::RGBA32);
        auto data = made->RawData();
        std::fill(data.begin(), data.end(), std::uint8_t{0});
        made->Apply();
        return made;
    }();
    // The sprite holds only a raw pointer, so the static `texture` above must own the pixels for
    // as long as the sprite is used.
    static const engine::render::Sprite sprite = [] {
        engine::render::Sprite made;
        made.texture = texture.get();
        made.texelRect = {0, 0, 1, 1};
        made.pivot = {0, 0};
        return made;
    }();
    return sprite;
}

void UIUtilities::ScrollTo(engine::ui::ScrollView* scrollView, engine::ui::UiRect* item, float position) {
    if (scrollView == nullptr || item == nullptr) return;
    engine::ui::UiRect* content = scrollView->content.Get();
    if (content == nullptr) return;
    try {
        engine::ui::Layout::ForceRebuild(*content);
    } catch (const std::exception&) {
        // A failed rebuild leaves the sizes as they were; the scroll still goes on.
    }
    // Read after the rebuild, which may have moved or resized the item. The point goes through
    // world space because the item may sit several levels below the content.
    const engine::math::Rect itemRect = item->rect();
    const engine::math::Vector3 local{itemRect.x + itemRect.width * position, itemRect.y + itemRect.height * position, 0};
    const engine::math::Vector3 world = item->Owner().ToWorldPoint(local);
    const engine::math::Vector3 inContent = content->Owner().ToLocalPoint(world);
    const engine::math::Rect contentRect = content->rect();
    ScrollToRaw(*scrollView, {inContent.x - contentRect.x, inContent.y - contentRect.y}, {position, position});
}

void UIUtilities::ScrollToRaw(engine::ui::ScrollView& scrollView, engine::math::Vector2 position,
                              engine::math::Vector2 localNormalized) {
    engine::ui::UiRect* content = scrollView.content.Get();
    engine::ui::UiRect* viewport = ViewportOf(scrollView);
    if (content == nullptr || viewport == nullptr) return;
    const engine::math::Rect c = content->rect();
    const engine::math::Rect v = viewport->rect();
    // The strict comparison keeps the divisor above zero and leaves an axis whose content fits
    // untouched.
    if (scrollView.horizontal && c.width > v.width) {
        // With content 1000 wide, a viewport of 200 and localNormalized.x 0.5, position.x 600
        // gives (600 − 100) / 800 = 0.625; position.x 50 gives −0.0625, clamped to 0.
        const float x = (position.x - localNormalized.x * v.width) / (c.width - v.width);
        scrollView.SetNormalizedPosition(engine::ui::Axis::Horizontal, std::clamp(x, 0.0f, 1.0f));
    }
    if (scrollView.vertical && c.height > v.height) {
        const float y = (position.y - localNormalized.y * v.height) / (c.height - v.height);
        scrollView.SetNormalizedPosition(engine::ui::Axis::Vertical, std::clamp(y, 0.0f, 1.0f));
    }
}

bool UIUtilities::IsVisible(engine::ui::ScrollView& scrollView, engine::ui::UiRect& item) {
    engine::ui::UiRect* viewport = ViewportOf(scrollView);
    // Without a rectangle to test against, the item counts as visible.
    if (viewport == nullptr) return true;
    const engine::math::Rect r = item.rect();
    const engine::math::Vector3 centre = item.Owner().ToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    const engine::math::Vector3 local = viewport->Owner().ToLocalPoint(centre);
    const engine::math::Rect v = viewport->rect();
    if (scrollView.horizontal && (local.x < v.x || local.x > v.x + v.width)) return false;
    if (scrollView.vertical && (local.y < v.y || local.y > v.y + v.height)) return false;
    return true;
}

namespace detail {

// The search includes `from` itself and ends at the first scroll view, so outer views of a nested
// layout stay where they are.
void ScrollNearestTo(engine::core::SceneObject& from, engine::ui::UiRect* item) {
    for (engine::core::SceneObject* at = &from; at != nullptr; at = at->Parent()) {
        if (auto* view = at->Get<engine::ui::ScrollView>()) {
            UIUtilities::ScrollTo(view, item, 0.5f);
            return;
        }
    }
}

}  // namespace detail

}  // namespace tamrows::client
