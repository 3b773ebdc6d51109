/*
 * Draws the ladder of spending rungs of the offer's current cycle and collects the reached ones. A
 * refresh reads the offer's record, finds the cycle's instance and hands each rung view a pointer
 * to its task with its ladder index. The views then ask the screen for the amount spent, the
 * collected bits and whether the package is bought, so these must be current before the list is
 * filled. A tap goes back from the view to the screen, which sends the rung index to the server
 * and refreshes once the answer is in. Buying the package refreshes the screen through a
 * subscription to the purchase button.
 */
#include "client/features/commerce/offer_screens/reward_rush_offer_screen.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/payments/payment_result_screens.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

// The collected rungs' bits (0 when none is stored); the wrapper's reading may convert its value
// in place, so it reads the record as the offer's own rules do.
std::int32_t MaskOf(configs::OfferInfo& record) { return record.data.GetOrDefault<std::int32_t>(); }

}  // namespace

// ---- The rung view ----

RewardRushTaskView::RewardRushTaskView(const RewardRushTaskView& other)
    : BoundView<RewardRushOfferScreen>(other), IDataView<Rung>(other), rewardView(other.rewardView), chestView(other.chestView),
      progressGroup(other.progressGroup), taskProgress(other.taskProgress), taskProgressText(other.taskProgressText),
      collectGroup(other.collectGroup), doneGroup(other.doneGroup), lockedGroup(other.lockedGroup) {}

// The task and index are stored before the checks, so a view without a screen still knows its
// rung. The pointer leads into the cycle's task list, which the view does not own.
void RewardRushTaskView::SetData(Rung rung) {
    data = rung.first;
    index = rung.second;
    RewardRushOfferScreen* screen = owner();
    if (data == nullptr || screen == nullptr) return;
    // A rung whose icon references an asset shows that picture as a chest; otherwise the item view
    // shows the first reward only.
    const bool chest = Icon::References(data->icon);
    if (engine::ui::SpriteImage* image = chestView.Get()) {
        image->Owner().SetActive(chest);
        if (chest) BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(data->icon->assetGuid));
    }
    if (ItemStackView* view = rewardView.Get()) {
        view->Owner().SetActive(!chest);
        if (!chest && !data->rewards.empty()) view->SetData(data->rewards.front());
    }
    // An uncollected rung shows either its progress or its collect look. With an amount of 100, 40
    // spent fills the bar to 0.4 and writes "40/100", while 100 spent hides the progress and shows
    // the collect part.
    const std::int32_t spent = screen->progress();
    const bool open = !screen->Collected(index);
    ShowPart(progressGroup.Get(), open && spent < data->amount);
    if (open && spent < data->amount) {
        if (engine::ui::SpriteImage* bar = taskProgress.Get()) {
            bar->fillAmount = data->amount > 0 ? static_cast<float>(spent) / static_cast<float>(data->amount) : 1.0f;
        }
        if (LText* text = taskProgressText.Get()) {
            text->RawSetText(std::to_string(spent) + "/" + std::to_string(data->amount));
        }
    }
    ShowPart(collectGroup.Get(), open && spent >= data->amount);
    ShowPart(doneGroup.Get(), !open);
    // The lock does not depend on the other parts: before the purchase a reached rung shows both
    // its collect look and the lock.
    ShowPart(lockedGroup.Get(), !screen->purchased());
}

// Passes the full reward list, also for a rung that shows just its first reward. Without a chest
// image the tooltip gets a null anchor.
void RewardRushTaskView::ShowRewardTooltip() {
    if (data == nullptr) return;
    engine::ui::SpriteImage* anchor = chestView.Get();
    AwardToolTip::Show(data->rewards, nullptr, anchor != nullptr ? anchor->Owner().Get<engine::ui::UiRect>() : nullptr,
                       TooltipPosition::Top);
}

// Sends the rung's ladder index, not its place in the list, because the list puts collected rungs
// last.
void RewardRushTaskView::CollectClick() {
    RewardRushOfferScreen* screen = owner();
    if (screen == nullptr || data == nullptr) return;
    if (screen->purchased()) {
        AwaitableExtensions::Eat(screen->CollectReward(index, collectGroup.Get()));
        return;
    }
    // Before the purchase nothing is asked of the server: the box offers the package instead.
    AwaitableExtensions::Eat(PurchaseMessageBox::Show(std::make_shared<Lkey<>>(RewardRushOfferScreen::RewardsLocked),
                                                      std::make_shared<Lkey<>>(RewardRushOfferScreen::RewardsLockedDesc),
                                                      screen->package()));
}

// ---- The screen ----

korv::localization::StaticKeyClass RewardRushOfferScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "RewardRushOfferScreen";
    type.fields = {StaticKeyField::Key("GetUpToEnergy", GetUpToEnergy), StaticKeyField::Key("RewardsLocked", RewardsLocked),
                   StaticKeyField::Key("RewardsLockedDesc", RewardsLockedDesc)};
    return type;
}

// The copy does not take over the purchase subscription, whose callback refers to the source
// screen; it makes its own in FollowPurchase. The collected bits and the instance start empty and
// are filled by Refresh.
RewardRushOfferScreen::RewardRushOfferScreen(const RewardRushOfferScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::RewardRushOffer>>(other), purchaseButton(other.purchaseButton),
      purchasedGroup(other.purchasedGroup), discountView(other.discountView), taskList(other.taskList),
      totalEnergyText(other.totalEnergyText) {}

GUIPromise<RewardRushOfferScreen> RewardRushOfferScreen::Show(std::shared_ptr<configs::RewardRushOffer> offer) {
    return UIScreen<>::ShowRaw<RewardRushOfferScreen, std::shared_ptr<configs::RewardRushOffer>>(std::move(offer));
}

void RewardRushOfferScreen::OnCreated() {
    OfferScreen::OnCreated();
    FollowPurchase();
}

// Runs at creation and again on every SetData, so a button not yet set at creation can still be
// followed later. The has_value check keeps it to one subscription. The callback looks the screen
// up through its reference and does nothing when it is gone.
void RewardRushOfferScreen::FollowPurchase() {
    PurchaseButtonPair* pair = purchaseButton.Get();
    if (pair == nullptr || purchased_.has_value()) return;
    const engine::core::ObjectRef<RewardRushOfferScreen> self(this);
    purchased_ = pair->purchased().Subscribe([self] {
        if (RewardRushOfferScreen* screen = self.Get()) screen->Refresh();
    });
}

void RewardRushOfferScreen::SetData(std::shared_ptr<configs::RewardRushOffer> data) {
    FollowPurchase();
    OfferScreen::SetData(std::move(data));
}

// A missing record or a missing purchase list counts as bought too; package() returns null in each
// of those cases.
bool RewardRushOfferScreen::purchased() const { return info == nullptr || !info->purchases || info->purchases->empty(); }

// The cast drops any fraction, so a rung counts as reached only at its full whole amount.
std::int32_t RewardRushOfferScreen::progress() const { return info != nullptr ? static_cast<std::int32_t>(info->f) : 0; }

const IPurchaseData* RewardRushOfferScreen::package() const {
    return info != nullptr && info->purchases && !info->purchases->empty() ? info->purchases->front() : nullptr;
}

void RewardRushOfferScreen::Refresh() {
    const auto* config = dynamic_cast<const configs::RewardRushOffer*>(offer().get());
    // When no record is found the last known one stays in use; the screen closes if there has
    // never been one or if its state is not Active.
    if (std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get())) info = record;
    if (info == nullptr || config == nullptr || info->state != configs::OfferState::Active) {
        Close();
        return;
    }
    const configs::RewardRushOffer::Segment* segment = nullptr;
    // Cleared before the call, so that a pointer from an earlier refresh cannot survive if no
    // instance is found. The code below treats null as an empty ladder.
    instance = nullptr;
    config->GetCurrentSegmentInfo(*info, segment, instance);

    // Adds up the reward stacks that compare equal to the first spending item, over collected and
    // uncollected rungs alike: two matching stacks of 10 give 20. Without an instance or spending
    // items the total is 0.
    std::int32_t totalEnergy = 0;
    if (instance != nullptr && !config->spendingItems.empty()) {
        const configs::ItemStack& counted = config->spendingItems.front();
        for (const auto& task : instance->tasks) {
            for (const auto& stack : task.rewards) totalEnergy += stack == counted ? stack.amount : 0;
        }
    }
    if (LText* text = totalEnergyText.Get()) text->SetText(GetUpToEnergy[totalEnergy]);
    if (OfferDiscountView* badge = discountView.Get()) {
        badge->SetData(std::make_pair(config->displayMode, instance != nullptr ? instance->discount : 0));
    }
    // Must be set before the list is filled, because the rung views call Collected, which reads
    // this mask.
    collectedMask = MaskOf(*info);

    std::vector<RewardRushTaskView::Rung> rungs;
    if (instance != nullptr) {
        // The first pass takes the uncollected rungs, the second the collected ones, each in
        // ladder order. With four rungs and mask 5 (rungs 0 and 2 collected) the list becomes 1,
        // 3, 0, 2. Each pair keeps the original index, which the mask and the server request use.
        for (int collected = 0; collected < 2; ++collected) {
            for (std::size_t i = 0; i < instance->tasks.size(); ++i) {
                if (Collected(static_cast<int>(i)) == (collected == 1)) rungs.emplace_back(&instance->tasks[i], static_cast<int>(i));
            }
        }
    }
    taskList.SetData(rungs);

    const bool bought = purchased();
    if (PurchaseButtonPair* pair = purchaseButton.Get()) {
        // The product is set only while something is on sale, which means the purchase list is not
        // empty when package() takes its first entry.
        pair->Owner().SetActive(!bought);
        if (!bought) pair->SetProduct(package());
    }
    ShowPart(purchasedGroup.Get(), bought);
    OfferScreen::Refresh();
}

// Finds collectable rungs by their visible collect part, so the views must have been filled before
// the search. With amounts 10, 20 and 50, 30 spent and rung 0 collected, the list is 1, 2, 0 and
// it scrolls to rung 1.
void RewardRushOfferScreen::FirstRefresh() {
    OfferScreen::FirstRefresh();
    RewardRushTaskView* last = taskList.FindLast([](RewardRushTaskView& view) {
        engine::core::SceneObject* collect = view.collectGroup.Get();
        return collect != nullptr && collect->ActiveSelf();
    });
    if (last != nullptr) taskList.ScrollTo(last->Owner().Get<engine::ui::UiRect>());
}

korv::Task<void> RewardRushOfferScreen::CollectReward(int rung, engine::core::SceneObject* button) {
    // The screen and the button may be destroyed while the request is pending, so both are held as
    // references and looked up again after the wait.
    const engine::core::ObjectRef<RewardRushOfferScreen> self(this);
    const engine::core::ObjectRef<engine::core::SceneObject> from(button);
    {
        // The inner block limits the lock to the request and the start of the reward flight; it is
        // released before the refresh below. A failed request returns without refreshing.
        ScreenLockScope lock;
        const OfferInteraction collected = co_await InteractWithOfferLogged(offer(), rung);
        if (!collected.ok) co_return;
        const std::shared_ptr<Inventory::RewardsResponse>& response = collected.response;
        // A lost button or an empty response skips only the flying rewards; the refresh still
        // follows.
        if (engine::core::SceneObject* origin = from.Get(); origin != nullptr && response != nullptr) {
            (void)RewardIcons::SpawnRewards(*response, *origin, RewardSpawnAnimation::Drop);
        }
    }
    RewardRushOfferScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // Read again after the request, since the answer may have changed the record. After collecting
    // rung 2 a mask of 4 means the same cycle goes on, while 0 means it was replaced.
    const std::shared_ptr<configs::OfferInfo> record = RecordOf(screen->offer().get());
    // A new cycle starts with no rung collected: bind its record afresh.
    if (record != nullptr && MaskOf(*record) == 0) screen->OfferScreen::SetData(screen->offer());
    screen->Refresh();
}

// Uses the record passed in, not the screen's own; a record without a purchase list gives an empty
// result.
OfferScreen::Purchases RewardRushOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    return record.purchases.value_or(Purchases{});
}

// The strings are the names by which scenes find these components and methods, so a rename here
// must be matched in the scenes.
void RegisterRewardRushOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<RewardRushOfferScreen>("RewardRushOfferScreen");
    types.Component<RewardRushTaskView>("RewardRushTaskView");
    types.Invokable<RewardRushTaskView>("ShowRewardTooltip", &RewardRushTaskView::ShowRewardTooltip);
    types.Invokable<RewardRushTaskView>("CollectClick", &RewardRushTaskView::CollectClick);
    OfferScreenFactory::Register(OfferScreenFactory::Row::RewardRush,
                                 OfferScreenFactory::Direct<RewardRushOfferScreen, configs::RewardRushOffer>());
}

void RegisterRewardRushOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<RewardRushOfferScreen>("RewardRushOfferScreen", "tamrows::client::RewardRushOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&RewardRushOfferScreen::KeyClass));
}

}  // namespace tamrows::client
