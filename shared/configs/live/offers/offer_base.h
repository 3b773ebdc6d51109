#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/offer_state.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/country.h"
#include "shared/profile/icon.h"

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::configs {

class OfferBase;
class PaymentPreProcessInfo;

// Where the HUD lists an offer's icon.
enum class TemporaryEventListTarget : std::int32_t { None = 0, OfferCarouselMain = 1, OfferCarouselSecond = 2, RightList = 3 };
BOOST_DESCRIBE_ENUM(TemporaryEventListTarget, None, OfferCarouselMain, OfferCarouselSecond, RightList)

// How an offer screen shows a package's saving.
enum class DiscountDisplayMode : std::int32_t { Discount = 0, Value = 1, Profit = 2, None = 3 };
BOOST_DESCRIBE_ENUM(DiscountDisplayMode, Discount, Value, Profit, None)

// A named look of an offer (the calendar offers' styles, CalendarOffer::CalendarOfferStyle); a
// style without a name is the default one.
class CalendarOfferStyle {
public:
    std::string name;
    // The offer screen's scene.
    AssetReferenceScene skin;
    std::shared_ptr<Icon> icon;

    // True for the nameless style.
    bool IsDefault() const noexcept { return name.empty(); }

    BOOST_DESCRIBE_CLASS(CalendarOfferStyle, (), (name, skin, icon), (), ())
};

// The arguments of the offers module's interaction request (collect a gift, claim a bonus, start
// the next chain step): the offer and the kind's argument, a slot or task number. The module
// completes it; the rules take this form.
struct InteractWithOffer {
    std::shared_ptr<OfferBase> offer;
    std::int32_t p = 0;
};

// The base of every offer kind: a time-limited shop proposal. The config holds no player state;
// the player's state of one offer is its record (OfferInfo) in the offers module, which calls the
// virtual operations below with it. Read-only after loading; the operations run inside a request
// on the profile's thread and change only the record they are given.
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

    // The look for the record (null for none): a nameless style with GetDefaultScreenSkin() and
    // the offer's icon.
    virtual CalendarOfferStyle GetStyleFromInfo(const OfferInfo* state) const;
    // The offer screen's default scene; none.
    virtual AssetReferenceScene GetDefaultScreenSkin() const { return {}; }
    // Before a payment: true; a kind that prices its purchase from its state fills info.rewards
    // and may refuse with false.
    virtual bool CalculatePreProcessInfo(OfferInfo& state, const IPurchaseData& purchase, PaymentPreProcessInfo& info) const;
    // After a payment: Completed at now.
    virtual void OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const;
    // The sale's end: Ended, keeping ends.
    virtual void OnTimeout(OfferInfo& state) const;
    // Cancelled: Ended at the earlier of now and ends.
    virtual void OnCancel(OfferInfo& state) const;
    // The module's interaction request on an Active record; nothing.
    virtual void OnInteract(OfferInfo& state, const InteractWithOffer& request) const;
    // Chooses the purchases and calls Activate or SetState. Every selling kind overrides it; the
    // base leaves the record as it is.
    virtual void OnActivate(OfferInfo& state) const;
    // A fresh record: OnActivate, then startCount + 1.
    virtual void OnStart(OfferInfo& state) const;
    // Whether the client shows a last-chance pop-up when the sale ends; true.
    virtual bool HasLastChance(const OfferInfo& state) const;
    // When true the client does not activate the Hidden offer while any offer is Active; false.
    virtual bool waitOtherOffers() const { return false; }
    // The HUD icon's background; true.
    virtual bool showIconBackground() const { return true; }
    // When true the client starts the offer only on devices that may show ads; false.
    virtual bool requireAdsAvailable() const { return false; }
    // When true the client shows the offer before the store is ready; false.
    virtual bool isNonMonetizationOffer() const { return false; }
    // Whether the client opens a screen for the offer; true.
    virtual bool hasScreen() const { return true; }
    // listTarget.
    virtual TemporaryEventListTarget GetListTarget() const { return listTarget; }
    // Discount.
    virtual DiscountDisplayMode GetDiscountDisplayMode(const OfferInfo& state) const;
    // 0; the client shows the screen automatically only for 0 or more, and again when it rises.
    virtual std::int32_t GetAutoShowValue(const OfferInfo& state) const;
    // The HUD exclamation mark; false.
    virtual bool NeedShowExcMark(const OfferInfo& state) const;
    // True; the module's validation deletes an Active record for which this is false.
    virtual bool ValidateExistence(const OfferInfo& state) const;

    // The only way offers change the record's state. Entering Active from another state is a
    // start ("OfferStart"); leaving Active for Ended or Completed sends "OfferEnd" or
    // "OfferComplete" and then raises OfferCompletionEvent; every other change is silent. The
    // statistics event (only with non-null purchases) carries the JSON array of the purchases' ids
    // as payment package, the offer, the record's starter as source and "timestamp_offer_end" (the
    // new ends for a start, the old one otherwise).
    void SetState(OfferInfo& state, OfferState newState, korv::Timestamp ends) const;
    // Puts the purchases on sale (replaced as the active purchase-replacement A/B test lists them)
    // and makes the record Active, keeping ends.
    void Activate(OfferInfo& state, std::vector<const IPurchaseData*> purchases) const;
    // Sends "OfferGiftReceived" with the offer and the fields "category" and "ordinal".
    void SendOfferGiftReceivedEvent(const std::string& category, std::int32_t ordinal) const;
    // The current profile's record of this offer when it exists and is Active; else null (also
    // without a current profile).
    OfferInfo* TryGetActiveOfferState() const;

    // The kind's own state object of type T in the record's data: created with T's default
    // constructor and stored when missing; null for a null record. Throws NotSupportedException
    // when the record holds a value of another type.
    template <class T>
    static T* GetOrCreateOfferState(OfferInfo* state) {
        if (state == nullptr) return nullptr;
        if (T* value = state->data.TryGetPtr<T>()) return value;
        state->data.Set(T{});
        return state->data.TryGetPtr<T>();
    }
    // The kind's state object of type T in the record's data, or null when the record is null or
    // holds none.
    template <class T>
    static T* TryGetOfferState(OfferInfo* state) {
        return state == nullptr ? nullptr : state->data.TryGetPtr<T>();
    }

    BOOST_DESCRIBE_CLASS(OfferBase, (GameItem),
                         (screenShowCooldown, resetStartCountInNewDay, alwaysShowScreenOnActivation, listTarget), (), ())
};
inline OfferBase::~OfferBase() = default;

// An offer the client starts on its own when the player has no record of it and its requirement
// holds, with no end time (the offer sets its own).
class IAutoStartOffer {
public:
    virtual ~IAutoStartOffer() = default;
};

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

    // The 1-based position of the first segment whose countries hold the current player's login
    // country; 0 when none does.
    std::int32_t GetSegment() const;
    // `def` when no segmentation is set, else its GetSegment() (0 when none matches, not `def`).
    static std::int32_t GetSegment(const OfferSegmentation* segmentation, std::int32_t def);

    BOOST_DESCRIBE_CLASS(OfferSegmentation, (korv::DataAsset), (segments), (), ())
};

// Raised as a server event whenever an Active offer becomes Ended or Completed: the new state and
// the offer.
struct OfferCompletionEvent {
    OfferState newState = OfferState::None;
    std::shared_ptr<OfferBase> offer;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DiscountDisplayMode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferBase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferSegmentation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferSegmentation::Segment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TemporaryEventListTarget)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::VirtualOffer)
