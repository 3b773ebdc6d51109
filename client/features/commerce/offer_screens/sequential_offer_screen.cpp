/*
 * Shows an offer as a fixed row of steps, where the record's variant tells which step can be
 * bought or taken. Each refresh reads the record, plays a transition if the step has moved, and
 * then gives every view its entry and position. The views ask the screen for the current step and
 * choose their look by comparing it with their own index. Taking a step only sends the request and
 * flies the rewards; the row itself moves on through the refresh that follows a change of the
 * Offers module.
 */
#include "client/features/commerce/offer_screens/sequential_offer_screen.h"

#include <exception>
#include <utility>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/presentation/reward_icons.h"
#include "engine/content/content_types.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

}  // namespace

// ---- The step view ----

SequentialLiveOfferItemView::SequentialLiveOfferItemView(const SequentialLiveOfferItemView& other)
    : BoundView<SequentialLiveOfferScreen>(other), IDataView<configs::InfinityOfferEntry>(other), mainReward(other.mainReward),
      rewardsList(other.rewardsList), active(other.active), completed(other.completed), activeArrow(other.activeArrow),
      inactiveArrow(other.inactiveArrow), purchaseButton(other.purchaseButton), takeButton(other.takeButton) {}

void SequentialLiveOfferItemView::OnCreated() {
    BoundView<SequentialLiveOfferScreen>::OnCreated();
    BindTake();
}

// Called at creation and on every SetData, so the button may be set late. Without the has_value
// check each refresh would add another listener, and one tap would send several requests.
void SequentialLiveOfferItemView::BindTake() {
    if (engine::ui::Button* take = takeButton.Get(); take != nullptr && !takeClick_.has_value()) {
        takeClick_ = take->onClick.AddListener([this] { AwaitableExtensions::Eat(TakeReward()); });
    }
}

void SequentialLiveOfferItemView::SetData(configs::InfinityOfferEntry entry, int index) {
    BindTake();
    SequentialLiveOfferScreen* screen = owner();
    // An empty entry hides the whole view, so a row with more views than the offer has steps shows
    // no blank ones.
    Owner().SetActive(!entry.IsEmpty());
    if (screen == nullptr || entry.IsEmpty()) return;
    // Free rewards take precedence: the purchase's rewards are shown only when the entry has a
    // purchase and no free rewards.
    const std::vector<configs::ItemStack> stacks =
        !entry.freeRewards.empty() || entry.purchase == nullptr ? entry.freeRewards : entry.purchase->GetRewards();
    if (ItemStackViewExtended* view = mainReward.Get(); view != nullptr && !stacks.empty()) view->SetData(stacks.front());
    // The first stack goes to the main view and the rest to the list, so three stacks split into
    // one and two. With no stacks the offset is 0, as stepping past the end would be undefined. A
    // list without a blueprint is left alone.
    if (rewardsList.GetBlueprint() != nullptr) rewardsList.SetData(std::vector<configs::ItemStack>(stacks.begin() + (stacks.empty() ? 0 : 1), stacks.end()));

    const int current = screen->currentOfferIndex();
    // Kept for TakeReward, which ignores taps on a step that is not current.
    isActive = index == current;
    const bool paid = entry.freeRewards.empty() && entry.purchase != nullptr;
    PurchaseButtonPair* pair = purchaseButton.Get();
    engine::ui::Button* take = takeButton.Get();
    ShowPart(pair != nullptr ? &pair->Owner() : nullptr, paid);
    ShowPart(take != nullptr ? &take->Owner() : nullptr, !paid);
    // Every paid step gets its product, so later steps show theirs too, but only the current one
    // can be bought.
    if (paid && pair != nullptr) {
        pair->SetProduct(dynamic_cast<const IPurchaseData*>(entry.purchase));
        pair->set_purchasable(isActive);
    }
    // Off the current step the take button refuses input (its disabled look).
    if (!paid && take != nullptr) take->interactable = isActive;
    // With step 1 current in a row of three, step 0 shows as completed, and steps 1 and 2 both
    // show the active part. The active arrow appears on steps 0 and 1, the inactive one on step 2.
    ShowPart(active.Get(), index >= current);
    ShowPart(completed.Get(), index < current);
    ShowPart(activeArrow.Get(), index <= current);
    ShowPart(inactiveArrow.Get(), index > current);
}

korv::Task<void> SequentialLiveOfferItemView::TakeReward() {
    SequentialLiveOfferScreen* screen = owner();
    if (screen == nullptr || !isActive) co_return;
    // The view may be gone when the answer arrives, so it is looked up again before the rewards
    // fly from it. The lock lasts until the coroutine ends, on failure as well.
    const engine::core::ObjectRef<SequentialLiveOfferItemView> self(this);
    ScreenLockScope lock;
    const OfferInteraction taken = co_await InteractWithOfferLogged(screen->offer());
    if (!taken.ok) co_return;
    const std::shared_ptr<Inventory::RewardsResponse>& response = taken.response;
    if (SequentialLiveOfferItemView* view = self.Get(); view != nullptr && response != nullptr) {
        (void)RewardIcons::SpawnRewards(*response, view->Owner(), RewardSpawnAnimation::Drop);
    }
}

// ---- The screen ----

SequentialLiveOfferScreen::SequentialLiveOfferScreen(const SequentialLiveOfferScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::SequentialOffer>>(other), offers(other.offers),
      firstAnimation(other.firstAnimation), secondAnimation(other.secondAnimation) {}

GUIPromise<SequentialLiveOfferScreen> SequentialLiveOfferScreen::Show(std::shared_ptr<configs::SequentialOffer> offer) {
    return ShowOfferScreen<SequentialLiveOfferScreen, configs::SequentialOffer>(std::move(offer));
}

void SequentialLiveOfferScreen::OnCreated() {
    OfferScreen::OnCreated();
    RefreshOnChange<modules::Offers>();
}

void SequentialLiveOfferScreen::SetData(std::shared_ptr<configs::SequentialOffer> data) {
    // The raw pointer is taken before the move below empties data.
    sequentialOffer = data.get();
    OfferScreen::SetData(std::move(data));
    // Takes the record's step as already shown, so a later refresh at the same step plays no
    // transition.
    prevVariant = info != nullptr ? info->variant : 0;
}

// Reads the record anew instead of the stored info, so the views compare against the latest step.
int SequentialLiveOfferScreen::currentOfferIndex() const {
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get());
    return record != nullptr ? record->variant : 0;
}

// Starts the coroutine without waiting for it, so a second refresh can run while the first still
// plays its transition.
void SequentialLiveOfferScreen::Refresh() { AwaitableExtensions::Eat(RefreshSteps()); }

korv::Task<void> SequentialLiveOfferScreen::RefreshSteps() {
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get());
    if (record == nullptr || record->state != configs::OfferState::Active) {
        Close();
        co_return;
    }
    const engine::core::ObjectRef<SequentialLiveOfferScreen> self(this);
    if (prevVariant != record->variant) {
        // Noted before the transition plays, so that a refresh during it does not play it again.
        const int from = prevVariant;
        prevVariant = record->variant;
        // The step being left picks the animation: leaving 0 plays the first, leaving 1 the
        // second. Any other change, such as 2 to 3, redraws at once.
        UIAnimationReference* transition = from == 0 ? &firstAnimation : from == 1 ? &secondAnimation : nullptr;
        if (transition != nullptr) {
            co_await transition->Play();
            // The screen may be destroyed during the animation. The transition is one of its
            // members, so it must not be touched before this check.
            SequentialLiveOfferScreen* screen = self.Get();
            if (screen == nullptr) co_return;
            transition->Stop();
        }
    }
    // The record may have changed while the transition played, so the views are filled from a
    // fresh one.
    const std::shared_ptr<configs::OfferInfo> now = RecordOf(offer().get());
    if (now == nullptr || sequentialOffer == nullptr) co_return;
    info = now;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // A view's place in the row is its step number; unset views are skipped without shifting
        // the others.
        if (SequentialLiveOfferItemView* view = offers[i].Get()) view->SetData(sequentialOffer->GetEntryAt(*now, static_cast<int>(i)), static_cast<int>(i));
    }
    OfferScreen::Refresh();
}

// The result is dropped, so a refusal changes nothing here.
korv::Task<void> SequentialLiveOfferScreen::InteractWithOffer() {
    ScreenLockScope lock;
    (void)co_await InteractWithOfferLogged(offer());
}

// The plain method behind the scene's "InteractWithOffer" action; it starts the coroutine and
// returns at once.
void SequentialLiveOfferScreen::TapInteract() { AwaitableExtensions::Eat(InteractWithOffer()); }

// Reads the products from the buttons, not from the record, so it reports what SetData last put
// there and is empty before the views are first filled. Paid steps that are not current are
// included.
OfferScreen::Purchases SequentialLiveOfferScreen::GetCurrentImpressions(const configs::OfferInfo&) {
    Purchases purchases;
    for (const auto& ref : offers) {
        const SequentialLiveOfferItemView* view = ref.Get();
        const PurchaseButtonPair* pair = view != nullptr ? view->purchaseButton.Get() : nullptr;
        if (pair != nullptr && pair->product() != nullptr) purchases.push_back(pair->product());
    }
    return purchases;
}

// The invokable keeps the name "InteractWithOffer" but is bound to TapInteract, so scenes depend
// on the string, not on the method's name.
void RegisterSequentialOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<SequentialLiveOfferScreen>("SequentialLiveOfferScreen");
    types.Component<SequentialLiveOfferItemView>("SequentialLiveOfferItemView");
    types.Invokable<SequentialLiveOfferScreen>("InteractWithOffer", &SequentialLiveOfferScreen::TapInteract);
    OfferScreenFactory::Register(OfferScreenFactory::Row::Sequential,
                                 OfferScreenFactory::Generic<SequentialLiveOfferScreen, configs::SequentialOffer>());
}

}  // namespace tamrows::client
