#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// Live offers: LiveOffer<> is the untyped base, LiveOffer<T> the offer with variants of kind T.
template <class T = void>
class LiveOffer;

// One authored row of a live-offer variant, placed at its index.
class LiveOfferRow {
public:
    virtual ~LiveOfferRow() = default;

    std::int32_t index = 0;

    // Whether the authoring tool gives the row the next index number (1) or not (0).
    virtual std::int32_t incrementIndex() const { return 1; }

    BOOST_DESCRIBE_CLASS(LiveOfferRow, (), (index), (), ())
};

// A row that takes no index.
class LiveOfferIgnoreRow : public LiveOfferRow {
public:
    std::int32_t incrementIndex() const override { return 0; }

    BOOST_DESCRIBE_CLASS(LiveOfferIgnoreRow, (LiveOfferRow), (), (), ())
};

// Free rewards at a line position.
class LiveOfferFreeReward : public LiveOfferRow {
public:
    std::vector<ItemStack> rewards;

    BOOST_DESCRIBE_CLASS(LiveOfferFreeReward, (LiveOfferRow), (rewards), (), ())
};

// A score award row: index = the score, rewards = its awards.
class LiveOfferScoreAward : public LiveOfferRow {
public:
    std::vector<ItemStack> rewards;
    std::shared_ptr<Icon> icon;

    std::int32_t incrementIndex() const override { return 0; }

    BOOST_DESCRIBE_CLASS(LiveOfferScoreAward, (LiveOfferRow), (rewards, icon), (), ())
};

// A store purchase of a live-offer variant; registered with the purchase registry by its offer's
// initialisation so that payments find their way back to the offer.
class LiveOfferPurchase : public LiveOfferRow, public detail::PurchaseIdentity, public IOfferPurchaseData {
public:
    // The store purchase id.
    std::string purchaseId;
    AssetReference<Sprite> purchaseIcon;
    std::shared_ptr<Pricepoint> pricepoint;
    // The crossed-out price.
    std::shared_ptr<Pricepoint> priceWithoutDiscount;
    // The advertised discount.
    std::int32_t discount = 0;
    std::vector<ItemStack> rewards;

    // The offer handling this purchase (when one does) becomes info.purchasable; adds rewards;
    // true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    // 1 for premium currency, else 0.
    float GetCurrencyValue(CurrencyType type) const override { return type == CurrencyType::Cash ? 1.0f : 0.0f; }
    // Awards rewards (secondary energy as normal energy while no expedition uses it) and hands the
    // payment to the offers module; true.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;
    // True.
    bool Purchasable() const override { return true; }
    std::int32_t GetDiscount() const override { return discount; }
    std::shared_ptr<Pricepoint> GetPriceWithoutDiscount() const override { return priceWithoutDiscount; }
    const std::vector<ItemStack>& GetRewards() const override { return rewards; }
    // pricepoint.
    std::shared_ptr<Pricepoint> GetPricepoint() const override { return pricepoint; }

    BOOST_DESCRIBE_CLASS(LiveOfferPurchase, (LiveOfferRow),
                         (purchaseId, purchaseIcon, pricepoint, priceWithoutDiscount, discount, rewards), (), ())

protected:
    std::optional<std::string> PurchaseIdText() const override { return purchaseId; }
    const AssetReference<Sprite>& PurchaseIconRef() const override { return purchaseIcon; }
};

// The base of every variant kind: its audience, purchases and look.
class LiveOfferVariant {
public:
    virtual ~LiveOfferVariant() = default;

    // The owning offer (run time, set by its initialisation).
    LiveOffer<>* owner = nullptr;
    // The audience; an empty list matches everybody.
    std::vector<Segmentation> segmentation;
    // The purchases shown in this variant.
    std::vector<LiveOfferPurchase> purchases;
    std::shared_ptr<Icon> icon;
    // Copied into the offer record at activation.
    std::optional<std::string> style;
    // The offer screen's layout.
    AssetReferenceScene screenSkin;
    // The last-chance period after the offer's end; zero disables it.
    korv::Duration lastChance = korv::Duration::Days(3);

    // Discount in the base.
    virtual DiscountDisplayMode discountDisplayMode() const { return DiscountDisplayMode::Discount; }
    // The variant's own initialisation, run by its offer's; the base does nothing.
    virtual void Init() {}

    BOOST_DESCRIBE_CLASS(LiveOfferVariant, (), (segmentation, purchases, icon, style, screenSkin, lastChance), (), ())
};

// One start-up of a live offer: when and under which conditions it may start and which version.
class LiveOfferStartup {
public:
    // The owning offer (run time, set by its initialisation).
    LiveOffer<>* offer = nullptr;
    // The earliest start.
    korv::Timestamp startTime;
    // The latest start and optional end clamp.
    korv::Timestamp endTime;
    // The running time of a start; zero runs until endTime.
    korv::Duration duration;
    // Cut the running time at endTime.
    bool clampDurationByEndTime = false;
    // The version to start; below 1 the latest.
    std::int32_t version = 0;
    // Extra audience conditions.
    std::vector<Segmentation> conditions;

    BOOST_DESCRIBE_CLASS(LiveOfferStartup, (), (startTime, endTime, duration, clampDurationByEndTime, version, conditions),
                         (), ())
};

// An offer whose content comes in numbered versions of audience-targeted variants, started by its
// own calendar of start-ups.
template <>
class LiveOffer<void> : public OfferBase {
public:
    // The player level a start-up requires.
    std::int32_t minLevel = 9;
    // The start-ups of this offer.
    std::vector<LiveOfferStartup> calendar;

    ~LiveOffer() override = 0;

    // Sets the owner of every start-up, then the base initialisation.
    void Init() override {
        OfferBase::Init();
        for (LiveOfferStartup& startup : calendar) startup.offer = this;
    }

    BOOST_DESCRIBE_CLASS(LiveOffer, (OfferBase), (minLevel, calendar), (), ())
};
inline LiveOffer<void>::~LiveOffer() = default;

// A live offer whose variants are of kind T (a LiveOfferVariant).
template <class T>
class LiveOffer : public LiveOffer<> {
    static_assert(std::is_base_of_v<LiveOfferVariant, T>, "live-offer variants derive from LiveOfferVariant");

public:
    // One numbered version: its variants in priority order.
    class Version {
    public:
        std::int32_t version = 0;
        std::vector<T> segments;

        BOOST_DESCRIBE_CLASS(Version, (), (version, segments), (), ())
    };

    // Sorted by ascending version number.
    std::vector<Version> versions;

    ~LiveOffer() override = 0;

    // x's version number compared with y's.
    static int Compare(const Version& x, const Version& y) noexcept {
        return x.version < y.version ? -1 : x.version > y.version ? 1 : 0;
    }

    // After the base initialisation, owns every variant of every version, runs its
    // initialisation and registers its purchases with the purchase registry.
    void Init() override {
        LiveOffer<>::Init();
        for (Version& version : versions) {
            for (T& variant : version.segments) {
                variant.owner = this;
                variant.Init();
                for (const LiveOfferPurchase& purchase : variant.purchases) PurchasesList::RegisterPurchase(purchase, this->name());
            }
        }
    }

    BOOST_DESCRIBE_CLASS(LiveOffer, (LiveOffer<>), (versions), (), ())
};
template <class T>
LiveOffer<T>::~LiveOffer() = default;

}  // namespace tamrows::configs
