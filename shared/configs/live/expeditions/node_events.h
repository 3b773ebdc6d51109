#pragma once

// The module events expedition nodes listen to. Each is raised by its profile module, which
// declares its fields; the nodes name them here only as the types they count. An event a module
// declares inside its own class stands here under its plain name.

namespace tamrows {

struct SceneClearEvent;
struct SceneObstacleStageClearEvent;
struct AnimalCollectEvent;
struct DecorAwardCollectEvent;
struct DecorRechargeEvent;
struct RecipeCompleteEvent;
struct RecipeStartEvent;
struct ClothesChangedEvent;
// The order board's completed order and the trader's completed order.
class Order;
class TraderOrder;
// Relations: a party with a character finished.
struct PartyCompletedEvent;
// Roleplaying: a clothing crafted, a clothing pattern bought.
struct CraftClothesEvent;
struct PurchasePatternEvent;
// Advertisement: an advertisement watched.
struct WatchAdsEvent;

namespace configs {
// Offers: an offer bought (declared with the offer rules, shared/configs/live/offers/payment_records.h).
struct OfferPurchaseEvent;
}  // namespace configs

}  // namespace tamrows
