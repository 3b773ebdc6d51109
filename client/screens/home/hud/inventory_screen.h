#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/debug_click_handler.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "engine/content/content_types.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class InventoryScreen;

// One required item of an exchange collection's row: the item's stack, on the `active` background
// while the player holds one (counted less what flying rewards still reserve), else on `inactive`.
// Main thread.
class ExchangeCollectionItemView : public ItemStackView {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    std::shared_ptr<engine::render::Sprite> active;
    std::shared_ptr<engine::render::Sprite> inactive;

    using ItemStackView::SetData;
    void SetData(configs::ItemStack stack) override;
    // The background shows `active`: one of the item is held beyond the reservations.
    bool held() const { return held_; }

    BOOST_DESCRIBE_CLASS(ExchangeCollectionItemView, (ItemStackView), (background, active, inactive), (), ())

private:
    bool held_ = false;
};

// One exchange collection on the inventory screen's second tab: its title, a row per required
// item, the reward item with the range of its amount, and the collect button while one of every
// required item is held (else `collectText`). A collect hands the items in with
// Inventory.CompleteExchangeCollection under the screen lock and flies the reward from the reward
// view; the view does not redraw itself after it (the screen does, on the Inventory change). Main
// thread.
class ExchangeCollectionView : public BoundView<InventoryScreen>, public IDataView<std::shared_ptr<configs::ExchangeData>> {
public:
    engine::core::ObjectRef<LText> collectionName;
    SimpleList<ExchangeCollectionItemView> items;
    engine::core::ObjectRef<ItemStackView> reward;
    engine::core::ObjectRef<LText> rewardCount;
    engine::core::ObjectRef<engine::ui::Button> collectButton;
    engine::core::ObjectRef<engine::core::SceneObject> collectText;
    std::shared_ptr<configs::ExchangeData> data;

    using IDataView<std::shared_ptr<configs::ExchangeData>>::SetData;
    void SetData(std::shared_ptr<configs::ExchangeData> collection) override;
    // Every item of the shown collection is held (false without one).
    bool CanCollect() const { return data != nullptr && data->CanCollect(); }
    // The collect button: hands the collection in (fire and forget; nothing when it cannot be
    // collected).
    void Collect();
    // The flow of Collect; a failed request releases the lock, flies nothing and fails the task.
    korv::Task<void> CollectFlow();
    // Lists the rows' template and listens to the collect button.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ExchangeCollectionView, (),
                         (collectionName, items, reward, rewardCount, collectButton, collectText), (), ())

private:
    ButtonClickListener collect_;
};

// One stack of the inventory grid: icon and amount; a tap chooses it on the screen's card.
class InventoryItemView : public BoundView<InventoryScreen>, public IDataView<configs::ItemStack>, public IDebugClickHandler {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> count;
    configs::ItemStack stack;

    void SetData(configs::ItemStack value) override;
    // Chooses the view's stack on the owner screen.
    void Click();
    // Developer tools' tap: for an expedition-item stack with a producing node, a debug message
    // box with the expedition system's report titled "<amount>x <name>"; handled. Else not handled.
    bool HandleDebugClick(ICheatInterface* cheats) override;
    // Listens to the Button on the view's object.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(InventoryItemView, (), (icon, count), (), ())

private:
    ButtonClickListener tap_;
};

// A tab of the inventory screen: selecting it makes it the screen's tab in front; its look
// stretches its content horizontally by `scale` and tints the caption while selected.
class InventoryTab : public Tab, public ISelectable {
public:
    std::int32_t scale = 1;
    engine::core::ObjectRef<engine::core::SceneObject> content;
    engine::core::ObjectRef<LText> text;
    engine::math::Color activeColor{1, 1, 1, 1};
    engine::math::Color inactiveColor{1, 1, 1, 1};

    void SelectClick() override;
    bool selected() const override { return Tab::selected(); }
    void SetSelected(bool value) override;

    BOOST_DESCRIBE_CLASS(InventoryTab, (Tab), (scale, content, text, activeColor, inactiveColor), (), ())
};

// A count button of the sell card: a tap raises OnChanged once; a press held past the long-tap
// time raises it at once and again every `delay` seconds until the pointer is released or the
// control is disabled. Main thread.
class ChangeCountButton : public engine::ui::SelectableControl, public engine::ui::PointerClickReceiver {
public:
    float delay = 0.1f;
    engine::content::PersistentEvent OnChanged;
    bool isPointerDown = false;

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(ChangeCountButton, (engine::ui::SelectableControl), (delay, OnChanged), (), ())

private:
    void StopRoutine();
    engine::loop::RoutineTask Repeat();
    engine::loop::RoutineHandle routine_;
    // The press became a long press: its release is not a tap.
    bool longPress_ = false;
};

// The detail card of the chosen stack: name, icon, description, the held count and, for items
// with a sell price, the amount to sell with its income and the sell button.
class SellItemCard : public BoundView<InventoryScreen> {
public:
    engine::core::ObjectRef<engine::ui::Button> sell;
    engine::core::ObjectRef<ChangeCountButton> decrease, increase;
    engine::core::ObjectRef<LText> name, description;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> sellCount, count, income;
    engine::core::ObjectRef<engine::core::SceneObject> sellArea;
    std::int32_t amount = 0;
    std::int32_t inventoryCount = 0;
    std::shared_ptr<configs::ItemData> item;

    // Fills the card for the stack with the held count and amount 1.
    void SetData(const configs::ItemStack& stack);
    // The buttons' states and the texts for the amount and the held count.
    void RefreshAmount();
    // One less or one more to sell, kept from 1 up to the count held now (see StepAmount).
    void DecreaseAmount();
    void IncreaseAmount();
    // Sells the amount under the screen lock without waiting; the awarded stacks fly from the card.
    // A failure is logged and leaves the card as it was.
    void SellClick();
    // The sell flow itself (one at a time: a second while one runs does nothing).
    korv::Task<void> Sell();
    // The amount after a step: below 1 gives 1, else above `held` gives `held` (the lower bound is
    // tested first, so with nothing held a step down from 1 gives 1 and any other step 0).
    static std::int32_t StepAmount(std::int32_t next, std::int32_t held);
    // Listens to the sell button.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SellItemCard, (),
                         (sell, decrease, increase, name, description, icon, sellCount, count, income, sellArea), (), ())

private:
    // The count of the card's item held now (0 without an item).
    std::int32_t HeldNow() const;
    configs::ItemStack stack_;
    bool selling_ = false;
    ButtonClickListener sellClick_;
};

// The inventory screen: the grid of held stacks (expedition items first) with the sell card of the
// chosen one, and the exchange collections' tab. Redraws on every Inventory change while active.
// Main thread.
class InventoryScreen : public UIScreen<>, public ISelectionGroup<InventoryTab> {
public:
    static inline korv::localization::Lkey<> Header = "Инвентарь";
    static inline korv::localization::Lkey<> ClosedCardText = "Выбери предмет чтобы узнать больше информации";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<InventoryTab> inventoryTab, collectionTab;
    SimpleList<InventoryItemView> list;
    SimpleList<ExchangeCollectionView> collections;
    engine::core::ObjectRef<SellItemCard> sellCard;
    engine::core::ObjectRef<engine::core::SceneObject> sellCardClosed;
    configs::ItemStack selectedStack;
    SimpleSelectionGroup<InventoryTab> selectedTab;
    std::vector<std::shared_ptr<configs::ExchangeData>> collectionItems;

    // Opens the screen.
    static void Show();

    void OnCreated() override;
    korv::Task<void> OnOpen() override;
    void Refresh() override;
    void FirstRefresh() override;
    InventoryTab* selected() const override { return selectedTab.selected(); }
    void SetSelected(InventoryTab* tab) override { selectedTab.SetSelected(tab); }

    // Chooses the stack: the card shows it (hidden, with the placeholder, for Nothing).
    void ShowCard(const configs::ItemStack& stack);
    // The grid's stacks: the running expeditions' item stacks, then the held stacks except items
    // hidden from the inventory.
    static std::vector<configs::ItemStack> AllInventoryItems();

    BOOST_DESCRIBE_CLASS(InventoryScreen, (),
                         (inventoryTab, collectionTab, list, collections, sellCard, sellCardClosed), (), ())
};

// Registers the inventory screen's component types and invokables under their scene names.
void RegisterInventoryScreenTypes(engine::content::ContentTypes& types);
// Declares the inventory screen's static keys to the reflection pass.
void RegisterInventoryScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
