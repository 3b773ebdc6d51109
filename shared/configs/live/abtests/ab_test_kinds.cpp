/*
 * Prepares lookup tables for several A/B kinds and answers what stands in for a given offer, price
 * point, purchase or skin. The Init methods turn config lists into tables keyed by object address,
 * so Init must run before the lookups that use them and again if a list changes. Most lookups
 * return whether they found something and pass the replacement through an out parameter. The
 * segment lookups also pick an entry by payment group, from separate lists for sleeping and other
 * players.
 */
#include <algorithm>

#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/detail/first_entry_for.h"
#include "shared/configs/live/offers/payments_data.h"

namespace tamrows::configs {

namespace {

// Sets `key` to `value` in a first-insertion-ordered map, replacing the value of an earlier
// entry in place.
template <class K, class V>
void Assign(std::vector<std::pair<K, V>>& map, K key, V value) {
    // Assigning A=1, B=2, A=3 leaves A=3, B=2: the last value wins but the first position stays.
    for (auto& entry : map) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    map.emplace_back(key, std::move(value));
}

}  // namespace

void ABTestActionDisableOffer::Init() {
    // Cleared first so that a repeated Init keeps no addresses from the former list.
    toDisableSet_.clear();
    for (const auto& offer : toDisable) {
        if (offer) toDisableSet_.insert(offer.get());
    }
    ABTestAction::Init();
}

bool ABTestActionDisableOffer::IsBlocked(const OfferBase* offer) {
    const ABTestActionDisableOffer* action = nullptr;
    // The action pointer is read only after the lookup succeeded; otherwise it may still be null.
    return ABTestsData::GetAbTestByType(action, nullptr) && action->Lists(offer);
}

void ABTestChangeAllPricepoints::Init() {
    replacementMap_.clear();
    for (const auto& replacement : replacements) {
        // The cast makes the key a plain const pointer, the map's key type. A later entry with the
        // same `from` overrides an earlier one, and a null `to` is stored as it is.
        if (replacement.from) Assign(replacementMap_, static_cast<const Pricepoint*>(replacement.from.get()), replacement.to);
    }
    ABTest::Init();
}

// True may come with a null `to`, so callers must check both. On false `to` keeps its former
// value.
bool ABTestChangeAllPricepoints::TryGetReplacement(const Pricepoint* from, std::shared_ptr<Pricepoint>& to) const {
    for (const auto& [key, value] : replacementMap_) {
        if (key == from) {
            to = value;
            return true;
        }
    }
    return false;
}

namespace {

// Replaces the purchase by the `to` (or `from`) of the first entry whose other side is it and
// whose replacement is set.
template <class Side>
bool ReplacePurchase(const std::vector<ABTestOfferPurchaseReplacement::PurchaseReplacement>& replacements,
                     const IPurchaseData*& purchase, Side side) {
    for (const auto& entry : replacements) {
        const auto& [match, replacement] = side(entry);
        // An entry lacking either side is skipped. One step is made, not a chain: with A to B and
        // B to C, A becomes B. The result is a raw pointer, so the test's entries must keep the
        // purchase alive.
        if (match != nullptr && replacement != nullptr && static_cast<const IPurchaseData*>(match.get()) == purchase) {
            purchase = replacement.get();
            return true;
        }
    }
    return false;
}

}  // namespace

bool ABTestOfferPurchaseReplacement::GetReplacement(const IPurchaseData*& purchase) const {
    return ReplacePurchase(replacements, purchase, [](const PurchaseReplacement& entry) {
        // The pair type is spelled out with references, so comparing entries copies no shared_ptr.
        return std::pair<const std::shared_ptr<PurchaseData>&, const std::shared_ptr<PurchaseData>&>(entry.from, entry.to);
    });
}

// Swaps the sides. If both A and C are replaced by B, the reverse of B is A when A's entry comes
// first.
bool ABTestOfferPurchaseReplacement::GetReverseReplacement(const IPurchaseData*& purchase) const {
    return ReplacePurchase(replacements, purchase, [](const PurchaseReplacement& entry) {
        return std::pair<const std::shared_ptr<PurchaseData>&, const std::shared_ptr<PurchaseData>&>(entry.to, entry.from);
    });
}

void ABTestOfferSegments::Init() {
    simpleOfferMap_.clear();
    for (std::size_t i = 0; i < simpleOffers.size(); ++i) {
        // Stores the position in simpleOffers, so reordering that list requires a new Init. The
        // last entry for an offer wins here.
        if (simpleOffers[i].offer) Assign(simpleOfferMap_, static_cast<const SimpleOffer*>(simpleOffers[i].offer.get()), i);
    }
    for (const ThreeInOneOfferUpdate& update : threeInOneofferUpdates) {
        // Both group lists go through ThreeInOneOffer's own check, with this test's name passed
        // along.
        ThreeInOneOffer::CheckGroups(update.paymentGroups, name());
        ThreeInOneOffer::CheckGroups(update.paymentGroupsSleeping, name());
    }
    ABTest::Init();
}

const ABTestOfferSegments::SimpleOfferUpdate* ABTestOfferSegments::SimpleOfferUpdateOf(const SimpleOffer* offer) const {
    for (const auto& [key, index] : simpleOfferMap_) {
        // Points into simpleOffers and stays valid only while that vector is unchanged.
        if (key == offer) return &simpleOffers[index];
    }
    return nullptr;
}

namespace {

// The entry at `index` clamped to the list; null for an empty list.
template <class T>
const T* Clamped(const std::vector<T>& list, std::int32_t index) {
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound. With three entries, index 5 gives the last and -1 the first.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

}  // namespace

bool ABTestOfferSegments::GetSimpleOfferPurchases(const SimpleOffer& simpleOffer, PurchasePair& pair) const {
    // Reset up front, so a failed lookup leaves a default pair rather than the caller's old one.
    pair = PurchasePair();
    const SimpleOfferUpdate* update = SimpleOfferUpdateOf(&simpleOffer);
    if (!update) return false;
    bool isSleeping = false;
    // Fills isSleeping as well, so it has to run before the list is chosen.
    const std::int32_t group = PaymentsData::GetPaymentsGroup(isSleeping);
    const PurchasePair* found = Clamped(isSleeping ? update->sleepingGroups : update->groups, group);
    if (!found) return false;
    pair = *found;
    return true;
}

bool ABTestOfferSegments::GetPiggyBankOfferPurchases(const PiggyBankOffer& offer, const OfferInfo& info,
                                                     PiggyBankOffer::PiggyBankPurchaseGroupVariant& variant) const {
    const PiggyBankOfferUpdate* update = detail::FirstEntryFor(piggyBankOfferUpdates, offer);
    if (!update) return false;
    // Uses the group and sleeping state held in `info`, whereas simple offers ask PaymentsData at
    // the time of the call. On failure `variant` is left untouched.
    const auto* found = Clamped(info.isSleeping ? update->variantsSleeping : update->variants, info.group);
    if (!found) return false;
    variant = *found;
    return true;
}

bool ABTestOfferSegments::GetThreeInOneOfferPurchases(const ThreeInOneOffer& offer, const ThreeInOneOfferUpdate*& offerUpdate) const {
    // A miss overwrites the caller's pointer with null.
    offerUpdate = detail::FirstEntryFor(threeInOneofferUpdates, offer);
    return offerUpdate != nullptr;
}

bool ABTestOfferSkin::HasAbSkin(const OfferBase& offer, AssetReferenceScene& skin) const {
    const SkinChangeParams* entry = detail::FirstEntryFor(skins, offer);
    // Without an entry `skin` is not written, so the caller's value remains.
    if (!entry) return false;
    skin = entry->skin;
    return true;
}

bool ABTestNewPlayerExperienceNHLE::IsActiveNpe() {
    const IScenesFacts* scenes = IScenesFacts::Current();
    const ABTestNewPlayerExperienceNHLE* test = nullptr;
    // The null test guards the scenes call, and the test lookup runs only when the scenes report
    // an active NPE. `test` just selects the type to find; its content is not read.
    return scenes && scenes->IsNpeActive() && ABTestsData::GetAbTestByType(test, nullptr);
}

}  // namespace tamrows::configs
