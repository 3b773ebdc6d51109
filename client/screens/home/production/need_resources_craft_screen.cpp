/*
 * Drives a workshop's craft screen: cards choose a recipe, slots show the queue with its end
 * times, and start, drop, collect and speed-up are passed on to the target. SetData takes the
 * product list once and selects the first card; Refresh fills the cards again from that list and
 * rebuilds the slots from the target's current queue. UpdateCommonSlotsData works out `canStart`
 * and `firstEndTime`, on which the start button, StartCraftImpl and SpeedupFlow depend. Queue
 * entries and start requests are indices into `products`, so its order must stay that of the
 * target.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/need_resources_craft_screen.h"

#include <algorithm>

#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/presentation/vibration.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/duration_format.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

using configs::ItemStack;
using korv::Timestamp;
using korv::localization::LString;
using korv::localization::LStringPtr;
using production_detail::SetInteractable;

namespace {

// "x [value]" for an amount of 2 or more, else nothing.
LStringPtr AmountText(const ItemStack& product) {
    return product.amount >= 2 ? LStringPtr(GlobalKeys::XValue[static_cast<float>(product.amount)]) : LString::FromText(std::string());
}

// Recipes travel as copies, so they are matched by content and not by address. The order of the
// price matters: the same two stacks listed the other way round make a different recipe.
bool SameRecipe(const configs::MultiCraftRecipe& a, const configs::MultiCraftRecipe& b) {
    // The size test has to come before std::equal, which is given no end for the second price and
    // would read past a shorter one.
    return a.product.EqualWithAmount(b.product) && a.duration == b.duration && a.count == b.count && a.price.size() == b.price.size() &&
           std::equal(a.price.begin(), a.price.end(), b.price.begin(), [](const ItemStack& x, const ItemStack& y) { return x.EqualWithAmount(y); });
}

}  // namespace

// NeedResourcesCraftRecipeView -------------------------------------------------------------------

void NeedResourcesCraftRecipeView::SetData(configs::MultiCraftRecipe value, int position) {
    data = std::move(value);
    index = position;
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(data.product));
    // This number is as fresh as the last filling, which is one reason Refresh fills the cards
    // again.
    if (LText* label = inventory.Get()) label->SetText(LString::FromText(std::to_string(UserGlobal::InventoryCount(data.product, false))));
    if (LText* label = count.Get()) label->SetText(AmountText(data.product));
}

// The highlight object itself holds the state, so a card without one never reports itself
// selected.
bool NeedResourcesCraftRecipeView::selected() const {
    const engine::core::SceneObject* group = selectedGroup.Get();
    return group != nullptr && group->ActiveSelf();
}

void NeedResourcesCraftRecipeView::SetSelected(bool value) { ShowPart(selectedGroup, value); }

void NeedResourcesCraftRecipeView::OnPointerClick(engine::ui::PointerData&) {
    // Goes through the screen so that the previous card is deselected and the recipe details
    // follow.
    if (NeedResourcesCraftScreen* screen = owner()) screen->SetSelected(this);
}

// NeedResourceSlotView ---------------------------------------------------------------------------

void NeedResourceSlotView::SetData(NeedResourceSlotData value) {
    const auto& [stack, end] = value;
    const bool filled = stack != ItemStack::None;
    if (engine::ui::SpriteImage* image = icon.Get()) {
        image->Owner().SetActive(filled);
        if (filled) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack));
    }
    // Null and past end times both count as not running. The test is strict: a craft ending at
    // 12:00 shows its time left at 11:59 and is ready at 12:00.
    const bool running = end != Timestamp::Null && end > Timestamp::Now();
    if (LText* label = timeLeft.Get()) {
        label->Owner().SetActive(running);
        if (running) label->SetText(std::make_shared<LTimeLeft>(end));
    }
    if (running) {
        // Passing the end time is what turns a running slot into a ready one, so the screen's
        // timer is given that moment to refresh.
        if (NeedResourcesCraftScreen* screen = owner()) screen->refreshTimer().Schedule(end);
    }
    // An empty slot is neither running nor ready, hence the test for a product.
    ShowPart(ready, filled && !running);
}

void NeedResourceSlotView::OnPointerClick(engine::ui::PointerData&) {
    const engine::core::SceneObject* mark = ready.Get();
    // The visible mark is the gate: clicks on an empty or running slot do nothing.
    if (mark == nullptr || !mark->ActiveSelf()) return;
    if (NeedResourcesCraftScreen* screen = owner()) screen->AutoCollect();
}

// NeedResourcesCraftScreen -----------------------------------------------------------------------

void NeedResourcesCraftScreen::OnCreated() {
    EntityScreen<ICraftScreenTarget>::OnCreated();
    slotList.InitOnCreate();
    ingredientList.InitOnCreate();
    recipeList.InitOnCreate();
    RefreshOnChange<modules::Expedition>();
    const engine::core::ObjectRef<NeedResourcesCraftScreen> self(this);
    startClick_.Listen(startButton, [self] {
        if (NeedResourcesCraftScreen* screen = self.Get()) screen->StartCraft();
    });
    if (CashButton* button = speedupButton.Get()) {
        speedupClick_ = button->onClick.AddListener([self] {
            if (NeedResourcesCraftScreen* screen = self.Get()) screen->SpeedupClick();
        });
    }
    if (DropTarget* drop = dropTarget.Get()) {
        dropped_ = drop->dropHandler.Subscribe([self](engine::ui::PointerData& data) {
            if (NeedResourcesCraftScreen* screen = self.Get()) screen->DropRecipe(data);
        });
    }
}

GUIPromise<NeedResourcesCraftScreen> NeedResourcesCraftScreen::Show(ICraftScreenTarget& target) {
    return EntityScreen<ICraftScreenTarget>::Show<NeedResourcesCraftScreen>(target);
}

void NeedResourcesCraftScreen::SetData(ICraftScreenTarget& target) {
    EntityScreen<ICraftScreenTarget>::SetData(target);
    // Kept for the life of this target's display, because queue entries and card positions are
    // looked up in this copy.
    products = target.GetProducts();
    recipeList.SetData(products);
    recipeList.ScrollToFirst();
    const std::vector<NeedResourcesCraftRecipeView*> cards = recipeList.Elements();
    // With no recipes this passes null, which clears the selection and leaves the start button
    // off.
    SetSelected(cards.empty() ? nullptr : cards.front());
}

void NeedResourcesCraftScreen::SetSelected(NeedResourcesCraftRecipeView* card) {
    selectedRecipeView.SetSelected(card);
    if (card != nullptr) {
        // A copy, so filling the card again later does not change the recipe chosen here.
        selectedRecipe = card->data;
    } else {
        selectedRecipe.reset();
    }
    UpdateCurrentRecipeData();
}

void NeedResourcesCraftScreen::SetSelectedRecipe(const ItemStack& product) {
    for (NeedResourcesCraftRecipeView* card : recipeList.Elements()) {
        // When two recipes make the same product, the first card wins.
        if (card->data.product == product) {
            SetSelected(card);
            return;
        }
    }
}

std::int32_t NeedResourcesCraftScreen::SelectedIndex() const {
    const NeedResourcesCraftRecipeView* card = selectedRecipeView.selected();
    // Callers test for a negative index before they ask CanProduce, so -1 does not reach the
    // target.
    return card != nullptr ? card->index : -1;
}

void NeedResourcesCraftScreen::UpdateCurrentRecipeData() {
    ICraftScreenTarget* target = entity();
    if (target == nullptr) return;
    if (LText* label = header.Get()) label->SetText(target->entityName());
    const std::int32_t selected = SelectedIndex();
    if (selectedRecipe) {
        const configs::MultiCraftRecipe& recipe = *selectedRecipe;
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(recipe.product));
        if (LText* label = itemName.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(recipe.product)));
        if (LText* label = time.Get()) label->SetText(LString::FromText(korv::localization::DurationFormat::Short().ToString(recipe.duration)));
        ingredientList.SetData(recipe.price);
        if (LText* label = produceCount.Get()) label->SetText(AmountText(recipe.product));
    }
    // Uses `canStart` from the last slot update, which is right when only the selection changed.
    // During Refresh the slots are updated afterwards and set the button again.
    SetInteractable(startButton, canStart && selected >= 0 && target->CanProduce(selected));
}

void NeedResourcesCraftScreen::Refresh() {
    EntityScreen<ICraftScreenTarget>::Refresh();
    ICraftScreenTarget* target = entity();
    if (target == nullptr) return;
    // A missing node behaviour is treated like a completed one. The check comes first, so nothing
    // is drawn for a workshop that is done.
    if (ExpeditionBehaviour* node = target->expedition(); node == nullptr || node->IsCompleted()) {
        Close();
        return;
    }
    recipeList.SetData(products);
    // Pooled cards keep their look from an earlier filling: only the selected one shows selected.
    const NeedResourcesCraftRecipeView* current = selectedRecipeView.selected();
    for (NeedResourcesCraftRecipeView* card : recipeList.Elements()) card->SetSelected(card == current);
    UpdateCurrentRecipeData();
    // Runs last because it recomputes `canStart` and gives the start button its final state.
    UpdateCommonSlotsData();
}

void NeedResourcesCraftScreen::UpdateCommonSlotsData() {
    ICraftScreenTarget* target = entity();
    if (target == nullptr) return;
    canStart = false;
    const std::int32_t slots = target->craftSlotCount();
    const std::vector<std::int32_t> queue = target->GetQueue();
    // Crafts run one after another, so `t` carries each end into the next. A start at 10:00 with
    // recipes of 5 and 10 minutes gives ends at 10:05 and 10:15.
    Timestamp t = target->GetStartTime();
    firstEndTime = Timestamp::Null;
    std::vector<NeedResourceSlotData> shown;
    // The longer of the two counts, so a queue larger than the slot count is still shown whole.
    // With 3 slots and 1 queued craft there are three entries, two of them empty; a negative slot
    // count is taken as 0.
    const std::size_t total = std::max<std::size_t>(queue.size(), static_cast<std::size_t>(std::max(slots, 0)));
    for (std::size_t i = 0; i < total; ++i) {
        if (i < queue.size() && !products.empty()) {
            // An index outside the list falls to the nearest recipe: 7 with four products becomes
            // 3. The branch needs a non-empty list, since the upper bound would otherwise be -1,
            // below the lower one.
            const std::size_t index = static_cast<std::size_t>(std::clamp<std::int32_t>(queue[i], 0, static_cast<std::int32_t>(products.size()) - 1));
            const configs::MultiCraftRecipe& recipe = products[index];
            t = t + recipe.duration;
            // The speed-up concerns the craft at the head of the queue, so only its end is kept.
            if (i == 0) firstEndTime = t;
            shown.emplace_back(recipe.product, t);
        } else {
            // One free slot is enough to allow a start; with 2 slots and 2 queued crafts this line
            // is not reached.
            canStart = true;
            t = Timestamp::Null;
            shown.emplace_back(ItemStack::None, Timestamp::Null);
        }
    }
    slotList.SetData(shown);
    const bool running = firstEndTime != Timestamp::Null && firstEndTime > Timestamp::Now();
    if (CashButton* button = speedupButton.Get()) {
        button->Owner().SetActive(running);
        if (running) {
            if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
                button->SetCash(global->SpeedupCash(configs::SpeedupType::ExpeditionCraft, firstEndTime));
            }
        }
    }
    const std::int32_t selected = SelectedIndex();
    // Repeated from UpdateCurrentRecipeData because `canStart` may have changed just above.
    SetInteractable(startButton, canStart && selected >= 0 && target->CanProduce(selected));
}

void NeedResourcesCraftScreen::AutoCollect() {
    // A cost of 0 collects what has finished and pays for nothing. The slot that was clicked is
    // not passed on.
    if (ICraftScreenTarget* target = entity()) RunLogged(target->Collect(&Owner(), 0));
}

void NeedResourcesCraftScreen::StartCraft() {
    if (selectedRecipe) RunLogged(StartCraftImpl(*selectedRecipe));
}

void NeedResourcesCraftScreen::DropRecipe(engine::ui::PointerData& data) {
    NeedResourcesCraftRecipeView* card = nullptr;
    // A dragged card decides the recipe without changing the selection; a drop of anything else
    // falls back to the selected one.
    if (SceneUtils::IsDragging(data, card)) {
        RunLogged(StartCraftImpl(card->data));
    } else if (selectedRecipe) {
        RunLogged(StartCraftImpl(*selectedRecipe));
    }
}

// The recipe is taken by value so that it lives in the coroutine: its price is passed by address
// to a call that is awaited, while the screen's own copy may change.
korv::Task<void> NeedResourcesCraftScreen::StartCraftImpl(configs::MultiCraftRecipe recipe) {
    ICraftScreenTarget* target = entity();
    if (target == nullptr) co_return;
    const auto found = std::find_if(products.begin(), products.end(), [&](const auto& p) { return SameRecipe(p, recipe); });
    // Tested again because a drop gets here without the start button, whose disabled state would
    // have stopped it.
    if (found == products.end() || !canStart) co_return;
    const auto index = static_cast<std::int32_t>(found - products.begin());
    if (!target->CanProduce(index)) co_return;
    const engine::core::ObjectRef<NeedResourcesCraftScreen> self(this);
    ExpeditionBehaviour* node = target->expedition();
    const ISourceTag* source = node != nullptr ? node->node().get() : nullptr;
    // Asks only whether the price can be met; the target takes the payment when production starts.
    // A refusal refreshes the screen and sends nothing.
    const bool enough = co_await UserGlobal::EnsureEnough(&recipe.price, source, true);
    if (!enough) {
        if (NeedResourcesCraftScreen* screen = self.Get()) screen->Refresh();
        co_return;
    }
    // Played once the resources are confirmed, without waiting for the target to finish the start.
    production_detail::PlayUiSound(&GlobalSounds::craftStart);
    Vibration::VibratePop();
    NeedResourcesCraftScreen* screen = self.Get();
    // Both the screen and its target may have gone during the wait, so the earlier `target`
    // pointer is not used past this point.
    ICraftScreenTarget* still = screen != nullptr ? screen->entity() : nullptr;
    if (still == nullptr) co_return;
    co_await still->StartProduction(index, &screen->Owner());
    if (NeedResourcesCraftScreen* alive = self.Get()) alive->Refresh();
}

void NeedResourcesCraftScreen::SpeedupClick() { RunLogged(SpeedupFlow()); }

korv::Task<void> NeedResourcesCraftScreen::SpeedupFlow() {
    if (!selectedRecipe) co_return;
    ICraftScreenTarget* target = entity();
    if (target == nullptr) co_return;
    // Held until the coroutine ends, so it covers the collect request and is released on each
    // early return too.
    production_detail::ScreenLockHold lock;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    Timestamp next;
    // The price is computed at the click, not read from the button. It follows the head of the
    // queue, not the selected recipe.
    const std::int32_t price = global != nullptr ? global->SpeedupCash(configs::SpeedupType::ExpeditionCraft, firstEndTime, next) : 0;
    if (!UserGlobal::Enough(ItemStack::Cash(price), false)) co_return;
    const engine::core::ObjectRef<NeedResourcesCraftScreen> self(this);
    // The same call as AutoCollect, but with a price that finishes the running craft early.
    co_await target->Collect(&Owner(), price);
    if (NeedResourcesCraftScreen* screen = self.Get()) screen->Refresh();
}

void RegisterNeedResourcesCraftScreenTypes(engine::content::ContentTypes& types) {
    types.Component<NeedResourcesCraftScreen>("NeedResourcesCraftScreen");
    types.Component<NeedResourcesCraftRecipeView>("NeedResourcesCraftRecipeView");
    types.Component<NeedResourceSlotView>("NeedResourceSlotView");
    // AutoCollect and DropRecipe are not registered: slot clicks and the drop subscription call
    // them directly.
    types.Invokable<NeedResourcesCraftScreen>("StartCraft", &NeedResourcesCraftScreen::StartCraft);
    types.Invokable<NeedResourcesCraftScreen>("SpeedupClick", &NeedResourcesCraftScreen::SpeedupClick);
}

}  // namespace tamrows::client
