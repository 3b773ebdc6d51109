#pragma once

#include "client/gui/components/simple_list.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// Scroll-view positioning and visibility, the shared empty sprite and the list-filling extension.
// Main thread.
class UIUtilities {
public:
    // A 1 × 1 transparent-black RGBA texture named "Empty Sprite" and a sprite over its one texel,
    // pivot at (0, 0); made on the first read.
    static const engine::render::Sprite& EmptySprite();
    // Brings the point of `item` at (position, position) of its rect to the same point of the
    // viewport, as far as the content allows; nothing without the view or the item. The content's
    // layout is rebuilt first.
    static void ScrollTo(engine::ui::ScrollView* scrollView, engine::ui::UiRect* item, float position);
    // Sets the normalized position per scrolled axis whose content is longer than the viewport:
    // clamp((position − localNormalized × viewport size) / (content size − viewport size), 0, 1).
    static void ScrollToRaw(engine::ui::ScrollView& scrollView, engine::math::Vector2 position,
                            engine::math::Vector2 localNormalized);
    // Whether the centre of `item` lies inside the viewport along each scrolled axis (edges inside).
    static bool IsVisible(engine::ui::ScrollView& scrollView, engine::ui::UiRect& item);
    // The list-filling extension: list.SetData(dataCollection).
    template <class TView, class Range>
    static void SetData(SimpleList<TView>& list, const Range& dataCollection) {
        list.SetData(dataCollection);
    }
};

}  // namespace tamrows::client
