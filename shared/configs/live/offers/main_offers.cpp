/*
 * Runs a repeating sale cycle on one OfferInfo record, whose group and variant act as a cursor.
 * Group -1 means the starting chain, with variant indexing startingOffers; from 0 up, group
 * indexes paymentGroups and variant the list inside that entry. OnStart and OnActivate choose the
 * packages and put them on sale, then OnPurchase or OnTimeout closes the sale and ScheduleNext
 * moves the cursor and hides the record. Between sales variant may lie outside its list, because
 * OnActivate brings it back into range before using it.
 */
#include "shared/configs/live/offers/main_offers.h"

#include <algorithm>
#include <limits>
#include <string>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

namespace {

// The entry at index clamped to the list; null for an empty list.
template <class T>
const T* Clamped(const std::vector<T>& list, std::int64_t index) {
    // Has to come first: for an empty list the upper bound below would be -1, under the lower
    // bound 0, which std::clamp does not allow.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(list.size()) - 1))];
}

// The highest payment group the loaded payment settings can give.
std::int32_t TopPurchaseGroup() {
    const auto settings = GameData::All<PaymentsData>();
    if (settings.empty()) return PaymentsData::MAX_PURCHASE_GROUP;
    // The result is itself a group number, so 4 thresholds give 5 and the inclusive loop in Init
    // checks groups 0 to 5.
    return static_cast<std::int32_t>(settings.front()->purchaseGroupThresholds.size()) + 1;
}

std::vector<const IPurchaseData*> PurchasesOf(const PurchasePair& pair) {
    std::vector<const IPurchaseData*> purchases;
    for (const auto& purchase : pair.ToArray()) {
        // An empty place in the pair is dropped, so a single-package offer yields a list of one.
        if (purchase) purchases.push_back(purchase.get());
    }
    return purchases;
}

// One draw of the request's generator over the styles (none for an empty list).
std::optional<std::string> RandomStyle(const std::vector<std::string>& styles) {
    if (styles.empty()) return std::nullopt;
    return WeightedItemExtensions::GetRandomItem(std::span<const std::string>(styles));
}

}  // namespace

void MainOffers::Init() {
    instance_.Set(this);
    const std::int32_t top = TopPurchaseGroup();
    for (std::int32_t group = 0; group <= top; ++group) {
        const bool missing = static_cast<std::size_t>(group) >= paymentGroups.size();
        if (missing || paymentGroups[static_cast<std::size_t>(group)].variants.empty()) {
            korv::Logger::Current().LogWarning("[MainOffers] " + name() + ": payment group " + std::to_string(group) +
                                             (missing ? " has no entry" : " has no variants") +
                                             "; activations for it fail");
        }
    }
    OfferBase::Init();
}

const ExpeditionNode* MainOffers::requireNode() const {
    return Requirement::GetNpeExpeditionNode(NewPlayerExperienceProgression::MainOffers);
}

Requirement MainOffers::requirement() const {
    const Requirement node = Requirement::ExpeditionNode(requireNode(), false);
    if (!node.met()) return node;
    return Requirement::ItemsBelow(ItemStack::Energy(EnergyType::Normal, 1));
}

bool MainOffers::IsInitialChainCompleted() const {
    const IOfferFacts* facts = IOfferFacts::Current(true);
    const OfferInfo* record = facts ? facts->GetRecord(*this) : nullptr;
    // A chain that ran out through time-outs alone still gives false here, since group stays -1
    // until the next activation writes a payment group.
    return record != nullptr && record->group >= 0;
}

void MainOffers::ScheduleNext(OfferInfo& state, std::int32_t deltaVariant) const {
    if (state.group >= 0) {
        // Widened to 64 bits so that a step beyond the 32-bit range saturates instead of
        // overflowing. With three variants, a purchase at variant 2 stores 3, which the next
        // activation turns back into 2; a time-out at 0 stores -1, which becomes 0.
        const std::int64_t next = static_cast<std::int64_t>(state.variant) + deltaVariant;
        state.variant = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            next, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    } else if (deltaVariant < 0) {
        ++state.variant;
    } else {
        state.group = 0;
    }
    // While group is still -1 the index clamps to 0, so an unsold starting offer waits for the
    // first group's cooldown.
    const PaymentGroupInfo* entry = Clamped(paymentGroups, state.group);
    state.state = OfferState::Hidden;
    state.ends = korv::Timestamp::Now() + (entry ? entry->cooldown : korv::Duration());
}

void MainOffers::OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const {
    // The base call must run while the record is still Active: ScheduleNext writes Hidden
    // directly, and after that SetState would send no statistics and raise no completion event.
    OfferBase::OnPurchase(state, purchase);
    ScheduleNext(state, +1);
}

void MainOffers::OnTimeout(OfferInfo& state) const {
    OfferBase::OnTimeout(state);
    ScheduleNext(state, -1);
}

void MainOffers::OnActivate(OfferInfo& state) const {
    const korv::Timestamp now = korv::Timestamp::Now();
    if (state.group < 0) {
        std::optional<std::string> style = RandomStyle(randomStyles);
        // Once time-outs have pushed variant past the last starting offer, this test fails and the
        // payment-group path below takes over.
        if (state.variant >= 0 && static_cast<std::size_t>(state.variant) < startingOffers.size()) {
            const StartingOfferInfo& starting = startingOffers[static_cast<std::size_t>(state.variant)];
            state.style = std::move(style);
            // Set before Activate, which passes the record's ends on to SetState as the end of the
            // sale.
            state.ends = now + starting.duration;
            Activate(state, PurchasesOf(starting.purchases));
            return;
        }
    }
    // Worked out before the record changes, so a group without variants leaves it as it was.
    const std::int32_t group = PaymentsData::CurrentPurchaseGroup();
    std::int32_t variant = state.variant;
    // Moving from group 3 to 1 asks for the highest variant, which the clamp below turns into the
    // last one; moving from 1 to 3, or from -1 to any group, starts at 0.
    if (group != state.group) variant = group < state.group ? std::numeric_limits<std::int32_t>::max() : 0;
    std::optional<std::string> style = RandomStyle(randomStyles);
    if (group < 0 || static_cast<std::size_t>(group) >= paymentGroups.size() ||
        paymentGroups[static_cast<std::size_t>(group)].variants.empty()) {
        throw korv::ArgumentOutOfRangeException(
            "group", "MainOffers " + name() + " has no variants for payment group " + std::to_string(group));
    }
    const PaymentGroupInfo& entry = paymentGroups[static_cast<std::size_t>(group)];
    variant = std::clamp<std::int32_t>(variant, 0, static_cast<std::int32_t>(entry.variants.size()) - 1);
    state.group = group;
    state.variant = variant;
    state.style = std::move(style);
    state.ends = now + entry.duration;
    Activate(state, PurchasesOf(entry.variants[static_cast<std::size_t>(variant)]));
}

void MainOffers::OnStart(OfferInfo& state) const {
    // Needed before OnActivate, which enters the starting chain only for a negative group.
    state.group = -1;
    OnActivate(state);
    ++state.startCount;
}

}  // namespace tamrows::configs
