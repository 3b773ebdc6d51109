#pragma once

#include <boost/describe.hpp>

#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// A stack view with a decor preview: `decorPreviewButton` shows for a stack awarding a decor, and
// a click (any button) on such a stack opens the decor screen for it. A press selects the view.
// Main thread.
class ItemStackViewWithDecorPreview : public ItemStackView,
                                      public engine::ui::PointerClickReceiver,
                                      public engine::ui::PointerDownReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> decorPreviewButton;

    using ItemStackView::SetData;
    void SetData(configs::ItemStack value) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(ItemStackViewWithDecorPreview, (ItemStackView), (decorPreviewButton))

}  // namespace tamrows::client
