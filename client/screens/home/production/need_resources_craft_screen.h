#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class ExpeditionBehaviour;
class NeedResourcesCraftScreen;

// A small workshop of an expedition as its craft screen sees it: its node behaviour, its slots,
// recipes and queue, and the actions that send the node's requests. The expedition map objects
// that craft implement it (as entity behaviours). Main thread.
class ICraftScreenTarget {
public:
    virtual ~ICraftScreenTarget() = default;
    // The node behaviour; the screen closes once it is completed.
    virtual ExpeditionBehaviour* expedition() const = 0;
    virtual std::int32_t craftSlotCount() const = 0;
    virtual korv::localization::LStringPtr entityName() const = 0;
    virtual std::vector<configs::MultiCraftRecipe> GetProducts() const = 0;
    // The queued recipes as indices into the products, the first one crafting.
    virtual std::vector<std::int32_t> GetQueue() const = 0;
    // When the first queued craft started; Null for none.
    virtual korv::Timestamp GetStartTime() const = 0;
    // Collects the finished crafts, paying `cashCost` to finish the running one early (0: none);
    // rewards fly from `target`.
    virtual korv::Task<void> Collect(engine::core::SceneObject* target, std::int32_t cashCost) = 0;
    // Starts the recipe at the index (the target pays its price).
    virtual korv::Task<void> StartProduction(std::int32_t productIndex, engine::core::SceneObject* target) = 0;
    virtual bool CanProduce(std::int32_t productIndex) const = 0;
};

// A recipe card: the product's icon, the player's stock of it and the amount made; a click
// selects it. Main thread.
class NeedResourcesCraftRecipeView : public BoundView<NeedResourcesCraftScreen>,
                                     public engine::ui::PointerClickReceiver,
                                     public ISelectable,
                                     public IDataView<configs::MultiCraftRecipe> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> inventory;
    engine::core::ObjectRef<LText> count;
    engine::core::ObjectRef<engine::core::SceneObject> selectedGroup;
    configs::MultiCraftRecipe data;
    std::int32_t index = 0;

    void SetData(configs::MultiCraftRecipe value) override { SetData(std::move(value), 0); }
    void SetData(configs::MultiCraftRecipe value, int position) override;
    bool selected() const override;
    void SetSelected(bool value) override;
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(NeedResourcesCraftRecipeView, (), (icon, inventory, count, selectedGroup), (), ())
};

// A craft slot's data: the product stack (None: empty) and when it is done (Null: not queued).
using NeedResourceSlotData = std::pair<configs::ItemStack, korv::Timestamp>;

// A craft slot: the product's icon, the live time left while it crafts, the ready mark (a click
// on it collects) once it has ended. Main thread.
class NeedResourceSlotView : public BoundView<NeedResourcesCraftScreen>,
                             public engine::ui::PointerClickReceiver,
                             public IDataView<NeedResourceSlotData> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> timeLeft;
    engine::core::ObjectRef<engine::core::SceneObject> ready;

    void SetData(NeedResourceSlotData value) override;
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(NeedResourceSlotView, (), (icon, timeLeft, ready), (), ())
};

// The craft screen of an expedition workshop: the recipe cards, the selected recipe's product,
// time and price, the slots with their timers, the start button while a slot is free and the
// target allows the recipe, and the cash speed-up of the running craft. It never sends requests
// itself: the target does. Refreshes on every change of the Expedition module and at the end of
// each running slot; closes once the target's node behaviour is completed. Main thread.
class NeedResourcesCraftScreen : public EntityScreen<ICraftScreenTarget> {
public:
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> itemName;
    engine::core::ObjectRef<LText> time;
    engine::core::ObjectRef<CashButton> speedupButton;
    engine::core::ObjectRef<engine::core::SceneObject> startButton;
    engine::core::ObjectRef<LText> produceCount;
    SimpleList<NeedResourceSlotView> slotList;
    SimpleList<ItemStackView> ingredientList;
    SimpleList<NeedResourcesCraftRecipeView> recipeList;
    // The drop area a recipe card is dragged onto (DropRecipe).
    engine::core::ObjectRef<DropTarget> dropTarget;
    std::vector<configs::MultiCraftRecipe> products;
    korv::Timestamp firstEndTime = korv::Timestamp::Null;
    std::optional<configs::MultiCraftRecipe> selectedRecipe;
    SimpleSelectionGroup<NeedResourcesCraftRecipeView> selectedRecipeView;
    bool canStart = false;

    engine::math::Vector2 screenPos() const override { return {-0.4f, -0.1f}; }
    bool fadeTopScreen() const override { return true; }

    static GUIPromise<NeedResourcesCraftScreen> Show(ICraftScreenTarget& target);
    void SetData(ICraftScreenTarget& target) override;
    void Refresh() override;
    // Selects the card whose product is the stack's kind; nothing when none is.
    void SetSelectedRecipe(const configs::ItemStack& product);
    void SetSelected(NeedResourcesCraftRecipeView* card);
    void StartCraft();
    void DropRecipe(engine::ui::PointerData& data);
    void SpeedupClick();
    void AutoCollect();
    korv::Task<void> StartCraftImpl(configs::MultiCraftRecipe recipe);
    korv::Task<void> SpeedupFlow();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NeedResourcesCraftScreen, (EntityScreen<ICraftScreenTarget>),
                         (header, icon, itemName, time, speedupButton, startButton, produceCount, slotList, ingredientList,
                          recipeList, dropTarget),
                         (), ())

private:
    void UpdateCurrentRecipeData();
    void UpdateCommonSlotsData();
    std::int32_t SelectedIndex() const;

    ButtonClickListener startClick_;
    engine::core::Subscription speedupClick_;
    korv::Subscription dropped_;
};

// Registers the craft screen's component types and invokables.
void RegisterNeedResourcesCraftScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
