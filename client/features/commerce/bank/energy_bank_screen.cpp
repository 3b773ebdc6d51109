/*
 * Handles running out of energy: it offers a cash purchase, then a suitable offer, and finally the
 * energy bank or the purchase flow of another energy type. The bank's fill combines a subscription
 * teaser, a friend invitation, the season pass advantage and the packages of the Normal energy.
 * Package tiles run their own purchase as a coroutine, during which the screen may refill or
 * close. For that reason flows that outlast a call keep copies or checked references instead of
 * relying on the caller's objects.
 */
#include "client/features/commerce/bank/energy_bank_screen.h"

#include <exception>
#include <optional>
#include <string>

#include "client/account/settings/invite_friend_screen.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/cash_prompts.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/trigger_system.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/common/home_services.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/progression/season_pass.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {


// Without a trigger system the event is dropped, so the flows here need no check of their own.
void InvokeTrigger(Trigger trigger) {
    if (TriggerSystem* triggers = TriggerSystem::Instance()) triggers->InvokeTrigger(trigger);
}

// A source tag copied by value, so a flow outlives the caller's tag.
class CopiedSource final : public ISourceTag {
public:
    // Reads the three values once, at construction; the original tag is not touched afterwards.
    explicit CopiedSource(const ISourceTag& source)
        : type_(source.sourceType()), id_(source.sourceId()), extra_(source.sourceExtra()) {}
    std::optional<std::string> sourceType() const override { return type_; }
    std::int32_t sourceId() const override { return id_; }
    std::int32_t sourceExtra() const override { return extra_; }

private:
    std::optional<std::string> type_;
    std::int32_t id_;
    std::int32_t extra_;
};

// The offer is taken by value, so the coroutine frame holds its own pointer while it is suspended
// and does not depend on the caller's local. The trigger follows the wait, and an exception from
// the offer skips it.
korv::Task<void> ShowOnNoEnergyThenTrigger(OfferSystem::ActiveOfferPtr offer) {
    co_await offer->ShowOnNoEnergy();
    InvokeTrigger(Trigger::EnergyOffersShow);
}

// The result points into the global configuration and is not owned by the caller. It is null when
// the configuration is missing or lists no Normal energy.
const configs::EnergyConfig* NormalEnergy() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (global == nullptr) return nullptr;
    for (const configs::EnergyConfig& energy : global->energyTypes) {
        if (energy.type() == configs::EnergyType::Normal) return &energy;
    }
    return nullptr;
}

}  // namespace

// ---- EnergyBankScreen ----

korv::Task<void> EnergyBankScreen::Show(configs::EnergyType type, const ISourceTag* source) {
    // Only the Normal energy has a bank screen. Other types go straight to the purchase service,
    // and the source tag is not passed on for them.
    if (type != configs::EnergyType::Normal) return CommerceServices::Current().purchaseEnergy(type);
    return BankScreenBase::Show<EnergyBankScreen>(source).CloseTask();
}

// Returns true when an offer has taken over, which tells the caller not to open the bank on top of
// it.
bool EnergyBankScreen::ShowEnergySourceOffers(configs::EnergyType type) {
    // 1. The flash offer, for the main energy only.
    if (type == configs::EnergyType::Normal && korv::Profile::current() != nullptr) {
        const configs::FlashOfferConfig* flash = configs::FlashOfferConfig::Instance();
        std::shared_ptr<configs::OfferPurchaseData> purchase = flash != nullptr ? flash->flashOfferPurchase : nullptr;
        // The A/B test gets its say even when no flash offer is configured, so the null check
        // comes after this call.
        purchase = configs::ABTestActionReplaceFlashOffer::CorrectPurchase(std::move(purchase));
        if (purchase != nullptr &&
            CommerceServices::Current().tryShowFlashOfferScreen(purchase, configs::DiscountDisplayMode::Discount, false)) {
            return true;
        }
    }
    // 2. The visible offer ending first that wants to show on no energy; ties keep the earlier.
    const OfferSystem* offers = OfferSystem::Instance();
    if (offers == nullptr) return false;
    OfferSystem::ActiveOfferPtr chosen;
    // Starting from Never with a strict comparison means an offer whose end is Never is not
    // picked. For ends of 10:00, 09:00 and 09:00 the second offer wins, as the third is not
    // earlier.
    korv::Timestamp best = korv::Timestamp::Never;
    for (const OfferSystem::ActiveOfferPtr& offer : offers->GetActiveOffers()) {
        if (!offer->visible || offer->info == nullptr) continue;
        // The time is compared first, so CanShowOnNoEnergy is asked only of offers that would
        // replace the current choice.
        if (offer->info->ends < best && offer->CanShowOnNoEnergy(type)) {
            chosen = offer;
            best = offer->info->ends;
        }
    }
    // 3. Shown in the background; the trigger once it has been.
    if (chosen == nullptr) return false;
    // The function is not a coroutine and does not wait: true means that showing has been started,
    // not that it has finished.
    RunLogged(ShowOnNoEnergyThenTrigger(chosen));
    return true;
}

korv::Task<void> EnergyBankScreen::ShowEnergyBankOrOffer(configs::EnergyType type, const ISourceTag* source) {
    std::optional<CopiedSource> kept;
    // Copied before the first co_await, because the caller's tag may be gone by the time the
    // prompt has been answered.
    if (source != nullptr) kept.emplace(*source);
    const bool bought = co_await UserGlobal::Screens().energyForCash();
    if (bought) co_return;
    // A live offer chosen in there raises EnergyOffersShow by itself, so returning here avoids a
    // second trigger.
    if (ShowEnergySourceOffers(type)) co_return;
    // The copy lives in this coroutine's frame, so the pointer stays valid until Show has
    // completed. The trigger below therefore comes after that wait, not at the moment of opening.
    co_await Show(type, kept ? &*kept : nullptr);
    InvokeTrigger(Trigger::EnergyOffersShow);
}

void EnergyBankScreen::ShowSubscription() { CommerceServices::Current().showSubscriptionScreen(); }

void EnergyBankScreen::ShowInvite() { HomeServices::Current().openInvites(); }

void EnergyBankScreen::OnCreated() {
    BankScreenBase::OnCreated();
    subscriptionClick_.Listen(subscription, [this] { ShowSubscription(); });
    inviteClick_.Listen(invitation, [this] { ShowInvite(); });
    // Guarded because a reduced profile has no season module to follow. The season matters here
    // since step 3 of the fill depends on it.
    if (BankSeasonPass() != nullptr) RefreshOnChange<modules::SeasonPass>();
}

korv::Task<void> EnergyBankScreen::OnOpen() {
    const modules::SeasonPass* season = BankSeasonPass();
    // The request goes out only while the season is active and its notification is still unmarked,
    // so later openings do not repeat it once the flag is set.
    if (season != nullptr && season->IsActive() && !season->notificationShown) {
        auto shown = std::make_shared<modules::SeasonPass::NotificationShown>();
        korv::RequestClientExtensions::Run(*shown);
    }
    return BankScreenBase::OnOpen();
}

void EnergyBankScreen::Close() {
    UIScreen<>::Close();
    InvokeTrigger(Trigger::EnergyBankScreenClose);
}

// The fill does not look at compact, so ShowFull and ShowCompact give the same rows here. Without
// a profile the lists stay empty after the clearing, as the steps below read the player's modules.
void EnergyBankScreen::FillLists() {
    BankScreenBase::FillLists();
    if (korv::Profile::current() == nullptr) return;
    // 1. The subscription teaser while none lives and the store sells subscriptions.
    const GlobalPaymentSystem* store = GlobalPaymentSystem::Existing();
    // The profile stores the state as a plain value; the cast gives it the billing type that
    // IsTerminal expects.
    const auto status = static_cast<quarnel::billing::SubscriptionStatus>(modules::Payments::InstanceReadonly().subscriptionState);
    if (store != nullptr && store->IsSubscriptionAvailable() && modules::PaymentExtensions::IsTerminal(status)) {
        (void)fullSizeList.AddOrCopyElement(subscription.Get());
    }
    // 2. The friend invitation, its energy doubled during the double bonus.
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    // The row is added by the last part of the condition, so it appears only for an available
    // invitation, and the tag and amount are set only when the row exists.
    if (invitations != nullptr && invitations->IsEnabledAndAvailable() && halfSizeList.AddOrCopyElement(invitation.Get()) != nullptr) {
        korv::Timestamp ends;
        const bool doubled = InviteFriendScreen::IsDoubleBonusActive(ends);
        ShowPart(friendInviteEnergyDoubleTag, doubled);
        // Works on a copy, because doubling the configured reward in place would double it again
        // at the next fill. A reward of 20 is shown as 40 during the bonus and as 20 otherwise.
        configs::ItemStack energy = invitations->eachFriendReward;
        energy.amount *= doubled ? 2 : 1;
        if (ItemStackView* view = friendInviteEnergy.Get()) view->SetData(energy);
    }
    // 3. The season pass's energy advantage.
    const modules::SeasonPass* season = BankSeasonPass();
    if (season != nullptr && season->IsActive()) {
        if (engine::core::SceneObject* prototype = energyAdvantageSeasonPass.Get()) {
            // The service receives both the prototype and the list and takes care of the row, so
            // nothing is added to the list here.
            CommerceServices::Current().energyAdvantageRow(*prototype, fullSizeList);
        }
    }
    // 4. The Normal energy's packages.
    if (const configs::EnergyConfig* energy = NormalEnergy()) {
        for (const std::shared_ptr<configs::SimplePurchase>& package : energy->energyPackages) {
            if (package == nullptr) continue;
            if (BankPackageView* tile = halfSizeList.AddOrCopyElement(energyPackage.Get())) tile->SetData(package);
        }
    }
}

// ---- BankPackageView ----

void BankPackageView::OnCreated() {
    engine::core::Component::OnCreated();
    // The click starts a coroutine in the background; RunLogged takes the failure that
    // PurchaseClick rethrows, as no caller awaits it.
    click_.Listen(&Owner(), [this] { RunLogged(PurchaseClick()); });
}

// With null the views keep their last look, and clicks do nothing because PurchaseClick checks the
// purchase.
void BankPackageView::SetData(std::shared_ptr<configs::SimplePurchase> value) {
    purchase = std::move(value);
    if (purchase == nullptr) return;
    // The tile has room for one cost and one reward, so the first of each is shown. The emptiness
    // check has to precede front(), which is undefined on an empty list.
    if (ItemStackView* view = cost.Get(); view != nullptr && !purchase->cost.empty()) view->SetData(purchase->cost.front());
    if (ItemStackView* view = award.Get(); view != nullptr && !purchase->rewards.empty()) view->SetData(purchase->rewards.front());
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, purchase->icon);
}

korv::Task<void> BankPackageView::PurchaseClick() {
    // A second click during a running purchase ends here, so one tile does not start two purchases
    // at once.
    if (buying_ || purchase == nullptr) co_return;
    // Own copy of the pointer: SetData may give the tile another purchase while this flow waits,
    // and the flow has to finish with the one that was clicked.
    const std::shared_ptr<configs::SimplePurchase> bought = purchase;
    // A refill or closing can destroy the tile during a wait, so after each co_await it is looked
    // up again through this reference and members are not used directly.
    const engine::core::ObjectRef<BankPackageView> self(this);
    buying_ = true;
    // The balance check receives bare pointers into the purchase, which the local copy above keeps
    // alive throughout the wait.
    const bool enough = co_await UserGlobal::EnsureEnough(&bought->cost, bought.get(), true);
    if (!enough) {
        if (BankPackageView* tile = self.Get()) tile->buying_ = false;
        co_return;
    }
    const PackagePurchase result = co_await BuyPackageUnderScreenLock(bought);
    BankPackageView* tile = self.Get();
    // Released before the failure is rethrown; otherwise a failed purchase would leave the tile
    // deaf to further clicks.
    if (tile != nullptr) tile->buying_ = false;
    if (result.failure) std::rethrow_exception(result.failure);
    // The rewards fly out of the tile, so the animation is skipped when the tile is gone. The
    // purchase has already completed by then and does not depend on it.
    if (tile != nullptr && result.response) RewardIcons::SpawnRewards(*result.response, tile->Owner(), RewardSpawnAnimation::Drop);
}

}  // namespace tamrows::client
