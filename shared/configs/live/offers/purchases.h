#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/detail/purchase_identity.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/offers/purchase_data_serializer.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/economy/inventory.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// A store product: its id in the stores, its price in US cents and whether it is a subscription.
class Pricepoint : public GameItemComponent {
public:
    // The product id in the stores.
    std::string storeId;
    // The price in US cents.
    std::int32_t priceCents = 0;
    bool isSubscription = false;

    // storeId + " [$" + the price in dollars + "]" (editor).
    std::string displayName() const override;

    BOOST_DESCRIBE_CLASS(Pricepoint, (GameItemComponent), (storeId, priceCents, isSubscription), (), ())
};

class PricepointList;
// The generic base of the price point list.
using PricepointListBase = GameItemContainerSingleton<PricepointList, Pricepoint>;

// The one container of every price point.
class PricepointList : public PricepointListBase {
public:
    BOOST_DESCRIBE_CLASS(PricepointList, (PricepointListBase), (), (), ())
};

// One thing the player can buy with real money: its store price point, what it awards and how it
// is recorded. Kinds derive from it; records refer to a purchase by its purchaseId.
class PurchaseData : public GameItemComponent, public detail::PurchaseIdentity {
public:
    // The purchase's unique id, the key of the purchase registry.
    std::string purchaseId;
    // The store price point; null for none.
    std::shared_ptr<Pricepoint> pricepoint;
    // The icon of purchase buttons.
    AssetReference<Sprite> purchaseIcon;

    ~PurchaseData() override = 0;

    // The price point's price in cents; 0 without one.
    std::int32_t priceCents() const noexcept { return pricepoint ? pricepoint->priceCents : 0; }
    // The price point's store id, else purchaseId.
    const std::string& pricepointStoreId() const noexcept { return pricepoint ? pricepoint->storeId : purchaseId; }
    // purchaseId + " [$" + the price in dollars + "]" (editor).
    std::string displayName() const override;
    // pricepoint, or its replacement when the active price-point A/B test lists one.
    std::shared_ptr<Pricepoint> GetPricepoint() const override;
    // Whether the purchase may be offered now; true unless a kind says otherwise.
    bool Purchasable() const override { return true; }
    // Nothing to add; true unless a kind says otherwise.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    // 0 for every currency unless a kind says otherwise.
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // The base record of a confirmed payment: the statistics event "OfferTransaction" ("package_id"
    // = the store id of GetPricepoint(), the transaction id and "gross_amount_usd" of the
    // transaction's extra, the item from info.purchasable, this purchase's payment package); true.
    // Kinds award first and call it last.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(PurchaseData, (GameItemComponent), (purchaseId, pricepoint, purchaseIcon), (), ())

protected:
    std::optional<std::string> PurchaseIdText() const override { return purchaseId; }
    const AssetReference<Sprite>& PurchaseIconRef() const override { return purchaseIcon; }
};
inline PurchaseData::~PurchaseData() = default;

// The container of the bank's and the offers' purchase definitions, and the registry of the
// loaded configuration's purchases by purchase id (purchasesById: the list's and the live offers'
// purchases register themselves while the configuration initialises). Registry entries belong to
// the initialisation pass that registered them: a later pass starts from an empty registry, so a
// reload never finds a purchase of the old configuration. The registry does not own the purchases;
// the loaded configuration does. Filled on the start-up thread, read after.
class PurchasesList : public ComponentContainer<PurchaseData> {
public:
    // Registers every contained purchase under its purchaseId (a later one replaces an earlier
    // one), then owns the elements.
    void Init() override;

    // Registers a purchase under its id (a later one with the same id replaces an earlier one, and
    // the clash is logged as an error naming both owners). A purchase without an id is not
    // registered. `owner` names the config that defines the purchase, for that report.
    static void RegisterPurchase(const IPurchaseData& purchase, std::string owner);
    // The purchase with that id, or null (also for a null id).
    static const IPurchaseData* GetPurchaseByPurchaseId(const std::optional<std::string>& id);
    // The registered purchases and their ids, in order of first registration.
    static std::vector<const IPurchaseData*> GetAllPurchases();
    static std::vector<std::string> GetAllPurchaseIds();

    BOOST_DESCRIBE_CLASS(PurchasesList, (ComponentContainer<PurchaseData>), (), (), ())
};

// A bank bundle.
class BundlePurchaseData : public PurchaseData {
public:
    korv::localization::Lkey<> caption;
    std::vector<ItemStack> rewards;
    // Awarded in addition on the first payment of this purchase id.
    ItemStack firstPurchaseBonus;
    // The share of the dollar cost attributed to premium currency.
    float cashValue = 1.0f;
    // Shown discount.
    std::int32_t discount = 0;
    // Payments of this purchase id allowed; 0 for no limit.
    std::int32_t purchaseLimit = 0;
    // The player levels served (no limit while max is 0 or less).
    IntRange levelRange;
    // The payment groups served, both ends included.
    IntRange paymentGroupRange{0, 5};
    bool hidden = false;

    // Hidden or shown by the active bank-bundle A/B test (else by `hidden`), limited by
    // purchaseLimit payments of this id, by levelRange when its max is 1 or more, and by
    // paymentGroupRange unless it spans every group (min 0 or less, max above 4).
    bool Purchasable() const override;
    // Adds rewards; true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType type) const override { return type == CurrencyType::Cash ? cashValue : 0.0f; }
    // Awards rewards, and firstPurchaseBonus on the first payment of this purchase id; then the
    // base record.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(BundlePurchaseData, (PurchaseData),
                         (caption, rewards, firstPurchaseBonus, cashValue, discount, purchaseLimit, levelRange,
                          paymentGroupRange, hidden),
                         (), ())
};

// Premium currency.
class CashPurchaseData : public PurchaseData {
public:
    std::int32_t cashAmount = 0;
    bool hidden = false;

    bool Purchasable() const override { return !hidden; }
    // Adds cashAmount premium currency; true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType type) const override { return type == CurrencyType::Cash ? 1.0f : 0.0f; }
    // Awards cashAmount premium currency, then the base record.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(CashPurchaseData, (PurchaseData), (cashAmount, hidden), (), ())
};

// What offer screens read of an offer package.
class IOfferPurchaseData {
public:
    virtual ~IOfferPurchaseData() = default;
    // The advertised discount.
    virtual std::int32_t GetDiscount() const = 0;
    // The crossed-out price; null for none.
    virtual std::shared_ptr<Pricepoint> GetPriceWithoutDiscount() const = 0;
    // What the package awards.
    virtual const std::vector<ItemStack>& GetRewards() const = 0;
};

// A package of an offer.
class OfferPurchaseData : public PurchaseData, public IOfferPurchaseData {
public:
    std::int32_t discount = 0;
    std::vector<ItemStack> rewards;
    float cashValue = 1.0f;

    // The offer handling this purchase (when one does) becomes info.purchasable; adds rewards;
    // true.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType type) const override { return type == CurrencyType::Cash ? cashValue : 0.0f; }
    // Awards rewards (secondary energy as normal energy while no expedition uses it), hands the
    // payment to the offers module (the handling offer's OnPurchase), then the base record.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;
    std::int32_t GetDiscount() const override { return discount; }
    std::shared_ptr<Pricepoint> GetPriceWithoutDiscount() const override { return nullptr; }
    const std::vector<ItemStack>& GetRewards() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(OfferPurchaseData, (PurchaseData), (discount, rewards, cashValue), (), ())
};

// A package whose content the handling offer decides at payment time (the piggy bank).
class OfferDynamicPurchaseData : public PurchaseData {
public:
    // The offers module's pre-process: the handling offer becomes info.purchasable and its
    // CalculatePreProcessInfo fills the rewards and may refuse; false without a handling offer.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    // Awards info.rewards when there are any, then hands the payment to the offers module; true
    // when rewards were awarded, else whether an offer handled it. No base record.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(OfferDynamicPurchaseData, (PurchaseData), (), (), ())
};

// A store subscription; the payments module runs it.
class SubscriptionData : public PurchaseData {
public:
    enum class Period : std::int32_t { Week = 0, Month = 1, Year = 2 };

    Period period = Period::Week;
    // The saving the subscription screen shows.
    std::int32_t economy = 0;
    bool hasFreeTrial = false;

    BOOST_DESCRIBE_NESTED_ENUM(Period, Week, Month, Year)
    BOOST_DESCRIBE_CLASS(SubscriptionData, (PurchaseData), (period, economy, hasFreeTrial), (), ())
};

// An offer variant of one or two packages.
class PurchasePair {
public:
    std::shared_ptr<OfferPurchaseData> left;
    std::shared_ptr<OfferPurchaseData> right;

    // left and right when right is set, else left alone.
    std::vector<std::shared_ptr<OfferPurchaseData>> ToArray() const;

    BOOST_DESCRIBE_CLASS(PurchasePair, (), (left, right), (), ())
};

// A package bought with in-game resources, not money.
class SimplePurchase : public GameItem, public IPurchasePackage {
public:
    AssetReference<Sprite> illustration;
    std::vector<ItemStack> cost;
    std::vector<ItemStack> rewards;

    // Spends cost, then awards rewards, in one transaction of source Buy naming this item.
    void Purchase() override;

    BOOST_DESCRIBE_CLASS(SimplePurchase, (GameItem), (illustration, cost, rewards), (), ())
};

// A std::shared_ptr member of a purchase class T (a PurchaseData) in a persisted record: written and
// read as PurchaseDataSerializer does, so the record keeps the purchase's id, not its place in
// the configuration. A reference that reads as no T (another kind of purchase) is null.
template <class T>
class PurchaseDataReferenceSerializer final : public korv::Serializer<T> {
public:
    void Serialize(korv::BsonWriter& writer, const T& value) const override { PurchaseDataSerializer::Write(writer, &value); }
    void SerializeNull(korv::BsonWriter& writer) const override { PurchaseDataSerializer::Write(writer, nullptr); }
    void Deserialize(const korv::BsonReader&, T&, bool) const override { detail::ThrowConfigReadByValue(); }
    void DeserializeShared(const korv::BsonReader& reader, std::shared_ptr<T>& current, bool) const override {
        current = std::const_pointer_cast<T>(std::dynamic_pointer_cast<const T>(PurchaseDataSerializer::ReadShared(reader)));
    }
};

}  // namespace tamrows::configs

// References to purchases inside persisted data are written as their purchase ids: the marker of
// PurchaseData is nearer to every purchase kind than the components' packed ids.
template <>
struct korv::SerializationTraits<tamrows::configs::PurchaseData> {
    template <class U>
    using CustomSerializer = tamrows::configs::PurchaseDataReferenceSerializer<U>;
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BundlePurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CashPurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComponentContainer<tamrows::configs::PurchaseData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::PricepointList, tamrows::configs::Pricepoint>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferDynamicPurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferPurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Pricepoint)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PricepointList)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PurchasePair)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PurchasesList)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SimplePurchase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SubscriptionData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SubscriptionData::Period)
