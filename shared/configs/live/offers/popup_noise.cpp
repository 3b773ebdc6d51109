/*
 * Ranks offers for automatic pop-ups and manages an obstacle discount that an offer grants while
 * it runs. PopupNoiseData::Init fills two priority maps, which GetPriority then only reads.
 * Separately, ObstacleDiscountOffer grants an ActiveObstacleDiscount on activation and revokes it
 * on time-out. The discount is handed to the scenes facts together with its granting offer, and
 * converts between energy paid and obstacle progress in integer arithmetic.
 */
#include "shared/configs/live/offers/popup_noise.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shared/configs/live/offers/obstacle_discount_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

korv::Duration PopupNoiseSettings::shownBatchCooldown() const { return data_.shownBatchCooldown; }

// The installed pointer shares this object's ownership while pointing at its settings_ member, so
// holding the settings keeps the whole object alive.
void PopupNoiseData::Init() {
    GameItemSingleton<PopupNoiseData>::Init();
    BuildPriorityMaps();
    // An object outside a shared pointer (a test's local) is installed without ownership.
    IPopupNoiseData::SetCurrent(std::shared_ptr<const IPopupNoiseData>(weak_from_this().lock(), &settings_));
}

void PopupNoiseData::BuildPriorityMaps() {
    offerPriorityMap_.clear();
    offerTypePriorityMap_.clear();
    const auto listed = static_cast<std::int32_t>(offerTypesPriorities.size());
    for (std::int32_t i = 0; i < listed; ++i) {
        // A null entry is skipped but still uses up its position.
        if (const auto& offer = offerTypesPriorities[static_cast<std::size_t>(i)]) offerPriorityMap_[offer.get()] = i;
    }
    const korv::ConfigType& offerBase = korv::ConfigType::Of<OfferBase>();
    std::vector<std::pair<std::string, std::type_index>> classes;
    for (const korv::ConfigType* type : korv::ConfigTypeTable::Global().Types()) {
        // Types without a create function get no rank of their own.
        if (type->create != nullptr && type->IsA(offerBase)) classes.emplace_back(type->shortName, type->id);
    }
    // Sorting makes the ranks independent of the table's order, except between equal short names.
    // With 3 listed offers, the first class gets 3 and the second 4.
    std::stable_sort(classes.begin(), classes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < classes.size(); ++i) {
        offerTypePriorityMap_.emplace(classes[i].second, static_cast<std::int32_t>(i) + listed);
    }
}

std::int32_t PopupNoiseData::GetPriority(const OfferBase& offer) const {
    if (const auto it = offerPriorityMap_.find(&offer); it != offerPriorityMap_.end()) return it->second;
    // typeid gives the offer's run-time class, so a subclass is not ranked as its parent.
    if (const auto it = offerTypePriorityMap_.find(std::type_index(typeid(offer))); it != offerTypePriorityMap_.end()) {
        return it->second;
    }
    return static_cast<std::int32_t>(offerTypesPriorities.size() + offerTypePriorityMap_.size());
}

std::int32_t ObstacleDiscountOffer::GetEnergyBonus() const {
    if (energyBonus.empty()) return oneEnergyBonusPer;
    const std::int32_t group = PaymentsData::GetPaymentsGroup();
    const std::int32_t bonus = BinarySearch::At(std::span<const Dependency<std::int32_t>>(energyBonus), group).value;
    return bonus != 0 ? bonus : oneEnergyBonusPer;
}

void ObstacleDiscountOffer::OnActivate(OfferInfo& state) const {
    Activate(state, {});
    ActiveObstacleDiscount::Grant(*this, GetEnergyBonus());
}

void ObstacleDiscountOffer::OnTimeout(OfferInfo& state) const {
    ActiveObstacleDiscount::Revoke(*this);
    CalendarOffer::OnTimeout(state);
}

void ActiveObstacleDiscount::Grant(const OfferBase& owner, std::int32_t energyBonus) {
    IObstacleDiscountFacts* scenes = IObstacleDiscountFacts::CurrentForUpdate();
    if (scenes == nullptr) return;
    auto discount = std::make_shared<ActiveObstacleDiscount>();
    discount->owner = std::static_pointer_cast<OfferBase>(std::const_pointer_cast<korv::GameItemBase>(owner.shared_from_this()));
    discount->energyBonus = energyBonus;
    scenes->SetObstacleDiscount(std::move(discount));
}

void ActiveObstacleDiscount::Revoke(const OfferBase& owner) {
    IObstacleDiscountFacts* scenes = IObstacleDiscountFacts::CurrentForUpdate();
    if (scenes == nullptr) return;
    const std::shared_ptr<ActiveObstacleDiscount> current = scenes->GetObstacleDiscount();
    // Another offer may have replaced the discount since, and its discount must survive this
    // offer's time-out.
    if (current && current->owner.get() == &owner) scenes->SetObstacleDiscount(nullptr);
}

std::int32_t ActiveObstacleDiscount::SpentEnergyToActualEnergy(std::int32_t amount, const ClearableObjectData*) const {
    if (amount == 0 || energyBonus <= 0) return amount;
    // In 64 bits, so the largest bonus does not overflow the divisor.
    const std::int64_t divisor = static_cast<std::int64_t>(energyBonus) + 1;
    // With a bonus of 4, 100 units of progress cost 100 - 100 / 5 = 80, and
    // ActualEnergyToSpentEnergy turns 80 back into 80 + 80 / 4 = 100. Truncation breaks the
    // symmetry for some amounts: 9 gives 8, which converts back to 10.
    return static_cast<std::int32_t>(amount - amount / divisor);
}

std::int32_t ActiveObstacleDiscount::ActualEnergyToSpentEnergy(std::int32_t amount, const ClearableObjectData*) const {
    // The bonus check also keeps the division below from dividing by zero.
    if (amount == 0 || energyBonus <= 0) return amount;
    return korv::WrapAdd(amount, amount / energyBonus);
}

}  // namespace tamrows::configs
