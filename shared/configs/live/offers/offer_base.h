#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/country.h"

namespace tamrows::configs {

// The state of a player's offer record: None 0 (no record or reset), Hidden 1 (waiting for its
// next activation), Active 2 (on sale), Ended 3 (timed out or cancelled), Completed 4 (finished by
// a purchase or a claimed reward).
enum class OfferState : std::int32_t { None = 0, Hidden = 1, Active = 2, Ended = 3, Completed = 4 };
BOOST_DESCRIBE_ENUM(OfferState, None, Hidden, Active, Ended, Completed)

// Where the HUD lists an offer's icon.
enum class TemporaryEventListTarget : std::int32_t { None = 0, OfferCarouselMain = 1, OfferCarouselSecond = 2, RightList = 3 };
BOOST_DESCRIBE_ENUM(TemporaryEventListTarget, None, OfferCarouselMain, OfferCarouselSecond, RightList)

// How an offer screen shows a package's saving.
enum class DiscountDisplayMode : std::int32_t { Discount = 0, Value = 1, Profit = 2, None = 3 };
BOOST_DESCRIBE_ENUM(DiscountDisplayMode, Discount, Value, Profit, None)

// The base of every offer kind: a time-limited shop proposal. The config holds no player state;
// the player's state of one offer is its record in the offers module. Read-only after loading.
class OfferBase : public GameItem {
public:
    // The least time between two automatic showings of the offer's screen.
    korv::Duration screenShowCooldown = korv::Duration::Hours(12);
    // A new profile day of the offers module sets the record's start count to 0.
    bool resetStartCountInNewDay = false;
    // The client shows the screen at once on activation, outside pop-up batching.
    bool alwaysShowScreenOnActivation = false;
    // Where the HUD lists the offer's icon.
    TemporaryEventListTarget listTarget = TemporaryEventListTarget::OfferCarouselMain;

    // Every kind is a concrete subclass.
    ~OfferBase() override = 0;

    BOOST_DESCRIBE_CLASS(OfferBase, (GameItem),
                         (screenShowCooldown, resetStartCountInNewDay, alwaysShowScreenOnActivation, listTarget), (), ())
};
inline OfferBase::~OfferBase() = default;

// The base of offers that sell nothing themselves (the offer chain).
class VirtualOffer : public OfferBase {
public:
    ~VirtualOffer() override = 0;

    BOOST_DESCRIBE_CLASS(VirtualOffer, (OfferBase), (), (), ())
};
inline VirtualOffer::~VirtualOffer() = default;

// Country segments that several offer kinds use to choose their purchase group: the segment of a
// player is the 1-based position of the first segment listing the login country, 0 for none. A
// data asset referenced by offers, not a config item.
class OfferSegmentation : public korv::DataAsset {
public:
    // One segment: the login countries it takes.
    class Segment {
    public:
        std::vector<Country> countries;

        BOOST_DESCRIBE_CLASS(Segment, (), (countries), (), ())
    };

    std::vector<Segment> segments;

    BOOST_DESCRIBE_CLASS(OfferSegmentation, (korv::DataAsset), (segments), (), ())
};

// Raised as a server event whenever an Active offer becomes Ended or Completed.
struct OfferCompletionEvent {
    OfferState newState = OfferState::None;
    std::shared_ptr<OfferBase> offer;
};

}  // namespace tamrows::configs
