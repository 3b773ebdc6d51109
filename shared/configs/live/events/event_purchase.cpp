/*
 * Routes a store purchase to the running event, or event component, that sells it. This takes two
 * steps sharing one PaymentPreProcessInfo: pre-processing searches the player's event records and
 * stores the handler in info.purchasable, and the later purchase goes to exactly that handler. A
 * payment whose record was never pre-processed successfully has no handler and is refused.
 */
#include "shared/configs/live/events/event_purchase.h"

#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/offers/payment_records.h"

namespace tamrows::configs {
namespace {

// A null config gives null, since dynamic_cast passes null through. The result points into the
// config object and does not keep it alive.
const ICustomPurchasable* HandlerFor(const korv::GameItemOrComponent* config, const IPurchaseData* purchase) {
    const auto* handler = dynamic_cast<const ICustomPurchasable*>(config);
    return handler != nullptr && handler->CanHandlePurchase(purchase) ? handler : nullptr;
}

// The event whose run decides whether the handler may still sell: the config itself, or the
// owner of an event component; null for anything else.
const GameEventData* EventOf(const korv::GameItemOrComponent* handler) {
    if (const auto* event = dynamic_cast<const GameEventData*>(handler)) return event;
    if (const auto* component = dynamic_cast<const GameEventComponent*>(handler)) return component->owner();
    return nullptr;
}

}  // namespace

bool GameEventPurchaseData::CalculatePreProcessInfo(PaymentPreProcessInfo& info) const {
    return GameEventPurchases::CalculatePreProcessInfo(this, info);
}

bool GameEventPurchaseData::Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const {
    // The handler goes first, so a payment it refuses is never recorded by the base purchase.
    if (!GameEventPurchases::OnPurchase(this, transaction, info)) return false;
    return PurchaseData::Purchase(transaction, info);
}

std::shared_ptr<korv::GameItemOrComponent> GameEventPurchases::GetPurchasableComponent(const IPurchaseData* purchase) {
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    if (facts == nullptr) return nullptr;
    for (const GameEventProgress* record : facts->Records()) {
        if (record == nullptr || !record->key || record->state != GameEventProgressState::Active) continue;
        const std::shared_ptr<GameEventData>& event = record->key;
        // The event is asked before its components, so it wins when both could handle the
        // purchase.
        if (HandlerFor(event.get(), purchase)) return event;
        for (const auto& component : event->elements) {
            if (HandlerFor(component.get(), purchase)) return component;
        }
    }
    return nullptr;
}

bool GameEventPurchases::CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) {
    const std::shared_ptr<korv::GameItemOrComponent> purchasable = GetPurchasableComponent(purchase);
    const auto* handler = dynamic_cast<const ICustomPurchasable*>(purchasable.get());
    if (handler == nullptr || !handler->CalculatePreProcessInfo(purchase, info)) return false;
    // Set only after the handler has agreed, so a refusal does not make it the purchasable.
    info.purchasable = purchasable;
    return true;
}

bool GameEventPurchases::OnPurchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info) {
    // No new search is made: the payment stays with the handler that pre-processed it, even if
    // another event could now handle the purchase.
    const auto* handler = dynamic_cast<const ICustomPurchasable*>(info.purchasable.get());
    if (handler == nullptr) return false;
    const GameEventData* event = EventOf(info.purchasable.get());
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    // The run may have ended between pre-processing and payment, so it is tested again before
    // anything is awarded.
    if (event == nullptr || facts == nullptr || !facts->IsActive(*event)) return false;
    return handler->Purchase(purchase, transaction, info);
}

}  // namespace tamrows::configs
