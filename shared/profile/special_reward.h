#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/enum.hpp>

#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace tamrows {

class TransactionInfo;

// The kind of a special reward.
enum class SpecialRewardType : std::int32_t {
    Special = 0,
    Collection = 1,
    Relations = 2,
    GameEvent = 3,
    GameEventCurrency = 4,
    GameEventScoring = 5,
    Clothing = 6,
    MapObjectStorage = 7,
    MapObject = 8,
    OfferCurrency = 9,
    GameEventExtraOffer = 10,
    SeasonPass = 11,
};
BOOST_DESCRIBE_ENUM(SpecialRewardType, Special, Collection, Relations, GameEvent, GameEventCurrency, GameEventScoring,
                    Clothing, MapObjectStorage, MapObject, OfferCurrency, GameEventExtraOffer, SeasonPass)

// The display category of a stack's target.
enum class ItemStackCategory : std::int32_t {
    Other = 0,
    Item = 1,
    Energy = 2,
    Experience = 3,
    Money = 4,
    Cash = 5,
    GameEvent = 6,
    Tokens = 7,
};
BOOST_DESCRIBE_ENUM(ItemStackCategory, Other, Item, Energy, Experience, Money, Cash, GameEvent, Tokens)

// A config that can be awarded and spent as a Special stack (clothing, collections, event
// currencies and others). Called by the inventory inside a request.
class ISpecialReward {
public:
    virtual ~ISpecialReward() = default;
    // Applies an award; false declines it (the inventory then records nothing). `after` is the
    // value recorded in statistics; it comes in as -1.
    virtual bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) = 0;
    // Applies a spend; `after` as for Award.
    virtual void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) = 0;
    // How much of it the player has.
    virtual std::int32_t resourceCount() const = 0;
    virtual std::shared_ptr<Icon> resourceIcon() const = 0;
    virtual korv::localization::Lkey<> resourceName() const = 0;
    virtual korv::localization::Lkey<> resourceDescription() const = 0;
    virtual SpecialRewardType type() const = 0;
    virtual ItemStackCategory itemStackCategory() const { return ItemStackCategory::Other; }
};

// A config that supplies its own icon for display-only (Fake) stacks.
class IFakeIcon {
public:
    virtual ~IFakeIcon() = default;
    virtual std::shared_ptr<Icon> fakeIcon() const = 0;
    virtual ItemStackCategory itemStackCategory() const { return ItemStackCategory::Other; }
};

}  // namespace tamrows
