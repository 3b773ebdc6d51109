/*
 * Runs a recurring offer that shows one page of packages from a list chosen by payment group. The
 * methods leave the config untouched and keep all progress in the OfferInfo record passed in: its
 * group, page variant, end time and remaining purchases. Starting resets the page and activates;
 * each activation picks the group, turns the page, sets the end and hands over the page's
 * packages. Buying strikes packages off until none is left, and that or a timeout hides the offer.
 */
#include "shared/configs/live/offers/daily_offers.h"

#include <algorithm>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

namespace {

using PurchaseGroup = DailyOffers::PurchaseGroup;
using SortType = PurchaseGroup::SortType;

// The package's price in cents (0 without a package or price point).
std::int32_t PriceOf(const DailyOffers::GroupOfferInfo& info) {
    const auto price = info.offer ? info.offer->GetPricepoint() : nullptr;
    return price ? price->priceCents : 0;
}

// The list in force: the action's (then the test's) list for the sleeping flag when one applies.
const std::vector<PurchaseGroup>& GroupList(const DailyOffers& offer, bool isSleeping) {
    const std::vector<PurchaseGroup>* list = isSleeping ? &offer.sleepingGroups : &offer.groups;
    const ABTestActionReplaceDailyOffer* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, nullptr)) list = isSleeping ? &action->sleepingGroups : &action->groups;
    const ABTestOfferSegments* segments = nullptr;
    // Looked up last, so the segments' list wins when both kinds of test apply. A replacing list
    // is taken even if it is empty, and then there is no group at all.
    if (ABTestsData::GetAbTestByType(segments, nullptr)) list = isSleeping ? &segments->sleepingGroups : &segments->groups;
    return *list;
}

}  // namespace

// Variants count pages from 1, with 0 standing for the last page. Six packages shown two at a time
// go 0, 1, 2 and back to 0, because 2 * 3 is no longer below 6. The 64-bit product cannot
// overflow.
void PurchaseGroup::AdvanceVariant(OfferInfo& state) const {
    const std::int64_t next = static_cast<std::int64_t>(offersCount) * (static_cast<std::int64_t>(state.variant) + 1);
    state.variant = next < static_cast<std::int64_t>(offerInfos.size()) ? state.variant + 1 : 0;
}

std::vector<const DailyOffers::GroupOfferInfo*> PurchaseGroup::GetOfferInfos(const OfferInfo& state) const {
    const auto count = static_cast<std::int64_t>(offerInfos.size());
    const std::int64_t n = offersCount;
    // With six packages and two per page, variant 1 gives page 0 (entries 0 and 1) and variant 0
    // gives page 6 / 2 - 1 = 2 (entries 4 and 5). An offersCount of 0 must not reach the division;
    // it leaves the loop below empty.
    const std::int64_t page = state.variant != 0 ? static_cast<std::int64_t>(state.variant) - 1 : n > 0 ? count / n - 1 : -1;
    std::vector<const GroupOfferInfo*> result;
    for (std::int64_t i = page * n; i < page * n + n; ++i) {
        // The bounds check covers a stored variant that points past the list, for instance after
        // the list became shorter. Entries without a package are left out, so a page may hold
        // fewer than offersCount. The pointers lead into offerInfos.
        if (i >= 0 && i < count && offerInfos[static_cast<std::size_t>(i)].offer) result.push_back(&offerInfos[static_cast<std::size_t>(i)]);
    }
    return result;
}

std::vector<const IPurchaseData*> PurchaseGroup::GetAllPurchases(const OfferInfo& state) const {
    std::vector<const IPurchaseData*> result;
    for (const GroupOfferInfo* info : GetOfferInfos(state)) result.push_back(info->offer.get());
    return result;
}

std::vector<const DailyOffers::GroupOfferInfo*> PurchaseGroup::GetSortedOfferInfos(const OfferInfo& state) const {
    std::vector<const GroupOfferInfo*> infos = GetOfferInfos(state);
    SortType order = sortType;
    if (order == SortType::RandomSortType) {
        // The declared orders but the random one, indexed by the fixed variation.
        order = RNG::Instance().FixedVariation(state.ends.value) % 2 == 0 ? SortType::Ascending : SortType::Descending;
    }
    // Packages of equal price keep their configured order. The comparisons must stay strict, as
    // sorting requires; a package without a price point counts as 0 and comes first when
    // ascending.
    std::stable_sort(infos.begin(), infos.end(), [order](const GroupOfferInfo* x, const GroupOfferInfo* y) {
        return order == SortType::Ascending ? PriceOf(*x) < PriceOf(*y) : PriceOf(*x) > PriceOf(*y);
    });
    return infos;
}

void DailyOffers::Init() {
    const auto check = [this](const std::vector<PurchaseGroup>& list, const char* listName) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Such a group gives an empty page in GetOfferInfos. It is only logged, and
            // initialisation goes on.
            if (list[i].offersCount < 1 && !list[i].offerInfos.empty()) {
                korv::Logger::Current().LogError("[DailyOffers] " + name() + ": " + listName + "[" + std::to_string(i) +
                                                 "] has offersCount " + std::to_string(list[i].offersCount) +
                                                 " and never shows its packages");
            }
        }
    };
    check(groups, "groups");
    check(sleepingGroups, "sleepingGroups");
    OfferBase::Init();
}

Requirement DailyOffers::requirement() const {
    const ABTestActionDailyOfferLevel* action = nullptr;
    // The action's level replaces minLevel even when it is lower.
    return Requirement::Level(ABTestsData::GetAbTestByType(action, nullptr) ? action->minLevel : minLevel);
}

korv::Timestamp DailyOffers::StartOfferTime() const {
    const korv::Timestamp now = korv::Timestamp::Now();
    if (now < startTime) return startTime;
    const std::int32_t days = (now - startTime).value / 86400;
    // Whole days since startTime are counted and the rest dropped: 2 days and 5 hours after it,
    // with a duration of 24 hours, the result is startTime + 3 days. OnActivate uses this as the
    // end of the sale.
    return startTime + korv::Duration::Days(days) + duration;
}

const DailyOffers::PurchaseGroup* DailyOffers::CalculatePurchaseGroup(OfferInfo& state) const {
    // Must come first: it receives the record for updating, and the next line reads the group and
    // sleeping flag from it.
    PaymentsData::GetPaymentsGroup(state);
    return GetPurchaseGroup(state.group, state.isSleeping);
}

const DailyOffers::PurchaseGroup* DailyOffers::GetPurchaseGroup(std::int32_t group, bool isSleeping) const {
    const std::vector<PurchaseGroup>& list = GroupList(*this, isSleeping);
    if (list.empty()) return nullptr;
    // A group outside the list falls to the nearest end: with three entries, 5 gives the last and
    // -1 the first. The empty list has to be handled before, since the upper bound would be -1,
    // below the lower one.
    return &list[static_cast<std::size_t>(std::clamp<std::int64_t>(group, 0, static_cast<std::int64_t>(list.size()) - 1))];
}

const DailyOffers::GroupOfferInfo* DailyOffers::GetPurchaseInfo(const OfferInfo& state, const IPurchaseData& purchase) const {
    const PurchaseGroup* group = GetPurchaseGroup(state.group, state.isSleeping);
    if (group == nullptr) return nullptr;
    for (const GroupOfferInfo& info : group->offerInfos) {
        // Packages are matched by address, not by id, and over the whole group rather than just
        // the current page.
        if (info.offer && static_cast<const IPurchaseData*>(info.offer.get()) == &purchase) return &info;
    }
    return nullptr;
}

std::int32_t DailyOffers::GetPurchasesCount(const OfferInfo& state, const IPurchaseData& purchase) const {
    const std::optional<std::string> id = purchase.purchaseId();
    std::int32_t count = 0;
    // The window opens one duration before the record's end, so purchases from earlier runs do not
    // count. A purchase without an id gives 0.
    for (const PaymentHistoryEntry& entry : IPaymentFacts::Current().GetPurchasesSince(state.ends - duration)) {
        count += id && entry.purchase == id ? 1 : 0;
    }
    return count;
}

void DailyOffers::OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const {
    const GroupOfferInfo* info = GetPurchaseInfo(state, purchase);
    // The + 1 stands for the purchase being handled, on top of those in the history. With a
    // purchasesCount of 3, the package stays after one earlier purchase (2 < 3) and is struck off
    // after two. A package not found in the group is struck off at once.
    if (info != nullptr && GetPurchasesCount(state, purchase) + 1 < info->purchasesCount) return;
    if (state.purchases) std::erase(*state.purchases, &purchase);
    if (!state.purchases || state.purchases->empty()) {
        state.purchases.reset();
        SetState(state, OfferState::Hidden, korv::Timestamp::Now());
    }
}

void DailyOffers::OnTimeout(OfferInfo& state) const { SetState(state, OfferState::Hidden, korv::Timestamp::Now()); }

void DailyOffers::OnActivate(OfferInfo& state) const {
    if (const PurchaseGroup* group = CalculatePurchaseGroup(state)) {
        // The page must turn before GetAllPurchases, which reads the variant to choose the
        // packages.
        group->AdvanceVariant(state);
        state.ends = StartOfferTime();
        Activate(state, group->GetAllPurchases(state));
    } else {
        state.purchases.reset();
        SetState(state, OfferState::Hidden, StartOfferTime());
    }
}

void DailyOffers::OnStart(OfferInfo& state) const {
    // Activation advances the variant at once, so a fresh start shows the first page: 0 becomes 1,
    // or stays 0 when a single page holds everything.
    state.variant = 0;
    OnActivate(state);
    // Counted even when no group was found and the offer went to Hidden.
    ++state.startCount;
}

}  // namespace tamrows::configs
