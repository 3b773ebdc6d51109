/*
 * Runs the shared behaviour of the bank screens and fills the main bank from live configuration,
 * active offers and the player's profile. Opening, refreshing and switching form all go through
 * the virtual FillLists, which clears the lists, adds rows copied from prototypes and records the
 * purchases shown. Opening and switching then send that record as an impression, so the fill has
 * to come first. Within the bank's own fill the coupon is read before the rows are made, because
 * they receive its bonus with their data. Rebuild requests are put off to the next frame and
 * merged.
 */
#include "client/features/commerce/bank/bank_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/features/commerce/bank/bank_new_bundles_helper.h"
#include "client/features/commerce/bank/bank_rows.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/window_events.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/trigger_system.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/placements/placement_services.h"
#include "client/sdk/placements/screens/roulette_placement_screen.h"
#include "client/widgets/offerwall_widget.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/progression/season_pass.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

const modules::SeasonPass* BankSeasonPass() {
    if (korv::Profile::current() == nullptr) return nullptr;
    // A profile without the module (a reduced test profile) has no season.
    try {
        // The accessor throws when the profile lacks the module, so the catch below turns that
        // into null and callers need one null check.
        return &modules::SeasonPass::InstanceReadonly();
    } catch (...) {
        return nullptr;
    }
}

// ---- BankScreenBase ----

std::string BankScreenBase::ScreenName() const { return korv::SimpleTypeName(typeid(*this)); }

void BankScreenBase::SendOpened(const std::string& screenName, const ISourceTag* source) {
    SendCommerceWindowEvent("WindowsOpened", screenName, {}, source);
}

korv::Task<void> BankScreenBase::OnOpen() {
    LastScreenOpenTimer::SetCurrent(ScreenName());
    // FillLists reads this flag, so it is reset before the fill; a screen last left in its full
    // form opens compact again.
    compact = true;
    FillLists();
    // Sent after the fill because the request is built from shownPurchases, which the fill has
    // just collected.
    SendImpression();
    return UIScreen<>::OnOpen();
}

korv::Task<void> BankScreenBase::OnClose() {
    SendCommerceWindowEvent("WindowsClosed", ScreenName());
    return UIScreen<>::OnClose();
}

// Fills again without sending an impression, so data changes and timers do not add impression
// events; opening and switching form do.
void BankScreenBase::Refresh() {
    UIScreen<>::Refresh();
    FillLists();
}

// An override calls this before adding rows; otherwise the rows and recorded purchases of the
// previous fill would stay in front of the new ones.
void BankScreenBase::FillLists() {
    fullSizeList.Clear();
    halfSizeList.Clear();
    shownPurchases.clear();
}

void BankScreenBase::SendImpression() {
    if (korv::Profile::current() == nullptr) return;
    auto request = modules::Offers::SendOfferClientAnalytics::Impression(shownPurchases);
    korv::RequestClientExtensions::Run(*request);
}

void BankScreenBase::OnCreated() {
    UIScreen<>::OnCreated();
    showFullClick_.Listen(showFull, [this] { ShowFull(); });
}

void BankScreenBase::ShowFull() { SwitchMode(false); }

void BankScreenBase::ShowCompact() { SwitchMode(true); }

// The flag is set before the fill that reads it, and the impression follows the fill that collects
// its purchases. Asking for the form already shown still refills, sends another impression and
// replays the fade.
void BankScreenBase::SwitchMode(bool toCompact) {
    compact = toCompact;
    FillLists();
    SendImpression();
    if (engine::core::SceneObject* faded = content.Get()) (void)UIObject::Fade(*faded, true, true);
}

// ---- BankScreen ----

BankScreen::~BankScreen() {
    // The scheduled action holds a bare pointer to this screen, so leaving it queued would run
    // FillLists on a destroyed object in the next frame.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

// For an amount of 250 and a bonus of 15 the product is 250 x 115 = 28750, the division gives
// 287.5 and the result is 288. Fractions round up, so a positive amount with a positive bonus
// gains at least 1 while single precision can tell the values apart.
std::int32_t BankScreen::WithCouponBonus(std::int32_t amount, std::int32_t bonus) {
    if (bonus <= 0) return amount;
    // Both factors are widened before the arithmetic: 2,000,000,000 x 150 does not fit 32 bits,
    // while the product of two 32-bit values, even with the added 100, fits 64.
    const std::int64_t product = static_cast<std::int64_t>(amount) * (static_cast<std::int64_t>(bonus) + 100);
    const float shown = std::ceil(static_cast<float>(product) / 100.0f);
    // Out-of-range amounts stay at the integer limits rather than converting undefined.
    if (shown >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    // As a float the 32-bit maximum becomes 2147483648, one above the real limit, which is why the
    // check above uses >= and not >. The minimum is a power of two and converts exactly.
    if (shown <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(shown);
}

// With three entries, group 5 gives index 2 and group -1 gives index 0, so an unexpected group
// still finds a bundle. The chosen entry may itself be null, which the caller checks.
std::shared_ptr<configs::BundlePurchaseData> BankScreen::BestBundle(std::int32_t group) {
    const std::vector<std::shared_ptr<configs::BundlePurchaseData>>* array = nullptr;
    if (const configs::PaymentsData* settings = configs::PaymentsData::Instance()) array = &settings->bestBundleForPurchaseGroup;
    const configs::ABTestBankBundles* test = nullptr;
    // A running test replaces the settings' array as a whole. An empty test array therefore gives
    // null and does not fall back to the settings.
    if (configs::ABTestsData::GetAbTestByType(test, nullptr) && test != nullptr) array = &test->bestBundleForPurchaseGroup;
    if (array == nullptr || array->empty()) return nullptr;
    // The empty case has to be gone by now: last would be -1, and std::clamp is undefined when its
    // upper bound is below its lower one.
    const auto last = static_cast<std::int32_t>(array->size()) - 1;
    return (*array)[static_cast<std::size_t>(std::clamp(group, 0, last))];
}

void BankScreen::OnCreated() {
    // The base binds the show-everything tile, and the next line binds the separate button. Both
    // lead to ShowFull, and FillLists decides which of them is visible.
    BankScreenBase::OnCreated();
    showFullButtonClick_.Listen(showFullButton, [this] { ShowFull(); });
    firstPurchaseClick_.Listen(firstPurchaseBonus, [this] { ShowFirstPurchase(); });
    rouletteClick_.Listen(rouletteTeaser, [this] { ShowRouletteScreen(); });
    ticketClick_.Listen(seasonPassTicket, [this] { ShowSeasonPssBuyScreen(); });
    extraTicketClick_.Listen(seasonExtraPassTicket, [this] { ShowSeasonPssBuyScreen(); });
}

void BankScreen::Rebuild() {
    // Waiting for the next frame lets the row or timer callback that asked for the rebuild finish
    // before the fill clears the lists. Several requests in one frame end in one fill.
    if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->ScheduleNextFrameUnique(Action::Of<&BankScreen::FillLists>(this));
}

void BankScreen::Close() {
    UIScreen<>::Close();
    if (TriggerSystem* triggers = TriggerSystem::Instance()) triggers->InvokeTrigger(Trigger::BankScreenClose);
}

void BankScreen::ShowFirstPurchase() {
    const OfferSystem* offers = OfferSystem::Instance();
    const configs::AnyPurchaseBonusOfferStarter* starter = configs::AnyPurchaseBonusOfferStarter::Instance();
    if (offers == nullptr || starter == nullptr) return;
    for (const OfferSystem::ActiveOfferPtr& offer : offers->GetActiveOffers()) {
        // The offer is recognised by object identity: the active offer has to point at the very
        // configuration object that Instance returned, not at an equal copy.
        if (offer->offer.get() == starter) {
            (void)OfferScreenFactory::ShowOfferScreen(offer->offer);
            return;
        }
    }
}

void BankScreen::ShowRouletteScreen() { (void)RoulettePlacementScreen::Show(); }

void BankScreen::ShowSeasonPssBuyScreen() { CommerceServices::Current().showSeasonPassBuyScreen(); }

void BankScreen::FillCoupon() {
    // Reset first, so the early return below leaves no bonus from a coupon that has since ended.
    couponBonus = 0;
    std::shared_ptr<const configs::CouponLiveOffer> coupon;
    std::shared_ptr<configs::OfferInfo> info;
    if (const OfferSystem* offers = OfferSystem::Instance()) {
        for (const OfferSystem::ActiveOfferPtr& offer : offers->GetActiveOffers()) {
            coupon = std::dynamic_pointer_cast<const configs::CouponLiveOffer>(offer->offer);
            // The first coupon among the active offers wins; bonuses of several coupons are not
            // added up.
            if (coupon != nullptr) {
                info = offer->info;
                break;
            }
        }
    }
    ShowPart(couponGroup, coupon != nullptr);
    if (coupon == nullptr || info == nullptr) return;
    if (LText* timer = couponTimer.Get()) timer->SetText(LocalizationUtils::TimeLeftString(info->ends, [this] { Rebuild(); }));
    couponBonus = coupon->GetBonus(*info);
    // The refresh timer is set to the coupon's end, since the amounts on the rows are computed at
    // fill time and need a new fill to lose the bonus.
    refreshTimer().Schedule(info->ends);
}

// Hands over candidates in order of priority. The callback returns true to get the next one and
// false to stop, and each false has to leave the whole function, not just the current loop.
// Candidates may be null when a screen has no such object; the callback deals with that.
void BankScreen::GetTeasers(const std::function<bool(engine::core::SceneObject*)>& yield) {
    const bool profile = korv::Profile::current() != nullptr;
    // 1. The roulette, which replaces the rewarded-video teasers.
    bool roulette = false;
    // Without the roulette object on this screen the flag stays false, so the rewarded-video
    // teasers get their turn instead of an empty place.
    if (profile && rouletteTeaser.Get() != nullptr && PlacementServices::Current().rouletteTestActive()) {
        const configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance();
        if (ads != nullptr && ads->roulettePlacement) {
            const auto record = modules::Advertisement::InstanceReadonly().GetProgress(*ads->roulettePlacement);
            roulette = record && record->IsAvailable();
        }
    }
    if (roulette) {
        if (!yield(rouletteTeaser.Get())) return;
    } else if (profile) {
        // 2. The rewarded-video teasers while a video is ready.
        const AdsController* controller = AdsController::Instance();
        const bool ready = controller != nullptr && controller->IsRewardedAvailable();
        for (const auto& teaserRef : adsTeasers) {
            RewardedVideoTeaser* teaser = teaserRef.Get();
            // A teaser needs a loaded video and a placement of its own. The placement is checked
            // here because the next line dereferences it.
            if (teaser == nullptr || !ready || !teaser->data) continue;
            const auto record = modules::Advertisement::InstanceReadonly().GetProgress(*teaser->data);
            if (record && record->IsAvailable() && !yield(&teaser->Owner())) return;
        }
    }
    // 3. The season tickets.
    if (const modules::SeasonPass* running = BankSeasonPass()) {
        const modules::SeasonPass& season = *running;
        if (season.IsActive() && season.currentStartup) {
            const configs::SeasonPassProgress* progress = nullptr;
            if (const auto& regular = season.currentStartup->RegularSeasonPass()) progress = season.GetProgress(*regular);
            // While the extra pass runs, its progress replaces the regular one, even by null.
            // Unpaid, it yields the extra ticket and then the season ticket in its unbought look.
            // Paid, the extra ticket is left out and the season ticket appears as bought.
            if (season.isExtraSeasonPassActive) {
                const auto& extra = season.currentStartup->WhaleSeasonPass();
                progress = extra ? season.GetProgress(*extra) : nullptr;
                if ((progress == nullptr || !progress->isPaidActive) && !yield(seasonExtraPassTicket.Get())) return;
            }
            const bool bought = progress != nullptr && progress->isPaidActive;
            // The ticket's look is set before it is yielded, because the callback may copy the
            // object into the list as it stands.
            ShowPart(activeSeasonPassObjects, bought);
            ShowPart(inactiveSeasonPassObjects, !bought);
            if (LText* timer = seasonPassTimer.Get(); timer != nullptr && bought) {
                timer->SetText(LocalizationUtils::TimeLeftString(season.endTime, [this] { Rebuild(); }));
            }
            if (!yield(seasonPassTicket.Get())) return;
        }
    }
    // 4. The first-purchase bonus offer while it is Active.
    const OfferSystem* offers = OfferSystem::Instance();
    const configs::AnyPurchaseBonusOfferStarter* starter = configs::AnyPurchaseBonusOfferStarter::Instance();
    if (offers != nullptr && starter != nullptr) {
        for (const OfferSystem::ActiveOfferPtr& offer : offers->GetActiveOffers()) {
            // Being in the active list is not enough here: the offer's info has to exist and carry
            // the Active state as well.
            if (offer->offer.get() == starter && offer->info != nullptr && offer->info->state == configs::OfferState::Active) {
                (void)yield(firstPurchaseBonus.Get());
                return;
            }
        }
    }
}

void BankScreen::FillLists() {
    ++fills;
    // 1. The coupon.
    FillCoupon();
    // 2. The base clearing.
    BankScreenBase::FillLists();
    // Hidden at the start of each fill; step 6 shows it again for a compact list with an offer
    // wall.
    if (engine::core::SceneObject* button = showFullButton.Get()) button->SetActive(false);
    const bool profile = korv::Profile::current() != nullptr;

    // 3. The teasers: the first alone in compact mode.
    GetTeasers([this](engine::core::SceneObject* teaser) {
        // A missing teaser is skipped and counts for nothing.
        if (fullSizeList.AddOrCopyElement(teaser) == nullptr) return true;
        // Compact mode stops after the first teaser that really made it into the list; full mode
        // asks for more.
        return !compact;
    });

    // A bundle is recorded only once its row exists, so the impression does not report bundles the
    // player could not see. The record keeps a bare pointer to the configuration object.
    const auto addBundle = [this](const configs::BundlePurchaseData& bundle) {
        BundlePackageView* row = fullSizeList.AddOrCopyElement(bundlePackage.Get());
        if (row == nullptr) return;
        row->SetData(bundle, couponBonus);
        shownPurchases.push_back(&bundle);
    };
    // 4. The best bundle (compact only).
    std::shared_ptr<configs::BundlePurchaseData> best;
    // In full mode best stays null, so step 5 leaves nothing out and keeps the configuration
    // order.
    if (compact && profile) {
        best = BestBundle(configs::PaymentsData::CurrentPurchaseGroup());
        if (best != nullptr && best->Purchasable()) {
            addBundle(*best);
        } else {
            best = nullptr;
        }
    }
    // 5. The other bundles, in compact mode only up to two rows.
    const std::vector<const IPurchaseData*> purchases = profile ? configs::PurchasesList::GetAllPurchases() : std::vector<const IPurchaseData*>();
    // The count includes the teaser. A teaser and the best bundle make two rows and skip this
    // step; the best bundle alone leaves room for one more; with neither, up to two bundles are
    // added.
    if (!compact || fullSizeList.count() <= 1) {
        for (const IPurchaseData* purchase : purchases) {
            const auto* bundle = dynamic_cast<const configs::BundlePurchaseData*>(purchase);
            // Skips the best bundle by address, since step 4 has already added it.
            if (bundle == nullptr || bundle == best.get() || !bundle->Purchasable()) continue;
            addBundle(*bundle);
            if (compact && fullSizeList.count() > 1) break;
        }
    }
    // 6. The offer wall.
    const IOfferwallFront* offerwall = IOfferwallFront::Current();
    const bool offerwallAvailable = offerwall != nullptr && offerwall->IsAvailable();
    // The offer wall takes a place among the half-width tiles, so in compact mode the way to the
    // full form moves from the tile of step 8 to the separate button.
    if (offerwallAvailable) {
        (void)halfSizeList.AddOrCopyElement(showOfferwall.Get());
        if (compact) ShowPart(showFullButton, true);
    }
    // 7. The cash packs, three in compact mode.
    int tiles = 0;
    for (const IPurchaseData* purchase : purchases) {
        const auto* cash = dynamic_cast<const configs::CashPurchaseData*>(purchase);
        if (cash == nullptr || !cash->Purchasable()) continue;
        CashPackageView* tile = halfSizeList.AddOrCopyElement(cashPackage.Get());
        if (tile == nullptr) continue;
        tile->SetData(*cash, couponBonus);
        shownPurchases.push_back(cash);
        // Only tiles that were really added count, as failed ones continue above. In full mode the
        // short-circuit leaves the counter alone and the loop runs to the end.
        if (compact && ++tiles >= 3) break;
    }
    // 8. The show-everything tile ends the compact list without the offer wall.
    if (compact && !offerwallAvailable) (void)halfSizeList.AddOrCopyElement(showFull.Get());
    // 9. The new mark, after this fill's rows marked their bundles seen.
    ShowPart(showMoreNew, profile && BankNewBundlesHelper::HasNewBundles());
}

}  // namespace tamrows::client
