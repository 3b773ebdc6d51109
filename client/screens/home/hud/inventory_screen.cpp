/*
 * Runs the inventory screen: a grid of held stacks with a detail card for selling, and a tab of
 * exchange collections. A tap on a grid cell goes through its owner screen to ShowCard, which
 * keeps the choice in `selectedStack` and fills the card. Selling and collecting send requests to
 * Inventory under a screen lock, and the new stacks and rows then arrive through the screen's
 * Refresh on the Inventory change. Both flows may outlive their view, so after the wait they reach
 * it only through an ObjectRef.
 */
#include "client/screens/home/hud/inventory_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/detail/log_failure.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/lvl_up_screen.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/lstring.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;
using korv::localization::LString;

void ShowIconOf(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const ItemStack& stack) {
    if (engine::ui::SpriteImage* sprite = image.Get()) GlobalContentExtensions::SetIcon(*sprite, ItemStackExtensions::GetIcon(stack));
}

void SetInteractable(const engine::core::ObjectRef<ChangeCountButton>& button, bool value) {
    if (ChangeCountButton* control = button.Get()) control->interactable = value;
}

}  // namespace

// ---- ExchangeCollectionItemView ----

void ExchangeCollectionItemView::SetData(ItemStack stack) {
    ItemStackView::SetData(stack);
    held_ = stack.type != configs::StackType::Nothing && UserGlobal::InventoryCount(stack, true) >= 1;
    if (engine::ui::SpriteImage* image = background.Get()) image->sprite = (held_ ? active : inactive).get();
}

// ---- ExchangeCollectionView ----

void ExchangeCollectionView::OnCreated() {
    items.InitOnCreate();
    engine::ui::Button* button = collectButton.Get();
    collect_.Listen(button != nullptr ? &button->Owner() : nullptr, [this] { Collect(); });
}

void ExchangeCollectionView::SetData(std::shared_ptr<configs::ExchangeData> collection) {
    data = std::move(collection);
    // Without data the labels and rows keep what they showed before, but CanCollect is false from
    // here on.
    if (data == nullptr) return;
    // The range of the reward's amount: the smallest and largest amount the draw can give.
    std::int32_t low = 0, high = 0;
    for (std::size_t i = 0; i < data->rewardsCount.size(); ++i) {
        const std::int32_t amount = data->rewardsCount[i].item;
        // The first amount seeds both ends, since a low end starting from 0 would stay there for
        // positive amounts. Amounts 5, 2, 9 give low 5, 2, 2 and high 5, 5, 9, so the label shows
        // the range 2 to 9; an empty list leaves 0 and 0.
        low = i == 0 ? amount : std::min(low, amount);
        high = i == 0 ? amount : std::max(high, amount);
    }
    if (ItemStackView* view = reward.Get(); view != nullptr && data->rewardItem != nullptr) view->SetData(*data->rewardItem);
    if (LText* label = rewardCount.Get()) {
        label->SetText(GlobalKeys::Dash(static_cast<float>(low), static_cast<float>(high)));
        label->Owner().SetActive(true);
    }
    std::vector<ItemStack> required;
    for (const std::shared_ptr<configs::ItemData>& item : data->requiredItems) {
        if (item != nullptr) required.push_back(ItemStack::Item(item.get(), 1));
    }
    // A layout without rows shows the rest.
    if (items.GetBlueprint() != nullptr) items.SetData(required);
    const bool collectable = CanCollect();
    if (engine::ui::Button* button = collectButton.Get()) button->Owner().SetActive(collectable);
    if (engine::core::SceneObject* text = collectText.Get()) text->SetActive(!collectable);
    if (LText* label = collectionName.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(data->title));
}

void ExchangeCollectionView::Collect() { RunLogged(CollectFlow()); }

korv::Task<void> ExchangeCollectionView::CollectFlow() {
    // Asked again because the holdings may have changed since SetData last set the button's
    // visibility.
    if (!CanCollect()) co_return;
    // Lives in the coroutine's frame, so the lock holds across the wait and is released on each
    // way out, an exception included.
    const ScreenLockScope lock;
    auto request = std::make_shared<Inventory::CompleteExchangeCollection>();
    request->data = data;
    // Copied before the wait: this view may be destroyed meanwhile, and reading the member
    // `reward` afterwards would touch a dead object. The copy can still be asked and gives null
    // for a reward view that is gone.
    const engine::core::ObjectRef<ItemStackView> from = reward;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (ItemStackView* view = from.Get(); view != nullptr && response != nullptr) {
        RewardIcons::SpawnRewards(*response, view->Owner(), RewardSpawnAnimation::Drop);
    }
}

// ---- InventoryItemView ----

void InventoryItemView::SetData(ItemStack value) {
    stack = std::move(value);
    ShowIconOf(icon, stack);
    if (LText* label = count.Get()) label->SetText(LString::FromInt(stack.amount));
}

void InventoryItemView::OnCreated() { tap_.Listen(&Owner(), [this] { Click(); }); }

void InventoryItemView::Click() {
    if (InventoryScreen* screen = owner()) screen->ShowCard(stack);
}

bool InventoryItemView::HandleDebugClick(ICheatInterface*) {
    if (stack.type != configs::StackType::ExpeditionItem) return false;
    const std::optional<std::string> report = HomeServices::Current().debugReportItemStack(stack);
    if (!report.has_value()) return false;
    const std::string name = ItemStackExtensions::GetName(stack).Text().value_or("");
    MessageBoxPopup::ShowDebug(*report, std::to_string(stack.amount) + "x " + name);
    return true;
}

// ---- InventoryTab ----

void InventoryTab::SelectClick() { SelectionGroupExtensions::SetSelected(*this); }

void InventoryTab::SetSelected(bool value) {
    Tab::SetSelected(value);
    // Set whatever `value` is, with y forced to 1 and z kept; of the two changes made here only
    // the colour depends on the selection.
    if (engine::core::SceneObject* body = content.Get()) body->localScale = {static_cast<float>(scale), 1, body->localScale.z};
    if (LText* label = text.Get()) {
        label->color = value ? activeColor : inactiveColor;
        label->MarkMeshDirty();
    }
}

// ---- ChangeCountButton ----

void ChangeCountButton::StopRoutine() {
    if (routine_) GuiContext::Current().routines().Stop(routine_);
    routine_ = {};
}

engine::loop::RoutineTask ChangeCountButton::Repeat() {
    // A shorter press is stopped during this wait, before anything is raised. Afterwards the loop
    // looks only at isPointerDown and not at IsInteractable, so the receiver has to keep the value
    // in bounds, as StepAmount does for the sell card.
    co_yield engine::loop::Seconds(LongTapHandler::kLongTapSeconds);
    longPress_ = true;
    isPointerDown = true;
    while (isPointerDown) {
        OnChanged.Invoke();
        co_yield engine::loop::Seconds(delay);
    }
    routine_ = {};
}

void ChangeCountButton::OnPointerDown(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left || !IsInteractable()) return;
    StopRoutine();
    // Clears what a long press leaves behind when no click followed its release, for otherwise the
    // next short tap would be swallowed.
    longPress_ = false;
    routine_ = GuiContext::Current().routines().Start(*this, Repeat());
}

void ChangeCountButton::OnPointerUp(engine::ui::PointerData&) {
    isPointerDown = false;
    // `longPress_` is left as it is, because the click that may follow this release still has to
    // read it.
    StopRoutine();
}

void ChangeCountButton::OnPointerClick(engine::ui::PointerData& data) {
    // The release of a long press is not a further tap.
    if (std::exchange(longPress_, false)) return;
    if (data.button != engine::ui::PointerButton::Left || !IsInteractable()) return;
    OnChanged.Invoke();
}

void ChangeCountButton::OnDisabled() {
    isPointerDown = false;
    StopRoutine();
}

// ---- SellItemCard ----

std::int32_t SellItemCard::StepAmount(std::int32_t next, std::int32_t held) {
    if (next < 1) return 1;
    if (next > held) return held;
    return next;
}

void SellItemCard::OnCreated() {
    engine::ui::Button* button = sell.Get();
    sellClick_.Listen(button != nullptr ? &button->Owner() : nullptr, [this] { SellClick(); });
}

std::int32_t SellItemCard::HeldNow() const {
    return item != nullptr ? korv::Module<Inventory>::Instance().Count(item->itemId) : 0;
}

void SellItemCard::SetData(const ItemStack& stack) {
    stack_ = stack;
    item = stack.item();
    ShowIconOf(icon, stack);
    if (LText* label = name.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack)));
    if (LText* label = description.Get()) {
        const korv::localization::LStringPtr text = UserGlobal::GetDescription(stack);
        label->Owner().SetActive(text != nullptr);
        if (text != nullptr) label->SetText(text);
    }
    // The full count, unlike the `true` used for the collection rows, which leaves out reserved
    // amounts.
    inventoryCount = UserGlobal::InventoryCount(stack, false);
    if (engine::core::SceneObject* area = sellArea.Get()) area->SetActive(item != nullptr && item->sellCost > 0);
    // Each refill starts again from 1, and that includes the one the screen makes on an Inventory
    // change.
    amount = 1;
    RefreshAmount();
}

void SellItemCard::RefreshAmount() {
    // With 3 held, amount 1 enables increase and sell, and amount 3 enables decrease and sell.
    // With none held the amount is still 1 after SetData, so all three are off. The limit is the
    // count read in SetData, not a fresh one.
    SetInteractable(increase, amount < inventoryCount);
    SetInteractable(decrease, amount > 1);
    if (LText* label = sellCount.Get()) label->SetText(GlobalKeys::XValue[static_cast<float>(amount)]);
    if (LText* label = income.Get(); label != nullptr && item != nullptr) label->SetText(LString::FromInt(amount * item->sellCost));
    if (engine::ui::Button* button = sell.Get()) button->interactable = amount >= 1 && inventoryCount >= amount;
    if (LText* label = count.Get()) label->SetText(GlobalKeys::InStorage[inventoryCount]);
}

void SellItemCard::DecreaseAmount() {
    amount = StepAmount(amount - 1, HeldNow());
    RefreshAmount();
}

void SellItemCard::IncreaseAmount() {
    // Limited by the count at this moment: if the amount is 5 and only 3 are left, the step to 6
    // gives 3.
    amount = StepAmount(amount + 1, HeldNow());
    RefreshAmount();
}

void SellItemCard::SellClick() { RunLogged(Sell()); }

korv::Task<void> SellItemCard::Sell() {
    // The flag stops a second tap from sending another sale while the first is waiting.
    if (selling_ || item == nullptr) co_return;
    selling_ = true;
    const engine::core::ObjectRef<SellItemCard> self(this);
    auto request = std::make_shared<Inventory::SellItems>();
    request->item = item;
    request->amount = amount;
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    std::shared_ptr<Inventory::RewardsResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await *request;
    } catch (...) {
        // Kept and thrown again below, so that the lock and `selling_` are undone on failure as
        // well; a lock left behind would keep the screen blocked.
        failure = std::current_exception();
    }
    lock->Dispose();
    // The card may have been destroyed during the wait, so from here on its members are reached
    // only through `card`.
    SellItemCard* card = self.Get();
    if (card != nullptr) card->selling_ = false;
    if (failure) std::rethrow_exception(failure);
    if (card == nullptr) co_return;
    if (response != nullptr) RewardIcons::SpawnRewards(*response, card->Owner(), RewardSpawnAnimation::Drop);
    card->RefreshAmount();
}

// ---- InventoryScreen ----

korv::localization::StaticKeyClass InventoryScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "InventoryScreen";
    // A static key added to the class needs an entry here too, or the key pass does not see it.
    type.fields = {StaticKeyField::Key("Header", Header), StaticKeyField::Key("ClosedCardText", ClosedCardText)};
    return type;
}

void InventoryScreen::Show() { (void)ShowRaw<InventoryScreen>(); }

void InventoryScreen::OnCreated() {
    RefreshOnChange<Inventory>();
    // Gives both tabs the unselected look first; FirstRefresh then selects just one of them.
    if (InventoryTab* tab = inventoryTab.Get()) tab->SetSelected(false);
    if (InventoryTab* tab = collectionTab.Get()) tab->SetSelected(false);
    UIScreen<>::OnCreated();
    list.InitOnCreate();
    collections.InitOnCreate();
}

void InventoryScreen::FirstRefresh() {
    ShowCard(ItemStack());
    const std::shared_ptr<configs::ExchangeCollectionData> exchange = configs::ExchangeCollectionData::Instance();
    SetSelected(exchange != nullptr && exchange->CanCollectAnyCollection() ? collectionTab.Get() : inventoryTab.Get());
    collectionItems.clear();
    if (exchange != nullptr) {
        collectionItems = exchange->elements;
        // Brings collectable rows to the front and keeps the order within both groups: of A, B, C,
        // D with B and D collectable it makes B, D, A, C. Null entries go to the back. It works on
        // a copy, so the shared config keeps its order, and Refresh does not sort again, so rows
        // stay in place after a collect.
        std::stable_partition(collectionItems.begin(), collectionItems.end(),
                              [](const std::shared_ptr<configs::ExchangeData>& c) { return c != nullptr && c->CanCollect(); });
    }
    UIScreen<>::FirstRefresh();
}

korv::Task<void> InventoryScreen::OnOpen() {
    // The null test matters in a layout without a collection tab, where null would equal null.
    if (selected() != nullptr && selected() == collectionTab.Get()) {
        for (ExchangeCollectionView* view : collections.Elements()) {
            if (!view->CanCollect()) continue;
            collections.ScrollTo(view->Owner().Get<engine::ui::UiRect>());
            break;
        }
    }
    return UIScreen<>::OnOpen();
}

void InventoryScreen::Refresh() {
    UIScreen<>::Refresh();
    list.SetData(AllInventoryItems());
    // Refills the card with the new count. The argument is the member itself, so ShowCard assigns
    // `selectedStack` to itself and the choice stays, even when none is held any more.
    ShowCard(selectedStack);
    collections.SetData(collectionItems);
}

void InventoryScreen::ShowCard(const ItemStack& stack) {
    selectedStack = stack;
    const bool chosen = stack.type != configs::StackType::Nothing;
    if (engine::core::SceneObject* closed = sellCardClosed.Get()) closed->SetActive(!chosen);
    SellItemCard* card = sellCard.Get();
    if (card == nullptr) return;
    card->Owner().SetActive(chosen);
    if (chosen) card->SetData(stack);
}

std::vector<ItemStack> InventoryScreen::AllInventoryItems() {
    std::vector<ItemStack> stacks = HomeServices::Current().expeditionItems();
    for (ItemStack& stack : korv::Module<Inventory>::Instance().AllItems()) {
        const std::shared_ptr<configs::ItemData> data = stack.item();
        if (data != nullptr && data->hideFromInventory) continue;
        // Moves the stack out, which relies on AllItems handing over a list of its own and not the
        // inventory's storage.
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

// ---- Registration ----

void RegisterInventoryScreenTypes(engine::content::ContentTypes& types) {
    types.Component<InventoryScreen>("InventoryScreen");
    types.Component<InventoryItemView>("InventoryItemView");
    types.Invokable<InventoryItemView>("Click", &InventoryItemView::Click);
    types.Component<InventoryTab>("InventoryTab");
    types.Component<SellItemCard>("SellItemCard");
    // The steps are offered by name, so content can bind them to the count buttons' OnChanged;
    // nothing in the card's code makes that connection.
    types.Invokable<SellItemCard>("DecreaseAmount", &SellItemCard::DecreaseAmount);
    types.Invokable<SellItemCard>("IncreaseAmount", &SellItemCard::IncreaseAmount);
    types.Invokable<SellItemCard>("SellClick", &SellItemCard::SellClick);
    types.Component<ChangeCountButton>("ChangeCountButton");
    types.Component<ExchangeCollectionView>("ExchangeCollectionView");
    types.Component<ExchangeCollectionItemView>("ExchangeCollectionItemView");
}

void RegisterInventoryScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<InventoryScreen>("InventoryScreen", "tamrows::client::InventoryScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&InventoryScreen::KeyClass));
}

}  // namespace tamrows::client
