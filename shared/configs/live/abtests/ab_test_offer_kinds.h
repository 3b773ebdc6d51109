#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

// The A/B test kinds that change bank bundles, price points, purchases, offer segments, offer
// nodes and offer skins.

// Hides and shows bank bundles and sets the best bundle per purchase group.
class ABTestBankBundles : public ABTest {
public:
    std::vector<std::shared_ptr<BundlePurchaseData>> bundlesToHide;
    std::vector<std::shared_ptr<BundlePurchaseData>> bundlesToShow;
    std::vector<std::shared_ptr<BundlePurchaseData>> bestBundleForPurchaseGroup;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestBankBundles, (ABTest), (bundlesToHide, bundlesToShow, bestBundleForPurchaseGroup), (), ())
};

// Replaces price points: every purchase's price point listed as a `from` is read as its `to`.
class ABTestChangeAllPricepoints : public ABTest {
public:
    class PricepointReplacement {
    public:
        std::shared_ptr<Pricepoint> from;
        std::shared_ptr<Pricepoint> to;

        BOOST_DESCRIBE_CLASS(PricepointReplacement, (), (from, to), (), ())
    };

    std::vector<PricepointReplacement> replacements;

    // Rebuilds the from-to map (a later entry for the same `from` wins; entries without a `from`
    // are skipped), then runs the base initialisation.
    void Init() override;
    // The replacement of `from` when one is listed; false (and `to` unchanged) otherwise.
    bool TryGetReplacement(const Pricepoint* from, std::shared_ptr<Pricepoint>& to) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestChangeAllPricepoints, (ABTest), (replacements), (), ())

private:
    std::vector<std::pair<const Pricepoint*, std::shared_ptr<Pricepoint>>> replacementMap_;
};

// For listed offer nodes, `disabled` replaces the node's own flag.
class ABTestENodeOfferExists : public ABTest {
public:
    std::vector<std::shared_ptr<ENodeOffer>> offers;
    bool disabled = false;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestENodeOfferExists, (ABTest), (offers, disabled), (), ())
};

// One offer node and the offer it starts instead.
class ReplaceOffer {
public:
    std::shared_ptr<ENodeOffer> node;
    std::shared_ptr<OfferBase> testOffer;

    BOOST_DESCRIBE_CLASS(ReplaceOffer, (), (node, testOffer), (), ())
};

// The first entry for an offer node gives the offer it starts.
class ABTestENodeOfferReplace : public ABTest {
public:
    std::vector<ReplaceOffer> offers;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestENodeOfferReplace, (ABTest), (offers), (), ())
};

// Replaces the purchases of offers and passports.
class ABTestOfferPurchaseReplacement : public ABTest {
public:
    class PurchaseReplacement {
    public:
        std::shared_ptr<PurchaseData> from;
        std::shared_ptr<PurchaseData> to;

        BOOST_DESCRIBE_CLASS(PurchaseReplacement, (), (from, to), (), ())
    };

    std::vector<PurchaseReplacement> replacements;

    // The first entry whose `from` is the purchase and whose `to` is set replaces it (true when
    // replaced); entries without a `to` are passed over.
    bool GetReplacement(const IPurchaseData*& purchase) const;
    // The same from `to` back to `from`.
    bool GetReverseReplacement(const IPurchaseData*& purchase) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestOfferPurchaseReplacement, (ABTest), (replacements), (), ())
};

// Changes the purchases and segment kind of simple, piggy-bank, three-in-one, daily and infinity
// offers.
class ABTestOfferSegments : public ABTest {
public:
    class SimpleOfferUpdate {
    public:
        std::shared_ptr<SimpleOffer> offer;
        std::vector<PurchasePair> groups;
        std::vector<PurchasePair> sleepingGroups;

        BOOST_DESCRIBE_CLASS(SimpleOfferUpdate, (), (offer, groups, sleepingGroups), (), ())
    };
    class PiggyBankOfferUpdate {
    public:
        std::shared_ptr<PiggyBankOffer> offer;
        std::vector<PiggyBankOffer::PiggyBankPurchaseGroupVariant> variants;
        std::vector<PiggyBankOffer::PiggyBankPurchaseGroupVariant> variantsSleeping;

        BOOST_DESCRIBE_CLASS(PiggyBankOfferUpdate, (), (offer, variants, variantsSleeping), (), ())
    };
    class ThreeInOneOfferUpdate {
    public:
        std::shared_ptr<ThreeInOneOffer> offer;
        std::vector<ThreeInOneOffer::PaymentGroupConfig> paymentGroups;
        std::vector<ThreeInOneOffer::PaymentGroupConfig> paymentGroupsSleeping;

        BOOST_DESCRIBE_CLASS(ThreeInOneOfferUpdate, (), (offer, paymentGroups, paymentGroupsSleeping), (), ())
    };

    std::vector<SimpleOfferUpdate> simpleOffers;
    std::vector<PiggyBankOfferUpdate> piggyBankOfferUpdates;
    std::vector<ThreeInOneOfferUpdate> threeInOneofferUpdates;
    std::vector<DailyOffers::PurchaseGroup> groups;
    std::vector<DailyOffers::PurchaseGroup> sleepingGroups;
    std::shared_ptr<InfinityOffers> infinityOffer;
    std::vector<InfinityOffers::PurchaseGroup> infinityOfferGroups;
    std::vector<InfinityOffers::PurchaseGroup> infinityOfferSleepingGroups;

    // Rebuilds the map from simple offer to its update (a later update for the same offer wins;
    // updates without an offer are skipped), then runs the base initialisation.
    void Init() override;
    // The update of `offer`, or null when it is not listed.
    const SimpleOfferUpdate* SimpleOfferUpdateOf(const SimpleOffer* offer) const;
    // For a listed simple offer, the pair at the player's payment group (PaymentsData::
    // GetPaymentsGroup; sleepingGroups when that answers sleeping), clamped to the list, and true;
    // false and an empty pair for an offer not listed or an empty list.
    bool GetSimpleOfferPurchases(const SimpleOffer& simpleOffer, PurchasePair& pair) const;
    // For the first update of the piggy-bank offer, the variant at info.group (clamped) of variants,
    // or of variantsSleeping when info.isSleeping, and true; false (variant unchanged) otherwise.
    bool GetPiggyBankOfferPurchases(const PiggyBankOffer& offer, const OfferInfo& info,
                                    PiggyBankOffer::PiggyBankPurchaseGroupVariant& variant) const;
    // The first update of the three-in-one offer and true; null and false when none lists it.
    bool GetThreeInOneOfferPurchases(const ThreeInOneOffer& offer, const ThreeInOneOfferUpdate*& offerUpdate) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestOfferSegments, (ABTest),
                         (simpleOffers, piggyBankOfferUpdates, threeInOneofferUpdates, groups, sleepingGroups, infinityOffer,
                          infinityOfferGroups, infinityOfferSleepingGroups),
                         (), ())

private:
    // Simple offer to the index of its update in simpleOffers.
    std::vector<std::pair<const SimpleOffer*, std::size_t>> simpleOfferMap_;
};

// Changes the skins of offer screens.
class ABTestOfferSkin : public ABTest {
public:
    class SkinChangeParams {
    public:
        std::shared_ptr<OfferBase> offer;
        // The scene the client's offer screen loads.
        AssetReferenceScene skin;

        BOOST_DESCRIBE_CLASS(SkinChangeParams, (), (offer, skin), (), ())
    };

    std::vector<SkinChangeParams> skins;

    // The skin of the first entry for the offer and true; false (skin unchanged) without one.
    bool HasAbSkin(const OfferBase& offer, AssetReferenceScene& skin) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestOfferSkin, (ABTest), (skins), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestBankBundles)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestChangeAllPricepoints)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestChangeAllPricepoints::PricepointReplacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestENodeOfferExists)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestENodeOfferReplace)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferPurchaseReplacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferPurchaseReplacement::PurchaseReplacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSegments)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSegments::PiggyBankOfferUpdate)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSegments::SimpleOfferUpdate)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSegments::ThreeInOneOfferUpdate)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSkin)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestOfferSkin::SkinChangeParams)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ReplaceOffer)
