#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// A store purchase whose handling belongs to the running event (a battle pass, a paid event
// feature): the running event, or the component of it, that sells the purchase decides what the
// payment yields. It has no fields of its own and is worth nothing in any currency.
class GameEventPurchaseData : public PurchaseData {
public:
    // The handler of a running event fills the record and becomes info.purchasable; false when no
    // running event handles the purchase or its handler refuses.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // Hands the payment to info.purchasable (GameEventPurchases::OnPurchase); when that succeeds
    // the base purchase records it and its answer is the result, otherwise false.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(GameEventPurchaseData, (PurchaseData), (), (), ())
};

// The GameEvents module's side of event purchases, over the player's event records
// (IGameEventsFacts): which running event or event component handles a purchase, and handing the
// payment to it. The profile's thread, inside the payment requests.
class GameEventPurchases {
public:
    // Walks the records in stored order; for each running event, the event config itself when it
    // is an ICustomPurchasable that can handle the purchase, else the first of its components, in
    // container order, that is one and can. The first event that yields a handler wins; null
    // without one (or without the GameEvents facts).
    static std::shared_ptr<korv::GameItemOrComponent> GetPurchasableComponent(const IPurchaseData* purchase);
    // The handler's CalculatePreProcessInfo; when it agrees the handler becomes info.purchasable.
    // False without a handler or when it refuses.
    static bool CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info);
    // The handler's Purchase when info.purchasable is an ICustomPurchasable whose event (the config
    // itself, or a component's owner) is still running; false otherwise, with nothing awarded.
    static bool OnPurchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info);
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventPurchaseData)
