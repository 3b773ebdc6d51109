/*
 * Gives the live offer kinds their client behaviour: when an offer asks to be shown, which banners
 * it raises and which HUD icon it spawns. ActiveOfferFactory picks a class from the config's type;
 * Init then takes the config and the record, and Refresh compares the record with thresholds or
 * flags kept in the object, so that the same progress is not announced again. Overrides of Init
 * and Refresh do their own part around a call to the ActiveOffer version. The last functions
 * connect these classes to the account, banner and localization code.
 */
#include "client/features/commerce/offers/offer_kinds.h"

#include <algorithm>
#include <limits>

#include "client/account/account_services.h"
#include "client/features/commerce/offers/energy_marathon_hud_icon.h"
#include "client/features/commerce/offers/lab_offer_main_icon.h"
#include "client/features/commerce/offers/luck_dice_hud_icon.h"
#include "client/features/commerce/offers/piggybank_offer_icon.h"
#include "client/widgets/popups/energy_marathon_notification.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/trigger_system.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/offer_kind_interfaces.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/economy/inventory.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Stands for "no further threshold". As a float it becomes 2147483648, so a plain comparison of f
// with it stays false for ordinary progress, and several callers below rely on that instead of
// testing for it.
constexpr std::int32_t kOfferKindsNoAmount = std::numeric_limits<std::int32_t>::max();

// The entry at the index, clamped to the list; null for an empty list.
template <class T>
const T* OfferKindsClampedAt(const std::vector<T>& list, std::int32_t index) {
    // An empty list must leave before the clamp, whose upper bound would be -1, below the lower
    // one. With three entries, index 5 gives the last entry and -1 the first. The pointer refers
    // into the list and lives no longer than it does.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// A progress banner at the offer's HUD icon, with a check mark.
std::shared_ptr<MainScreenNotificationGenericProgress> OfferKindsBanner(const std::shared_ptr<configs::OfferBase>& offer,
                                                                         const korv::localization::Lkey<>& text,
                                                                         std::shared_ptr<Icon> icon) {
    auto banner = std::make_shared<MainScreenNotificationGenericProgress>(
        std::shared_ptr<const configs::GameItem>(offer), std::make_shared<korv::localization::Lkey<>>(text), std::move(icon));
    banner->hasCheckmark = true;
    return banner;
}

}  // namespace

// --- special HUD icons ---

std::shared_ptr<ISpecialIconProvider> SpecialIconActiveOffer::AsProvider() {
    // The result shares ownership with the offer but points at its provider part, so a holder
    // keeps the whole offer alive. Repeated calls give equal pointers, which lets RemoveIcon pass
    // the same provider that AddIcon passed. The offer must already be held by a shared_ptr, so
    // this cannot be called from a constructor.
    return std::shared_ptr<ISpecialIconProvider>(shared_from_this(), this);
}

void SpecialIconActiveOffer::AddIcon() { TemporaryEventSystem::Current().AddSpecialIconProvider(AsProvider()); }

void SpecialIconActiveOffer::RemoveIcon() { TemporaryEventSystem::Current().RemoveSpecialIconProvider(AsProvider()); }

// The default spawns nothing; the kinds with their own HUD icon override it.
CustomizableMainScreenIcon* SpecialIconActiveOffer::SpawnSpecialIcon(engine::core::SceneObject&) { return nullptr; }

// --- piggy bank ---

void PiggybankActiveOffer::Init(OfferSystem::OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    // The config and the end time are taken before the base Init, because both parameters are
    // moved into it. The first threshold comes after it, since GetNextShowAmount reads info.
    piggyOffer = std::dynamic_pointer_cast<configs::PiggyBankOffer>(offerConfig);
    if (record != nullptr) endTime = record->ends;
    ActiveOffer::Init(std::move(offerConfig), std::move(record));
    showPopupAtAmount = GetNextShowAmount();
}

// The next amount at which the offer asks to be shown: the minimum reward, then the maximum, then
// none. With a minimum of 100 and a maximum of 250, a progress of 40 gives 100, 100 gives 250, and
// 250 gives the no-amount value.
std::int32_t PiggybankActiveOffer::GetNextShowAmount() const {
    if (piggyOffer == nullptr) return kOfferKindsNoAmount;
    const std::optional<configs::PiggyBankOffer::PiggyBankInstance> instance = piggyOffer->GetInstance(*info);
    if (!instance) return kOfferKindsNoAmount;
    if (info->f < static_cast<float>(instance->minReward.amount)) return instance->minReward.amount;
    if (info->f < static_cast<float>(instance->maxReward)) return instance->maxReward;
    return kOfferKindsNoAmount;
}

void PiggybankActiveOffer::Refresh() {
    // Two events ask for the screen again: a changed end time, and progress reaching the stored
    // threshold. Both are updated before the request, so the next refresh with the same record
    // stays quiet; in the example of 100 and 250, reaching 100 moves the threshold on to 250.
    if (info->ends != endTime || (showPopupAtAmount != kOfferKindsNoAmount && info->f >= static_cast<float>(showPopupAtAmount))) {
        endTime = info->ends;
        showPopupAtAmount = GetNextShowAmount();
        AutoScreens::ShowLaterAgain(shared_from_this());
    }
    ActiveOffer::Refresh();
    if (PiggyBankCashIcon* icon = cashIcon.Get()) icon->Refresh();
    if (PiggyBankEnergyIcon* icon = energyIcon.Get()) icon->Refresh();
}

// The provider is withdrawn before the icon's object is destroyed. Both references are handled
// because SpawnSpecialIcon uses one or the other depending on the bank's type, and clearing them
// makes later refreshes skip the icons.
void PiggybankActiveOffer::RemoveIcon() {
    SpecialIconActiveOffer::RemoveIcon();
    if (PiggyBankCashIcon* icon = cashIcon.Get()) icon->Owner().Table().Destroy(&icon->Owner());
    if (PiggyBankEnergyIcon* icon = energyIcon.Get()) icon->Owner().Table().Destroy(&icon->Owner());
    cashIcon = nullptr;
    energyIcon = nullptr;
}

CustomizableMainScreenIcon* PiggybankActiveOffer::SpawnSpecialIcon(engine::core::SceneObject& parent) {
    auto self = std::static_pointer_cast<PiggybankActiveOffer>(shared_from_this());
    // Anything that is not an energy bank gets the cash icon, including a config that failed the
    // cast in Init.
    if (piggyOffer != nullptr && piggyOffer->type == configs::PiggyBankOffer::Type::Energy) {
        return CustomizableMainScreenIcon::SpawnSpecialIcon<PiggyBankEnergyIcon, std::shared_ptr<PiggybankActiveOffer>>(
            parent, energyIcon, std::move(self));
    }
    return CustomizableMainScreenIcon::SpawnSpecialIcon<PiggyBankCashIcon, std::shared_ptr<PiggybankActiveOffer>>(
        parent, cashIcon, std::move(self));
}

// --- daily offers ---

DailyActiveOffer::~DailyActiveOffer() { Unsubscribe(); }

void DailyActiveOffer::Init(OfferSystem::OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    dailyOffer = std::dynamic_pointer_cast<configs::DailyOffers>(offerConfig);
    ActiveOffer::Init(std::move(offerConfig), std::move(record));
    // An offer that is closed once the base Init returns must not subscribe: CloseOffer, which
    // ends the subscriptions, may already have run.
    if (closed) return;
    offersChanged_ = modules::Offers::Changed([this] { UpdateOffer(); });
    if (dailyOffer != nullptr && dailyOffer->forceShow.isEnabled) {
        // Kept in a member because Unsubscribe has to hand the same listener back to the trigger
        // system. It refers to this object by raw pointer, so it must be removed before the object
        // dies.
        forceShowListener_ = Action::Of<&DailyActiveOffer::TryForceShow>(this);
        if (TriggerSystem* triggers = TriggerSystem::Instance()) {
            triggers->AddTriggerListener(Trigger::BankScreenClose, forceShowListener_);
            triggers->AddTriggerListener(Trigger::EnergyBankScreenClose, forceShowListener_);
            listeningTriggers_ = true;
        }
        inventoryChanged_ = Inventory::Changed([this] { CheckEnergy(); });
    }
}

// Runs from both CloseOffer and the destructor, so it has to stand being called twice: the
// subscriptions are replaced by empty ones, and listeningTriggers_ lets the triggers be removed
// only once. The trigger system may be gone by then, hence the null test.
void DailyActiveOffer::Unsubscribe() {
    offersChanged_ = korv::Subscription();
    inventoryChanged_ = korv::Subscription();
    if (listeningTriggers_) {
        listeningTriggers_ = false;
        if (TriggerSystem* triggers = TriggerSystem::Instance()) {
            triggers->RemoveTriggerListener(Trigger::BankScreenClose, forceShowListener_);
            triggers->RemoveTriggerListener(Trigger::EnergyBankScreenClose, forceShowListener_);
        }
    }
}

void DailyActiveOffer::CloseOffer() {
    // A closed daily offer stops reacting: the module, trigger and inventory subscriptions go.
    Unsubscribe();
    ActiveOffer::CloseOffer();
}

// Runs at each inventory change, so it can ask many times while normal energy stays at 0; the
// limits in TryForceShow hold the screen back.
void DailyActiveOffer::CheckEnergy() {
    if (Inventory::InstanceReadonly().NormalEnergyCount() == 0) TryForceShow();
}

// Shows the screen unasked if the offer is visible and both limits allow it: fewer than
// maxPerSession shows so far, and showDuration gone by since the last one. ShowScreen updates both
// values, so any opening that goes through it uses up the limits, not just a forced one.
void DailyActiveOffer::TryForceShow() {
    if (dailyOffer == nullptr || !visible) return;
    const configs::DailyOffers::ForceShowSettings& force = dailyOffer->forceShow;
    if (showCount >= force.maxPerSession) return;
    if (!(lastForceShow + force.showDuration).Passed()) return;
    AwaitableExtensions::Eat(ShowScreen());
}

// This is not a coroutine: the count and the time are set at the call itself, before the returned
// task is awaited. A second TryForceShow right after it therefore already sees them.
korv::Task<void> DailyActiveOffer::ShowScreen() {
    ++showCount;
    lastForceShow = korv::Timestamp::Now();
    return ActiveOffer::ShowScreen();
}

// The icons of the current group's offers that are still on sale, in the group's order rather than
// that of the purchases. The list is empty when the config is of another kind, the record has no
// purchases or no group fits.
std::vector<AssetReference<Sprite>> DailyActiveOffer::GetPurchasableIcons() const {
    std::vector<AssetReference<Sprite>> icons;
    if (dailyOffer == nullptr || !info->purchases) return icons;
    const configs::DailyOffers::PurchaseGroup* group = dailyOffer->GetPurchaseGroup(info->group, info->isSleeping);
    if (group == nullptr) return icons;
    const std::vector<const IPurchaseData*>& onSale = *info->purchases;
    for (const configs::DailyOffers::GroupOfferInfo& entry : group->offerInfos) {
        if (entry.offer == nullptr) continue;
        const IPurchaseData* purchase = entry.offer.get();
        // Compares addresses, not contents: the record's purchases must point at the very objects
        // the config holds.
        if (std::find(onSale.begin(), onSale.end(), purchase) != onSale.end()) icons.push_back(entry.offer->purchaseIcon);
    }
    return icons;
}

// --- energy award ---

korv::localization::StaticKeyClass EnergyAwardActiveOffer::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "EnergyAwardOfferScreen";
    type.fields = {korv::localization::StaticKeyField::Key("ProgressText", ProgressText)};
    return type;
}

namespace {

const std::vector<configs::EnergyAwardOffer::ScoreAward>* EnergyAwardSteps(const configs::OfferBase* offer,
                                                                             const configs::OfferInfo& info) {
    // Null when the config is of another kind or has no groups. A group number past the end falls
    // back to the last group, and the result points into the config, so it must not outlive the
    // offer.
    const auto* award = dynamic_cast<const configs::EnergyAwardOffer*>(offer);
    if (award == nullptr) return nullptr;
    const configs::EnergyAwardOffer::GroupSettings* group = OfferKindsClampedAt(award->groups, info.group);
    return group != nullptr ? &group->awards : nullptr;
}

}  // namespace

void EnergyAwardActiveOffer::Init(OfferSystem::OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    ActiveOffer::Init(std::move(offerConfig), std::move(record));
    const auto* steps = EnergyAwardSteps(offer.get(), *info);
    const configs::EnergyAwardOffer::ScoreAward* current = steps != nullptr ? OfferKindsClampedAt(*steps, info->variant) : nullptr;
    // The first threshold is the score of the record's current step. If the progress has already
    // reached it, Refresh runs at once, so that a step completed before this object existed is
    // still announced. Without steps the threshold is the no-amount value and nothing is
    // announced.
    showNextScore = current != nullptr ? current->score : kOfferKindsNoAmount;
    if (info->f >= static_cast<float>(showNextScore)) Refresh();
}

void EnergyAwardActiveOffer::Refresh() {
    const auto* steps = EnergyAwardSteps(offer.get(), *info);
    // With scores 10, 20 and 30, variant 0 and a progress of 12, the threshold 10 is met. The loop
    // stops at 20, which becomes both the new threshold and the step of the second banner, so
    // another refresh at 12 does nothing.
    if (steps != nullptr && info->f >= static_cast<float>(showNextScore)) {
        hasNotification = true;
        std::int32_t found = 0;
        const configs::EnergyAwardOffer::ScoreAward* above = nullptr;
        // Starts after the record's step; the lower bound of 0 keeps a negative variant from
        // wrapping round as an unsigned index.
        for (std::size_t i = static_cast<std::size_t>(std::max(0, info->variant + 1)); i < steps->size(); ++i) {
            showNextScore = (*steps)[i].score;
            ++found;
            if (static_cast<float>((*steps)[i].score) > info->f) {
                above = &(*steps)[i];
                break;
            }
        }
        const auto* resource = dynamic_cast<const configs::AwardForSpendingResourcesOfferBase*>(offer.get());
        const std::shared_ptr<Icon> resourceIcon = resource != nullptr ? resource->resourceIcon : nullptr;
        auto reached = OfferKindsBanner(offer, ProgressText, resourceIcon);
        const configs::EnergyAwardOffer::ScoreAward* atVariant = OfferKindsClampedAt(*steps, info->variant);
        // The awards are named only when the loop looked at exactly one step. In the example
        // above, a progress of 25 passes 20 and stops at 30, so found is 2 and an empty list is
        // passed instead.
        reached->SetResourceOrGiftbox(found == 1 && atVariant != nullptr ? atVariant->awards : std::vector<configs::ItemStack>());
        reached->Show();
        // Without a higher step, the loop may leave showNextScore at a score already reached. The
        // other branch replaces it with the no-amount value, or each later refresh would announce
        // again.
        if (above != nullptr) {
            auto next = OfferKindsBanner(offer, ProgressText, resourceIcon);
            next->hasCheckmark = false;
            next->isNew = true;
            next->SetResourceOrGiftbox(above->awards);
            next->Show();
        } else {
            // Every step is reached: the offer asks to be shown once more.
            showNextScore = kOfferKindsNoAmount;
            AutoScreens::ShowLater(shared_from_this(), true, false);
        }
    }
    ActiveOffer::Refresh();
}

korv::Task<void> EnergyAwardActiveOffer::ShowScreen() {
    // Opening the screen answers the notification that Refresh raised, so the mark goes before the
    // base shows it.
    hasNotification = false;
    return ActiveOffer::ShowScreen();
}

// --- any purchase ---

void AnyPurchaseActiveOffer::Refresh() {
    // Cast to the interface because the factory uses this class for two config types, the bonus
    // and the live offer. showedCompletion lives in the object and is set before the display
    // request, so the completed offer is put forward once per object.
    const auto* anyPurchase = dynamic_cast<const configs::IAnyPurchaseOffer*>(offer.get());
    if (anyPurchase != nullptr && !showedCompletion && info->f >= static_cast<float>(anyPurchase->requirePurchases())) {
        showedCompletion = true;
        OfferForDisplay(false);
    }
    ActiveOffer::Refresh();
}

// --- starter daily bonus ---

StarterDailyBonusActiveOffer::StarterDailyBonusActiveOffer() : showTimer(Action([this] { Show(); })) {}

// Each refresh moves the timer to the record's current t, so a changed time replaces the old one.
// In any state but Active the timer is stopped and cannot show an ended offer.
void StarterDailyBonusActiveOffer::Refresh() {
    if (info->state == configs::OfferState::Active) {
        showTimer.Reschedule(info->t);
    } else {
        showTimer.Unschedule();
    }
    ActiveOffer::Refresh();
}

void StarterDailyBonusActiveOffer::Show() { OfferForDisplay(false); }

// --- racoon shop ---

bool RacoonShopActiveOffer::exclamationMark() const { return info->f >= static_cast<float>(nextAwardItemCount); }

// Finds the lowest price above the last shown balance, which exclamationMark compares with the
// record's progress. With prices 30, 50 and 80 and a balance of 40 the result is 50, so the mark
// appears once f reaches 50. A price equal to the balance does not count, and when no price is
// higher the mark stays off.
void RacoonShopActiveOffer::UpdateNextAwardItemCount() {
    std::int32_t balance = 0;
    if (offer != nullptr && !LastProgress::TryGet(offer->itemId, balance)) balance = 0;
    nextAwardItemCount = kOfferKindsNoAmount;
    // Read without creating: the record changes only inside requests.
    const auto* shop = configs::OfferBase::TryGetOfferState<configs::RacoonShopOffer::ShopState>(info.get());
    if (shop == nullptr) return;
    for (const configs::RacoonShopOffer::ShopEntry& entry : shop->shop) {
        if (entry.price > balance) nextAwardItemCount = std::min(nextAwardItemCount, entry.price);
    }
}

// --- offer chain ---

OfferChainActiveOffer::~OfferChainActiveOffer() { waitForTime.UnregisterCallback(); }

// Refreshes at once only when the record carries a time, so that the wait for it starts without
// another change to the record.
void OfferChainActiveOffer::Init(OfferSystem::OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    ActiveOffer::Init(std::move(offerConfig), std::move(record));
    if (info->t != korv::Timestamp::Null) Refresh();
}

// Drives the chain's timed step. While t lies ahead, it registers a callback that leads back here;
// once t has passed, it sends a single InteractWithOffer. requestSent then blocks further requests
// until a refresh finds t at Null.
void OfferChainActiveOffer::Refresh() {
    if (info->t != korv::Timestamp::Null) {
        if (!requestSent) {
            // The previous wait is dropped before a new one starts, so repeated refreshes leave
            // one callback, set for the current t. The token is emptied too, as the branches below
            // may not assign a new one.
            waitForTime.UnregisterCallback();
            waitForTime = CallbackToken();
            if (info->t.Passed()) {
                requestSent = true;
                auto interact = std::make_shared<modules::Offers::InteractWithOffer>();
                interact->offer = offer;
                korv::RequestClientExtensions::Run(*interact);
            } else if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
                // The callback holds a weak pointer, so waiting does not keep the offer alive, and
                // an offer closed in the meantime is left alone.
                const std::weak_ptr<ActiveOffer> weak = shared_from_this();
                waitForTime = callbacks->WaitForTime(info->t, [weak] {
                    if (auto alive = weak.lock(); alive != nullptr && !alive->closed) alive->Refresh();
                });
            }
        }
    } else {
        requestSent = false;
    }
    ActiveOffer::Refresh();
}

// --- lab ---

void LabActiveOffer::Init(OfferSystem::OfferPtr offerConfig, std::shared_ptr<configs::OfferInfo> record) {
    ActiveOffer::Init(std::move(offerConfig), std::move(record));
    offersChanged_ = modules::Offers::Changed([this] { Refresh(); });
}

// Ends the module subscription along with the icon, so after this call changes to the offers no
// longer refresh this object by that path.
void LabActiveOffer::RemoveIcon() {
    offersChanged_ = korv::Subscription();
    SpecialIconActiveOffer::RemoveIcon();
    if (LabOfferMainIcon* icon = mainScreenIcon.Get()) icon->Owner().Table().Destroy(&icon->Owner());
    mainScreenIcon = nullptr;
}

// The module's change event calls this, and it passes the refresh on to the icon, which recounts
// the ready awards. Before an icon is spawned or after RemoveIcon the reference gives null and
// only the base part runs.
void LabActiveOffer::Refresh() {
    ActiveOffer::Refresh();
    if (LabOfferMainIcon* icon = mainScreenIcon.Get()) icon->Refresh();
}

CustomizableMainScreenIcon* LabActiveOffer::SpawnSpecialIcon(engine::core::SceneObject& parent) {
    return CustomizableMainScreenIcon::SpawnSpecialIcon<LabOfferMainIcon, std::shared_ptr<LabActiveOffer>>(
        parent, mainScreenIcon, std::static_pointer_cast<LabActiveOffer>(shared_from_this()));
}

// --- luck dice ---

void LuckDiceActiveOffer::Refresh() {
    if (LuckDiceHudIcon* icon = hudIcon.Get()) icon->Refresh();
    ActiveOffer::Refresh();
}

// The same order as for the piggy bank: withdraw the provider, destroy the icon's object, then
// clear the reference that Refresh tests.
void LuckDiceActiveOffer::RemoveIcon() {
    SpecialIconActiveOffer::RemoveIcon();
    if (LuckDiceHudIcon* icon = hudIcon.Get()) icon->Owner().Table().Destroy(&icon->Owner());
    hudIcon = nullptr;
}

CustomizableMainScreenIcon* LuckDiceActiveOffer::SpawnSpecialIcon(engine::core::SceneObject& parent) {
    return CustomizableMainScreenIcon::SpawnSpecialIcon<LuckDiceHudIcon, std::shared_ptr<LuckDiceActiveOffer>>(
        parent, hudIcon, std::static_pointer_cast<LuckDiceActiveOffer>(shared_from_this()));
}

// --- energy marathon ---

void EnergyMarathonActiveOffer::RemoveIcon() {
    // Unlike the other kinds, this one only lets go of its reference: the marathon icon destroys
    // its own object when the record leaves Active. Once cleared, the banner lookup in
    // InstallActiveOfferServices finds no icon here.
    SpecialIconActiveOffer::RemoveIcon();
    energyHudIcon = nullptr;
}

CustomizableMainScreenIcon* EnergyMarathonActiveOffer::SpawnSpecialIcon(engine::core::SceneObject& parent) {
    return CustomizableMainScreenIcon::SpawnSpecialIcon<EnergyMarathonHudIcon, std::shared_ptr<EnergyMarathonActiveOffer>>(
        parent, energyHudIcon, std::static_pointer_cast<EnergyMarathonActiveOffer>(shared_from_this()));
}

const configs::EnergyMarathonOffer::Segment* EnergyMarathonActiveOffer::GetSegment() const {
    const auto* marathon = dynamic_cast<const configs::EnergyMarathonOffer*>(offer.get());
    return marathon != nullptr ? marathon->GetSegment(*info) : nullptr;
}

// Null when there is no segment or it has no steps. A variant past the end gives the last step, so
// with four steps variant 4 still returns the fourth; a non-null result does not show that steps
// remain.
const configs::EnergyMarathonOffer::EnergyMarathonStepData* EnergyMarathonActiveOffer::GetCurrentStep() const {
    const configs::EnergyMarathonOffer::Segment* segment = GetSegment();
    return segment != nullptr ? OfferKindsClampedAt(segment->steps, info->variant) : nullptr;
}

// --- stamp card ---

korv::localization::StaticKeyClass StampCardActiveOffer::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "StampCardActiveOffer";
    type.fields = {korv::localization::StaticKeyField::Key("StampCardNotificationMessage", StampCardNotificationMessage)};
    return type;
}

// Announces newly available stamps while the offer is active. With 2 opened, 3 available and 2 at
// the last announcement, it shows a banner and stores 3; the next refresh finds 3 again and stays
// quiet. Once all available stamps are opened it returns without touching the stored count.
void StampCardActiveOffer::Refresh() {
    ActiveOffer::Refresh();
    if (info->state != configs::OfferState::Active) return;
    const auto* card = dynamic_cast<const configs::StampCardBonusOffer*>(offer.get());
    const auto* stamps = configs::OfferBase::TryGetOfferState<configs::StampCardBonusOffer::StampState>(info.get());
    if (card == nullptr || stamps == nullptr) return;
    if (stamps->openedCount >= stamps->availableCount || stamps->availableCount == lastAvailableCount) return;
    lastAvailableCount = stamps->availableCount;
    auto banner = OfferKindsBanner(offer, StampCardNotificationMessage, card->notificationIcon);
    const configs::StampCardBonusOffer::StampConfig* prize = OfferKindsClampedAt(card->GetSegment().stamps, stamps->openedCount + 1);
    banner->SetResource(prize != nullptr ? prize->prizeIcon : nullptr, nullptr);
    banner->Show();
    AutoScreens::ShowLater(shared_from_this(), true, false);
}

// The names are string literals, so renaming a class or its namespace does not change them; they
// have to be edited along with it.
void RegisterActiveOfferReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<EnergyAwardActiveOffer>("EnergyAwardActiveOffer", "tamrows::client::EnergyAwardActiveOffer")
        .StaticKeys(StaticLocalization::PassOver(&EnergyAwardActiveOffer::KeyClass));
    registrar.Type<StampCardActiveOffer>("StampCardActiveOffer", "tamrows::client::StampCardActiveOffer")
        .StaticKeys(StaticLocalization::PassOver(&StampCardActiveOffer::KeyClass));
    registrar.Type<PiggyBankCashIcon>("PiggyBankCashIcon", "tamrows::client::PiggyBankCashIcon")
        .StaticKeys(StaticLocalization::PassOver(&PiggyBankCashIcon::KeyClass));
    registrar.Type<PiggyBankEnergyIcon>("PiggyBankEnergyIcon", "tamrows::client::PiggyBankEnergyIcon")
        .StaticKeys(StaticLocalization::PassOver(&PiggyBankEnergyIcon::KeyClass));
}

// Installs two lookups that other code calls when it needs them. Each finds the offer system anew
// at every call and keeps no pointer, so they may be installed before that system exists and
// survive its replacement.
void InstallActiveOfferServices() {
    // The double invitation bonus runs while its client offer is visible, until the record's end.
    AccountServices::Current().doubleInviteOffer = []() -> std::optional<DoubleInviteOfferState> {
        OfferSystem* system = OfferSystem::Instance();
        const configs::DoubleInviteBonusOffer* config = configs::DoubleInviteBonusOffer::Instance();
        OfferSystem::ActiveOfferPtr activeOffer;
        if (system == nullptr || config == nullptr || !system->TryGetOffer(*config, activeOffer) || activeOffer == nullptr) {
            return std::nullopt;
        }
        // An offer that is found but hidden still gives a state, with its visible flag false; only
        // a missing system, config or offer gives no value.
        return DoubleInviteOfferState{activeOffer->visible, activeOffer->info->ends};
    };
    // The marathon banners point at the HUD icon of the first visible energy-marathon offer.
    EnergyMarathonNotificationTask::energyHudIcon = []() -> engine::core::SceneObject* {
        OfferSystem* system = OfferSystem::Instance();
        if (system == nullptr) return nullptr;
        for (const OfferSystem::ActiveOfferPtr& activeOffer : system->GetActiveOffers()) {
            auto marathon = std::dynamic_pointer_cast<EnergyMarathonActiveOffer>(activeOffer);
            if (marathon == nullptr) continue;
            // The first marathon offer in the list decides: if it has no icon the result is null,
            // and later ones are not tried.
            EnergyMarathonHudIcon* icon = marathon->energyHudIcon.Get();
            return icon != nullptr ? &icon->Owner() : nullptr;
        }
        return nullptr;
    };
}

// --- the factory chain ---

namespace {

// Makes a Kind when the config is a Config or derives from it, and returns null for "not this
// one". The object is only default-constructed; its config and record arrive through Init.
template <class Config, class Kind>
OfferSystem::ActiveOfferPtr OfferKindIf(const configs::OfferBase* offer) {
    if (dynamic_cast<const Config*>(offer) == nullptr) return nullptr;
    return std::make_shared<Kind>();
}

}  // namespace

// Never returns null: a missing config, or one that matches no line, gets the plain ActiveOffer.
// As derived configs match their base's line too, a new kind must stand above the line of any
// config it derives from.
OfferSystem::ActiveOfferPtr OfferSystem::ActiveOfferFactory(const OfferPtr& offer) {
    const configs::OfferBase* config = offer.get();
    // The first matching line decides; OfferChain derives from VirtualOffer, so it comes first.
    using Line = ActiveOfferPtr (*)(const configs::OfferBase*);
    static constexpr Line chain[] = {
        &OfferKindIf<configs::PiggyBankOffer, PiggybankActiveOffer>,
        &OfferKindIf<configs::LuckDiceOffer, LuckDiceActiveOffer>,
        &OfferKindIf<configs::DailyOffers, DailyActiveOffer>,
        &OfferKindIf<configs::EnergyAwardOffer, EnergyAwardActiveOffer>,
        &OfferKindIf<configs::AnyPurchaseBonusOffer, AnyPurchaseActiveOffer>,
        &OfferKindIf<configs::AnyPurchaseLiveOffer, AnyPurchaseActiveOffer>,
        &OfferKindIf<configs::StarterDailyBonus, StarterDailyBonusActiveOffer>,
        &OfferKindIf<configs::RacoonShopOffer, RacoonShopActiveOffer>,
        &OfferKindIf<configs::OfferChain, OfferChainActiveOffer>,
        &OfferKindIf<configs::VirtualOffer, VirtualActiveOffer>,
        &OfferKindIf<configs::LabOffer, LabActiveOffer>,
        &OfferKindIf<configs::EnergyMarathonOffer, EnergyMarathonActiveOffer>,
        &OfferKindIf<configs::StampCardBonusOffer, StampCardActiveOffer>,
    };
    if (config != nullptr) {
        for (Line line : chain) {
            if (ActiveOfferPtr kind = line(config)) return kind;
        }
    }
    return std::make_shared<ActiveOffer>();
}

}  // namespace tamrows::client
