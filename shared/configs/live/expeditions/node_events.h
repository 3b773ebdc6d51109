#pragma once

// The module events expedition nodes listen to. The events whose fields a node kind reads are
// declared here in the least form the node rules need (their modules raise them and complete them
// here); the others stand here under their plain names only, as the types they count. An event a
// module declares inside its own class stands here under its plain name.

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows {

namespace configs {
class AdvertisementData;
class AnimalData;
class CharacterRelationsData;
class ClearableObjectData;
class ClothingData;
class PlayerNonPersistentEntityData;
class RecipeData;
class SceneProgress;

// How well a party with a character went.
enum class PartyCompleteResult : std::int32_t { None = 0, Poor = 1, Medium = 2, Good = 3 };
BOOST_DESCRIBE_ENUM(PartyCompleteResult, None, Poor, Medium, Good)

// Offers: an offer bought (declared with the offer rules, shared/configs/live/offers/payment_records.h).
struct OfferPurchaseEvent;
}  // namespace configs

// Scenes: an object of a scene cleared or opened, with the scene's record after the clear.
struct SceneClearEvent {
    const configs::ClearableObjectData* clearable = nullptr;
    configs::SceneIdRef target;
    const configs::SceneProgress* progress = nullptr;
    bool adsChest = false;
};
struct SceneObstacleStageClearEvent;
// Animals: products collected from an animal.
struct AnimalCollectEvent {
    const configs::AnimalData* animal = nullptr;
    std::int32_t count = 0;
};
// Player map: awards collected from a decor.
struct DecorAwardCollectEvent {
    const configs::PlayerNonPersistentEntityData* decor = nullptr;
    std::int32_t count = 0;
};
// Player map: a decor recharged (no fields).
struct DecorRechargeEvent {};
// Production: a recipe finished.
struct RecipeCompleteEvent {
    const configs::RecipeData* recipe = nullptr;
};
// Production: a recipe started.
struct RecipeStartEvent {
    const configs::RecipeData* recipe = nullptr;
};
// Roleplaying: the avatar's clothes changed (no fields).
struct ClothesChangedEvent {};
// The order board's completed order and the trader's completed order.
class Order;
class TraderOrder;
// Relations: a party with a character finished.
struct PartyCompletedEvent {
    configs::PartyCompleteResult result = configs::PartyCompleteResult::None;
    const configs::CharacterRelationsData* character = nullptr;
};
// Roleplaying: a clothing crafted; a clothing pattern bought.
struct CraftClothesEvent {
    const configs::ClothingData* clothes = nullptr;
};
struct PurchasePatternEvent {
    const configs::ClothingData* pattern = nullptr;
};
// Advertisement: an advertisement watched at a placement.
struct WatchAdsEvent {
    const configs::AdvertisementData* placement = nullptr;
};

}  // namespace tamrows
