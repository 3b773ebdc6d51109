#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The permanent shelf that shows a page of packages per daily period, chosen by the player's
// payment group and sleeping flag. Started automatically by the client.
class DailyOffers : public OfferBase {
public:
    // One package of a page.
    class GroupOfferInfo {
    public:
        std::shared_ptr<OfferPurchaseData> offer;
        // The look of the package card.
        std::int32_t style = 0;
        // How often the package can be bought per period.
        std::int32_t purchasesCount = 1;
        DiscountDisplayMode displayMode = DiscountDisplayMode::Discount;
        // Shown with the discount.
        std::int32_t extraInfoValue = 0;

        BOOST_DESCRIBE_CLASS(GroupOfferInfo, (), (offer, style, purchasesCount, displayMode, extraInfoValue), (), ())
    };

    // The pages of one payment group.
    class PurchaseGroup {
    public:
        enum class SortType : std::int32_t { Ascending = 0, Descending = 1, RandomSortType = 999 };

        // Not read by the rules.
        korv::Duration lastBuyTimeout;
        // Packages per page.
        std::int32_t offersCount = 0;
        SortType sortType = SortType::Ascending;
        // The pages one after another.
        std::vector<GroupOfferInfo> offerInfos;

        BOOST_DESCRIBE_NESTED_ENUM(SortType, Ascending, Descending, RandomSortType)
        BOOST_DESCRIBE_CLASS(PurchaseGroup, (), (lastBuyTimeout, offersCount, sortType, offerInfos), (), ())
    };

    // The client's pop-up pressure.
    class ForceShowSettings {
    public:
        bool isEnabled = false;
        // The least time between two forced showings.
        korv::Duration showDuration;
        // Forced showings per client run.
        std::int32_t maxPerSession = 0;

        BOOST_DESCRIBE_CLASS(ForceShowSettings, (), (isEnabled, showDuration, maxPerSession), (), ())
    };

    // The length of a sale inside one period.
    korv::Duration duration = korv::Duration::Hours(24);
    // One entry per payment group of paying players (clamped).
    std::vector<PurchaseGroup> groups;
    // The same for sleeping players.
    std::vector<PurchaseGroup> sleepingGroups;
    // The anchor of the daily periods.
    korv::Timestamp startTime;
    // The level needed to start.
    std::int32_t minLevel = 0;
    ForceShowSettings forceShow;

    BOOST_DESCRIBE_CLASS(DailyOffers, (OfferBase), (duration, groups, sleepingGroups, startTime, minLevel, forceShow), (), ())
};

}  // namespace tamrows::configs
