#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/new.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/popup_noise.h"

namespace tamrows::configs {

class ClearableObjectData;

class PopupNoiseData;

// The popup settings the profile core's popup rules read (IPopupNoiseData), as one loaded
// PopupNoiseData gives them. Lives inside that object.
class PopupNoiseSettings final : public IPopupNoiseData {
public:
    explicit PopupNoiseSettings(const PopupNoiseData& data) noexcept : data_(data) {}
    korv::Duration shownBatchCooldown() const override;

private:
    const PopupNoiseData& data_;
};

// The rationing of offer screens that open by themselves: the display priority of every offer and
// the pause between batches of pop-ups.
class PopupNoiseData : public GameItemSingleton<PopupNoiseData> {
public:
    // The least time between two batches of automatic pop-ups.
    korv::Duration shownBatchCooldown;
    // The most pop-ups in one batch.
    std::int32_t maxShownPerBatch = 4;
    // Offers with an explicit priority, highest first.
    std::vector<std::shared_ptr<OfferBase>> offerTypesPriorities;

    // Runs the base initialisation (Instance), builds the priority maps (server requests read
    // them at once, so they are never built lazily), then installs this object's settings for the
    // popup rules (IPopupNoiseData::SetCurrent), owned through this object so a later load never
    // leaves them dangling.
    void Init() override;

    // The display priority of an offer, lower first: its position in offerTypesPriorities (the last
    // one when listed twice), else the position of its exact class among the offer config classes
    // the loader knows, sorted by short name in ordinal order, plus the size of
    // offerTypesPriorities. A class the loader does not know answers that size plus the number of
    // known classes. Read-only after Init.
    std::int32_t GetPriority(const OfferBase& offer) const;

    BOOST_DESCRIBE_CLASS(PopupNoiseData, (GameItemSingleton<PopupNoiseData>),
                         (shownBatchCooldown, maxShownPerBatch, offerTypesPriorities), (), ())

private:
    void BuildPriorityMaps();

    PopupNoiseSettings settings_{*this};
    // Offer to priority, and offer class to priority (run time, built by Init).
    std::unordered_map<const OfferBase*, std::int32_t> offerPriorityMap_;
    std::unordered_map<std::type_index, std::int32_t> offerTypePriorityMap_;
};

// Cheaper obstacle clearing while it runs: the bonus by payment group.
class ObstacleDiscountOffer : public CalendarOffer {
public:
    // The default bonus: one extra unit of progress per this much energy paid.
    std::int32_t oneEnergyBonusPer = 4;
    // The bonus keyed by payment group, ascending keys.
    std::vector<Dependency<std::int32_t>> energyBonus;

    // With an empty energyBonus oneEnergyBonusPer; otherwise the value of the entry in force for the
    // player's cached payment group, or oneEnergyBonusPer when that value is 0 or no entry is.
    std::int32_t GetEnergyBonus() const;
    // Activates with no purchases and grants the obstacle discount, replacing any in force.
    void OnActivate(OfferInfo& state) const override;
    // Takes back the discount when this offer granted it, then the base time-out.
    void OnTimeout(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return false; }
    bool isNonMonetizationOffer() const override { return true; }

    BOOST_DESCRIBE_CLASS(ObstacleDiscountOffer, (CalendarOffer), (oneEnergyBonusPer, energyBonus), (), ())
};

// The obstacle discount in force, kept in the scenes module: the offer that granted it and its
// bonus. A module record, not a config.
class ActiveObstacleDiscount {
public:
    std::shared_ptr<OfferBase> owner;
    // One extra unit of obstacle progress per this many units of energy paid.
    std::int32_t energyBonus = 0;

    // The energy paid that corresponds to `amount` units of recorded obstacle progress: amount -
    // amount / (energyBonus + 1) in integers, 0 for 0. A bonus of 0 or less gives no discount,
    // so the amount passes unchanged. `target` (the obstacle) is not used.
    std::int32_t SpentEnergyToActualEnergy(std::int32_t amount, const ClearableObjectData* target = nullptr) const;
    // The obstacle progress that `amount` units of paid energy are worth: amount + amount /
    // energyBonus in integers, 0 for 0; unchanged for a bonus of 0 or less. `target` is not used.
    std::int32_t ActualEnergyToSpentEnergy(std::int32_t amount, const ClearableObjectData* target = nullptr) const;

    // Sets the current profile's discount to a new one of this owner and bonus, replacing any in
    // force; nothing without a "Scenes" module that keeps discounts. Inside a request.
    static void Grant(const OfferBase& owner, std::int32_t energyBonus);
    // Clears the current profile's discount when `owner` granted it. Inside a request.
    static void Revoke(const OfferBase& owner);

    BOOST_DESCRIBE_CLASS(ActiveObstacleDiscount, (), (owner, energyBonus), (), ())
};

}  // namespace tamrows::configs

// The discount is stored in the scenes module: the owner as its config reference, then the bonus.
// The offer reference is read by id only and the offer class is abstract, so the serializer's
// default creation path is given a form that compiles and refuses (it is never reached).
template <>
struct korv::New<tamrows::configs::OfferBase> {
    static std::shared_ptr<tamrows::configs::OfferBase> CreateShared() {
        throw korv::NotSupportedException("An offer is read by reference only");
    }
};
template <>
struct korv::SerializationTraits<tamrows::configs::ActiveObstacleDiscount> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::PopupNoiseData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ObstacleDiscountOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PopupNoiseData)
