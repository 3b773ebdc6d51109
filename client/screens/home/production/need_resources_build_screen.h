#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/ui_blueprint_view.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_mesh.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class NeedResourcesBuildScreen;

// One resource row of the build screen: delivered (the check, the delivered background, the icon
// only) or not, and then its deliver button when the player holds the amount, else its buy button
// priced for the missing amount with the not-enough outline. Main thread.
class NeedResourcesBuildResource : public BoundView<NeedResourcesBuildScreen>, public IDataView<configs::ItemStack> {
public:
    engine::core::ObjectRef<ItemStackViewHelp> target;
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<engine::core::SceneObject> check;
    engine::core::ObjectRef<engine::core::SceneObject> allocate;
    engine::core::ObjectRef<CashButton> purchase;
    std::int32_t index = 0;
    configs::ItemStack missing = configs::ItemStack::None;
    engine::core::ObjectRef<engine::ui::SpriteImage> bg;
    engine::math::Color colorNormal{1, 1, 1, 1};
    engine::math::Color colorAllocated{1, 1, 1, 1};
    engine::core::ObjectRef<engine::ui::OutlineEffect> outline;
    engine::math::Color outlineNotEnoughColor{1, 0, 0, 1};
    engine::math::Color outlineEnoughColor{0, 0, 0, 0};

    void SetData(configs::ItemStack stack) override { SetData(std::move(stack), 0); }
    void SetData(configs::ItemStack stack, int position) override;
    // The deliver button: the owner's AllocateOneClick for this row.
    void Allocate();
    // The buy button: buys the missing amount (one purchase at a time), then delivers the row.
    void PurchaseClick();
    korv::Task<void> PurchaseFlow();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NeedResourcesBuildResource, (),
                         (target, caption, check, allocate, purchase, bg, colorNormal, colorAllocated, outline,
                          outlineNotEnoughColor, outlineEnoughColor),
                         (), ())

private:
    ButtonClickListener allocateClick_;
    engine::core::Subscription purchaseClick_;
};

// The build screen of a need-resources node step: the object's copy and name, the step and its
// production time, one row per needed stack (each delivered on its own or bought when missing),
// the buy-all button for everything still missing, the build button once nothing is missing, and
// the rewards of the node's last step. Closes with true on build and with false as soon as the
// node completes or moves to another step. Each purchase or delivery runs under a screen lock, one
// at a time. Main thread.
class NeedResourcesBuildScreen : public UIScreen<bool>, public IDataView<std::shared_ptr<NeedResourcesData>> {
public:
    std::shared_ptr<NeedResourcesData> data;
    SimpleList<NeedResourcesBuildResource> resourceList;
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> stepText;
    engine::core::ObjectRef<UIBlueprintView> blueprintView;
    engine::core::ObjectRef<engine::core::SceneObject> durationWidget;
    engine::core::ObjectRef<LText> durationText;
    engine::core::ObjectRef<LText> buildText;
    engine::core::ObjectRef<CashButton> buyAllButton;
    engine::core::ObjectRef<engine::core::SceneObject> buildButton;
    std::int32_t allocatedBitmask = 0;
    std::int32_t step = 0;
    engine::core::ObjectRef<engine::core::SceneObject> finalRewardGroup;
    ItemStackList finalRewards;
    std::vector<configs::ItemStack> missingItems;
    // A purchase is on its way (the buy-all or a row's buy).
    bool buying = false;

    static GUIPromise<NeedResourcesBuildScreen> Show(std::shared_ptr<NeedResourcesData> data);

    bool IsAllocated(std::int32_t index) const { return index >= 0 && index < 31 && (allocatedBitmask & (1 << index)) != 0; }
    void SetData(std::shared_ptr<NeedResourcesData> value) override;
    void Refresh() override;
    // Delivers resource `index` through the node under a screen lock, then refreshes.
    void AllocateOneClick(std::int32_t index);
    korv::Task<void> AllocateFlow(std::int32_t index);
    // Buys everything missing under a screen lock (one purchase at a time), then builds.
    void BuyAllClick();
    korv::Task<void> BuyAllFlow();
    // Marks the data purchased and closes with true.
    void BuildClick();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NeedResourcesBuildScreen, (),
                         (resourceList, header, stepText, blueprintView, durationWidget, durationText, buildText, buyAllButton,
                          buildButton, finalRewardGroup, finalRewards),
                         (), ())

private:
    ButtonClickListener buildClick_;
    engine::core::Subscription buyAllClick_;
};

// Registers the build screen's component types and invokables.
void RegisterNeedResourcesBuildScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
