/*
 * Shows the resources a node step needs and lets the player deliver them one at a time, buy what
 * is short, or confirm the build. SetData fills the parts that stay fixed and records the step;
 * Refresh rereads the delivered mask and the stock, then refills the rows. Rows read that mask
 * back from the screen, so it has to be set before the list is filled. Row actions go through the
 * screen, and both ways of buying share its `buying` flag. The coroutines keep object references
 * and look their object up again after a wait.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/need_resources_build_screen.h"

#include <exception>
#include <memory>
#include <utility>

#include "client/kernel/user_global.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/widgets/one_purchase.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/localization/duration_format.h"

namespace tamrows::client {

using configs::ItemStack;
using korv::localization::LString;
using production_detail::ScreenLockHold;

namespace {

void ShowObject(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool shown) { ShowPart(object, shown); }

}  // namespace

// NeedResourcesBuildResource ---------------------------------------------------------------------

void NeedResourcesBuildResource::OnCreated() {
    BoundView<NeedResourcesBuildScreen>::OnCreated();
    const engine::core::ObjectRef<NeedResourcesBuildResource> self(this);
    allocateClick_.Listen(allocate, [self] {
        if (NeedResourcesBuildResource* row = self.Get()) row->Allocate();
    });
    if (CashButton* button = purchase.Get()) {
        purchaseClick_ = button->onClick.AddListener([self] {
            if (NeedResourcesBuildResource* row = self.Get()) row->PurchaseClick();
        });
    }
}

void NeedResourcesBuildResource::SetData(ItemStack stack, int position) {
    // Rows are filled again on each refresh, so the last shortage is cleared first. A row that is
    // delivered or covered keeps None, which PurchaseFlow takes as nothing to buy.
    missing = ItemStack::None;
    index = position;
    if (LText* label = caption.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack)));
    NeedResourcesBuildScreen* screen = owner();
    const bool delivered = screen != nullptr && screen->IsAllocated(index);
    // The 0 for a delivered row never counts as a shortage, because both tests below also require
    // that it is not delivered.
    const std::int32_t count = delivered ? 0 : UserGlobal::InventoryCount(stack, false);
    if (engine::ui::SpriteImage* image = bg.Get()) image->color = delivered ? colorAllocated : colorNormal;
    if (ItemStackViewHelp* view = target.Get()) {
        view->mode = delivered ? ItemStackView::ViewMode::Icon : ItemStackView::ViewMode::Required;
        view->SetData(stack);
    }
    ShowObject(check, delivered);
    ShowObject(allocate, !delivered && count >= stack.amount);
    const bool short_ = !delivered && count < stack.amount;
    ShowPart(purchase, short_);
    if (short_) {
        // Only the gap is bought: with 10 needed and 4 held, `missing` is 6 and the button shows
        // the price of 6.
        missing = stack.WithAmount(stack.amount - count);
        if (CashButton* button = purchase.Get()) button->SetCash(SharedUtils::GetCashCost(missing));
    }
    if (engine::ui::OutlineEffect* effect = outline.Get()) effect->outlineColor = short_ ? outlineNotEnoughColor : outlineEnoughColor;
}

void NeedResourcesBuildResource::Allocate() {
    if (NeedResourcesBuildScreen* screen = owner()) screen->AllocateOneClick(index);
}

void NeedResourcesBuildResource::PurchaseClick() { RunLogged(PurchaseFlow()); }

korv::Task<void> NeedResourcesBuildResource::PurchaseFlow() {
    NeedResourcesBuildScreen* screen = owner();
    if (screen == nullptr || missing == ItemStack::None) co_return;
    const engine::core::ObjectRef<NeedResourcesBuildResource> self(this);
    // One purchase at a time over the whole screen: a second tap while the answer is on its way
    // sends nothing.
    std::vector<ItemStack> stacks(1, missing);
    // The flag belongs to the screen, so this purchase also excludes buy-all and the other rows.
    // The stack was copied beforehand, since a refresh during the wait can reset `missing`.
    const bool bought = co_await BuyOnce(*screen, &NeedResourcesBuildScreen::buying, std::move(stacks));
    if (!bought) co_return;
    if (NeedResourcesBuildResource* row = self.Get()) row->Allocate();
}

// NeedResourcesBuildScreen -----------------------------------------------------------------------

void NeedResourcesBuildScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    resourceList.InitOnCreate();
    finalRewards.InitOnCreate();
    // Stock decides which rows are short and what buy-all costs, so a change to it has to run
    // Refresh again.
    RefreshOnChange<Inventory>();
    const engine::core::ObjectRef<NeedResourcesBuildScreen> self(this);
    buildClick_.Listen(buildButton, [self] {
        if (NeedResourcesBuildScreen* screen = self.Get()) screen->BuildClick();
    });
    if (CashButton* button = buyAllButton.Get()) {
        buyAllClick_ = button->onClick.AddListener([self] {
            if (NeedResourcesBuildScreen* screen = self.Get()) screen->BuyAllClick();
        });
    }
}

GUIPromise<NeedResourcesBuildScreen> NeedResourcesBuildScreen::Show(std::shared_ptr<NeedResourcesData> data) {
    return UIScreen<>::ShowRaw<NeedResourcesBuildScreen>(std::move(data));
}

void NeedResourcesBuildScreen::SetData(std::shared_ptr<NeedResourcesData> value) {
    data = std::move(value);
    if (!data) return;
    // Refresh compares the node with this step to notice that it has moved on. Without a node the
    // step is 0, and Refresh then closes the screen.
    step = data->node != nullptr ? data->node->currentStep() : 0;
    if (LText* label = header.Get()) {
        if (data->entity == nullptr) {
            label->SetText(LString::FromText(std::string()));
        } else if (auto* player = data->entity->GetHandler<PlayerEntityBehaviour>()) {
            // An entity with a player behaviour is titled by that behaviour's name, others by
            // their own.
            label->SetText(player->entityName());
        } else {
            label->SetText(data->entity->entityName());
        }
    }
    const bool timed = data->duration != korv::Duration::Zero;
    ShowPart(durationWidget, timed);
    if (LText* label = durationText.Get(); label != nullptr && timed) {
        label->SetText(LString::FromText(korv::localization::DurationFormat::Long().ToString(data->duration)));
    }
    production_detail::ShowStepText(stepText.Get(), data->stepText);
    if (UIBlueprintView* view = blueprintView.Get(); view != nullptr && data->entity != nullptr) view->Set(*data->entity);
    if (LText* label = buildText.Get()) label->SetText(LString::FromText(data->buttonText));

    std::vector<ItemStack> rewards;
    if (data->node != nullptr) {
        // A node with another kind of config leaves the rewards empty, which hides the group
        // below.
        if (const auto* config = dynamic_cast<const configs::ENodeNeedResources*>(data->node->node().get())) {
            const std::vector<configs::ENodeResourceStep>& steps = config->GetSteps();
            // The rewards come from the last step, whichever step is open: with three steps, step
            // 0 already shows those of step 2.
            if (!steps.empty()) rewards = steps.back().rewards;
        }
    }
    ShowPart(finalRewardGroup, !rewards.empty());
    if (!rewards.empty()) finalRewards.SetData(rewards);
}

void NeedResourcesBuildScreen::Refresh() {
    UIScreen<bool>::Refresh();
    if (!data) return;
    ExpeditionNeedResources* node = data->node;
    // A screen opened on step 1 closes with false once the node reports step 2, so its rows are
    // not applied to another step's resources.
    if (node == nullptr || node->IsCompleted() || node->currentStep() != step) {
        CloseWithResult(false);
        return;
    }
    // IsAllocated reads this copy, both in the loop below and in the rows. A mask of 5 (binary
    // 101) marks rows 0 and 2 as delivered.
    allocatedBitmask = node->allocatedMask();
    missingItems.clear();
    std::int32_t cash = 0;
    for (std::size_t i = 0; i < data->list.size(); ++i) {
        if (IsAllocated(static_cast<std::int32_t>(i))) continue;
        const ItemStack& stack = data->list[i];
        const std::int32_t count = UserGlobal::InventoryCount(stack, false);
        // Held in full but not yet delivered: the row offers delivery and adds nothing to the
        // buy-all price.
        if (count >= stack.amount) continue;
        const ItemStack short_ = stack.WithAmount(stack.amount - count);
        missingItems.push_back(short_);
        // Each gap is priced on its own, by the same rule as its row: gaps costing 5 and 7 put 12
        // on the buy-all button.
        cash += SharedUtils::GetCashCost(short_);
    }
    resourceList.SetData(data->list);
    if (CashButton* button = buyAllButton.Get()) {
        button->Owner().SetActive(cash > 0);
        button->SetCash(cash);
    }
    // Takes the place of buy-all once the price is zero. Rows that are held but undelivered do not
    // keep it hidden.
    ShowPart(buildButton, cash == 0);
}

void NeedResourcesBuildScreen::AllocateOneClick(std::int32_t index) { RunLogged(AllocateFlow(index)); }

korv::Task<void> NeedResourcesBuildScreen::AllocateFlow(std::int32_t index) {
    // The shared pointer keeps the data alive through the wait, even if the screen goes away or is
    // given other data.
    const std::shared_ptr<NeedResourcesData> held = data;
    if (!held || held->node == nullptr) co_return;
    const engine::core::ObjectRef<NeedResourcesBuildScreen> self(this);
    {
        // The inner block ends the lock before Refresh runs.
        ScreenLockHold lock;
        co_await held->node->Allocate(held->entity, index);
    }
    // Picks up the node's new mask, and closes the screen if this delivery finished the step.
    if (NeedResourcesBuildScreen* screen = self.Get()) screen->Refresh();
}

void NeedResourcesBuildScreen::BuyAllClick() { RunLogged(BuyAllFlow()); }

korv::Task<void> NeedResourcesBuildScreen::BuyAllFlow() {
    if (missingItems.empty()) co_return;
    const engine::core::ObjectRef<NeedResourcesBuildScreen> self(this);
    const bool bought = co_await BuyOnce(*this, &NeedResourcesBuildScreen::buying, missingItems);
    if (!bought) co_return;
    // No row is delivered here: a successful purchase ends the same way as a press of the build
    // button.
    if (NeedResourcesBuildScreen* screen = self.Get()) screen->BuildClick();
}

void NeedResourcesBuildScreen::BuildClick() {
    // The data is shared with the code that passed it in, so the mark is set before the result is
    // handed over.
    if (data) data->purchased = true;
    CloseWithResult(true);
}

void RegisterNeedResourcesBuildScreenTypes(engine::content::ContentTypes& types) {
    types.Component<NeedResourcesBuildScreen>("NeedResourcesBuildScreen");
    types.Component<NeedResourcesBuildResource>("NeedResourcesBuildResource");
    types.Invokable<NeedResourcesBuildScreen>("BuyAllClick", &NeedResourcesBuildScreen::BuyAllClick);
    types.Invokable<NeedResourcesBuildScreen>("BuildClick", &NeedResourcesBuildScreen::BuildClick);
    types.Invokable<NeedResourcesBuildResource>("Allocate", &NeedResourcesBuildResource::Allocate);
    types.Invokable<NeedResourcesBuildResource>("PurchaseClick", &NeedResourcesBuildResource::PurchaseClick);
}

}  // namespace tamrows::client
