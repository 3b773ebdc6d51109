#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

// The permanent shelf that shows a page of packages per daily period, chosen by the player's
// payment group and sleeping flag. Started automatically by the client.
class DailyOffers : public OfferBase, public IAutoStartOffer, public IHasPrerequisites {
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

        // The next page: variant + 1 while offersCount x (variant + 1) is below the number of
        // entries, else 0.
        void AdvanceVariant(OfferInfo& state) const;
        // The page of the record's variant (variant - 1; the last full page for variant 0): the
        // offersCount entries from the page's start, without entries whose offer is unset.
        // Entries after the last full page never show.
        std::vector<const GroupOfferInfo*> GetOfferInfos(const OfferInfo& state) const;
        // The offers of GetOfferInfos, in order.
        std::vector<const IPurchaseData*> GetAllPurchases(const OfferInfo& state) const;
        // GetOfferInfos by the price in cents of each package's price point (0 without one):
        // ascending for Ascending, descending otherwise; RandomSortType picks Ascending for an even
        // fixed variation of the record's ends and Descending for an odd one, drawing nothing.
        // Equal prices keep their page order.
        std::vector<const GroupOfferInfo*> GetSortedOfferInfos(const OfferInfo& state) const;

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

    // Reports (logs) every purchase group with offersCount below 1 and a non-empty page list,
    // which would never show a package; then the base initialisation.
    void Init() override;

    // Level(minLevel), or the level of the active daily-offer level A/B action.
    Requirement requirement() const override;
    // startTime while now is earlier; else startTime + the whole days elapsed since + duration.
    korv::Timestamp StartOfferTime() const;
    // Stores the payments module's group and sleeping flag in the record, then their group.
    const PurchaseGroup* CalculatePurchaseGroup(OfferInfo& state) const;
    // The group list for the sleeping flag (replaced by the active daily-offer replacement A/B
    // action, and that by the active offer-segments A/B test), at the group clamped to the list;
    // null for an empty list.
    const PurchaseGroup* GetPurchaseGroup(std::int32_t group, bool isSleeping) const;
    // The first entry of the record's group whose offer is the purchase, or null.
    const GroupOfferInfo* GetPurchaseInfo(const OfferInfo& state, const IPurchaseData& purchase) const;
    // The payments of this purchase since the start of the current sale (ends minus duration).
    std::int32_t GetPurchasesCount(const OfferInfo& state, const IPurchaseData& purchase) const;

    // A package stays on sale while its payments this period stay below its purchasesCount;
    // otherwise it leaves the sale, and with none left the offer hides until now (the client
    // activates it again at once, showing the next page). Never Completed by a purchase.
    void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const override;
    // Hidden at now; the next activation shows the next page.
    void OnTimeout(OfferInfo& state) const override;
    // With a group: the next page on sale until StartOfferTime; without: no purchases, Hidden
    // until StartOfferTime.
    void OnActivate(OfferInfo& state) const override;
    // variant 0, OnActivate, startCount + 1.
    void OnStart(OfferInfo& state) const override;
    bool HasLastChance(const OfferInfo&) const override { return false; }
    bool showIconBackground() const override { return false; }

    BOOST_DESCRIBE_CLASS(DailyOffers, (OfferBase), (duration, groups, sleepingGroups, startTime, minLevel, forceShow), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyOffers)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyOffers::ForceShowSettings)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyOffers::GroupOfferInfo)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyOffers::PurchaseGroup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyOffers::PurchaseGroup::SortType)
