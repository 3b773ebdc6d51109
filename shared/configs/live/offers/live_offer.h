#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/icon.h"
#include "shared/profile/requirement.h"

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

// Lookups over authored rows.
class LiveOfferRowExtensions {
public:
    // Binary search over rows sorted by ascending index: true with `row` pointing at the row of
    // that index, else false with `row` null.
    template <class TRow>
    static bool TryFindByIndex(std::span<const TRow> rows, std::int32_t index, const TRow*& row) {
        const auto found = std::lower_bound(rows.begin(), rows.end(), index,
                                            [](const TRow& entry, std::int32_t key) { return entry.index < key; });
        row = found != rows.end() && found->index == index ? &*found : nullptr;
        return row != nullptr;
    }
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
    // The owning offer's "OfferGiftReceived" statistics event.
    void SendOfferGiftReceivedEvent(const std::string& category, std::int32_t ordinal) const;

    BOOST_DESCRIBE_CLASS(LiveOfferVariant, (), (segmentation, purchases, icon, style, screenSkin, lastChance), (), ())
};

// One start-up of a live offer: when and under which conditions it may start and which version.
// The offer calendar starts the offer with its duration, end time and version once its
// requirement is met.
class LiveOfferStartup : public IOfferStartup, public IHasPrerequisites {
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

    // The owner offer.
    std::shared_ptr<OfferBase> GetOffer() const override;
    // duration, cut so that now plus it does not pass endTime when clampDurationByEndTime is set.
    korv::Duration GetDuration() const override;
    korv::Timestamp GetEndTime() const override { return endTime; }
    // Null: the offer's own style.
    std::optional<std::string> GetStyle() const override { return std::nullopt; }
    std::int32_t GetVersion() const override { return version; }
    // The first that blocks: no owner (closed); the offer's record ended after startTime (the
    // limit: this start-up has run); startTime; endTime set and passed (closed); the offer's
    // minLevel; the conditions; no variant of the version for the player (closed).
    Requirement requirement() const override;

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

    // Sets the owner of every start-up, then the base initialisation; start-up conditions of
    // unknown types are reported with the offer's name.
    void Init() override {
        OfferBase::Init();
        for (LiveOfferStartup& startup : calendar) {
            startup.offer = this;
            SegmentationExtensions::ReportUnknownTypes(startup.conditions, name());
        }
    }
    // None when a variant of the version would match the player now, else closed.
    virtual Requirement GetSegmentationRequirement(std::int32_t version) const = 0;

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

    // Sorted by ascending version number (Init sorts them, stably, as a file may list them in any
    // order).
    std::vector<Version> versions;

    ~LiveOffer() override = 0;

    // The version numbered `version`; when there is none and `nearestIfNotFound`, the first with
    // a higher number, else the highest; null without versions or when not found otherwise.
    const Version* GetVersion(std::int32_t version, bool nearestIfNotFound) const {
        const auto found = std::lower_bound(versions.begin(), versions.end(), version,
                                            [](const Version& entry, std::int32_t key) { return entry.version < key; });
        if (found != versions.end() && found->version == version) return &*found;
        if (!nearestIfNotFound || versions.empty()) return nullptr;
        return found != versions.end() ? &*found : &versions.back();
    }
    // The variant the player would get now: in the version found for `version` (nearest), which
    // `version` becomes, the first variant whose audience passes, with its position in `groupId`;
    // null when there is none.
    const T* GetVariant(std::int32_t& version, std::int32_t& groupId) const {
        groupId = 0;
        const Version* found = GetVersion(version, true);
        if (!found) return nullptr;
        version = found->version;
        for (std::size_t i = 0; i < found->segments.size(); ++i) {
            if (SegmentationExtensions::Check(found->segments[i].segmentation)) {
                groupId = static_cast<std::int32_t>(i);
                return &found->segments[i];
            }
        }
        return nullptr;
    }
    // The variant a record holds: in the version found for info.version (nearest), the variant
    // at info.group clamped to the list; null without one.
    const T* GetActiveVariant(const OfferInfo& info) const {
        const Version* found = GetVersion(info.version, true);
        if (!found || found->segments.empty()) return nullptr;
        const auto last = static_cast<std::int32_t>(found->segments.size()) - 1;
        return &found->segments[static_cast<std::size_t>(std::clamp(info.group, 0, last))];
    }
    // The same for the current profile's record of this offer; null without one.
    const T* GetActiveVariant() const {
        const IOfferFacts* facts = IOfferFacts::Current();
        const OfferInfo* info = facts ? facts->GetRecord(*this) : nullptr;
        return info ? GetActiveVariant(*info) : nullptr;
    }

    // Activation: chooses the variant of the record's version (the highest for a version below
    // 1) and stores its position, style and version in the record before the kind's hook; without
    // a variant the offer ends now.
    void OnActivate(OfferInfo& state) const override {
        std::int32_t version = state.version < 1 ? std::numeric_limits<std::int32_t>::max() : state.version;
        std::int32_t group = 0;
        const T* variant = GetVariant(version, group);
        if (!variant) {
            this->SetState(state, OfferState::Ended, korv::Timestamp::Now());
            return;
        }
        state.group = group;
        state.style = variant->style;
        state.version = version;
        OnActivate(state, *variant);
    }
    // The kind's hook with the chosen variant; the base puts the variant's purchases on sale.
    virtual void OnActivate(OfferInfo& state, const T& variant) const {
        std::vector<const IPurchaseData*> purchases;
        purchases.reserve(variant.purchases.size());
        for (const LiveOfferPurchase& purchase : variant.purchases) purchases.push_back(&purchase);
        this->Activate(state, std::move(purchases));
    }
    // A nameless style with the active variant's screen skin and icon; the base's without one.
    CalendarOfferStyle GetStyleFromInfo(const OfferInfo* state) const override {
        const T* variant = state ? GetActiveVariant(*state) : nullptr;
        if (!variant) return OfferBase::GetStyleFromInfo(state);
        CalendarOfferStyle style;
        style.skin = variant->screenSkin;
        style.icon = variant->icon;
        return style;
    }
    // While ends plus the active variant's lastChance has not passed; false for a zero period or
    // without a variant.
    bool HasLastChance(const OfferInfo& state) const override {
        const T* variant = GetActiveVariant(state);
        if (!variant || variant->lastChance.value == 0) return false;
        return !(state.ends + variant->lastChance).Passed();
    }
    // The active variant's mode; Discount without one.
    DiscountDisplayMode GetDiscountDisplayMode(const OfferInfo& state) const override {
        const T* variant = GetActiveVariant(state);
        return variant ? variant->discountDisplayMode() : DiscountDisplayMode::Discount;
    }
    // An active variant exists.
    bool ValidateExistence(const OfferInfo& state) const override { return GetActiveVariant(state) != nullptr; }
    Requirement GetSegmentationRequirement(std::int32_t version) const override {
        std::int32_t group = 0;
        return GetVariant(version, group) ? Requirement::None() : Requirement::Closed();
    }

    // x's version number compared with y's.
    static int Compare(const Version& x, const Version& y) noexcept {
        return x.version < y.version ? -1 : x.version > y.version ? 1 : 0;
    }

    // After the base initialisation, sorts the versions by Compare (stably: of two versions with
    // one number the first listed is the one found, and the other is logged as an error), then owns
    // every variant of every version, runs its initialisation and registers its purchases with the
    // purchase registry.
    void Init() override {
        LiveOffer<>::Init();
        std::stable_sort(versions.begin(), versions.end(), [](const Version& x, const Version& y) { return Compare(x, y) < 0; });
        for (std::size_t i = 1; i < versions.size(); ++i) {
            if (Compare(versions[i - 1], versions[i]) != 0) continue;
            korv::Logger::Current().LogError("[LiveOffer] " + this->name() + ": version " + std::to_string(versions[i].version) +
                                             " is listed more than once; the first one is used");
        }
        for (Version& version : versions) {
            for (T& variant : version.segments) {
                variant.owner = this;
                SegmentationExtensions::ReportUnknownTypes(variant.segmentation, this->name());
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

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOffer<void>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferFreeReward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferIgnoreRow)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferPurchase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferRow)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferScoreAward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LiveOfferVariant)
