#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/ads_types.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/source_tag.h"

namespace tamrows {
class Icon;
}

namespace engine::core {
class SceneObject;
}

namespace tamrows::configs {
class AdvertisementData;
class CharacterRelationsData;
class ClothingData;
class ENodeMerchant;
class GameEventData;
class ExpeditionNode;
class ObstacleData;
class OfferPurchaseData;
class PlayerEntityData;
class SceneData;
class SimpleOffer;
class YandexPromoReturnBonusData;
}

namespace tamrows::client {

class CatBedEntityBehaviour;
class CustomizableMainScreenIcon;
class ChestEntityBehaviour;
class EntityController;
class EntityBehaviour;
class IMapPositionEditable;
class IRouletteBehaviour;
class MansionEntityBehaviour;
class ObstacleBehaviour;
struct WorldServices;

// The outcome of one ad show: its result, the network that served it (or a marker: "skipped",
// "lowdevice"), what it earned in US dollars and the placement the ad source reported with it.
struct WatchedAdInfo {
    AdsRewardResult result = AdsRewardResult::Failure;
    std::optional<std::string> networkName;
    float costUsd = 0.0f;
    std::string placementName;

    // The ad counts as watched: a success, a skip the placement allows, or unavailable with reward.
    bool IsOk() const { return result != AdsRewardResult::Failure; }

    // The shared outcomes: a failure (no names, 0) and a coupon skip ("skipped", no placement, 0).
    static const WatchedAdInfo Failed;
    static const WatchedAdInfo Skipped;
    // A new successful outcome.
    static WatchedAdInfo Success(std::string networkName, std::string placementName, float cost) {
        return WatchedAdInfo{AdsRewardResult::Success, std::move(networkName), cost, std::move(placementName)};
    }
};
inline const WatchedAdInfo WatchedAdInfo::Failed{AdsRewardResult::Failure, std::nullopt, 0.0f, {}};
inline const WatchedAdInfo WatchedAdInfo::Skipped{AdsRewardResult::Skip, std::string("skipped"), 0.0f, {}};

// An event shown as a side icon of the HUD: its icon, its click, its time span, the exclamation
// mark, the background and the list it stands in.
class ITemporaryEvent {
public:
    virtual ~ITemporaryEvent() = default;
    virtual std::shared_ptr<engine::render::Sprite> icon() const = 0;
    virtual void Click() = 0;
    virtual korv::Timestamp startTime() const = 0;
    virtual korv::Timestamp endTime() const = 0;
    virtual bool exclamationMark() const = 0;
    virtual std::shared_ptr<engine::render::Sprite> background() const = 0;
    virtual configs::TemporaryEventListTarget listTarget() const = 0;
};

// A feature that puts a live icon of its own on the main screen (a timed gift, an event's
// progress): asked by the HUD at each refresh of its side icons.
class ISpecialIconProvider {
public:
    virtual ~ISpecialIconProvider() = default;
    // The feature's icon under `parent` (spawned or reused), or null when it shows none now.
    virtual CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) = 0;
};

// How a scripted tutorial ended.
enum class TutorialResult : std::int32_t { Finished = 0, Failed = 1, Skipped = 2 };

// What later subsystems give the world objects: function slots with neutral defaults (as
// WorldServices), so the behaviours run before those subsystems exist. Replace members to install
// them; Reset puts the defaults back. Main thread.
struct WorldObjectServices {
    // The resources-needed tooltip over an entity: the cost stacks, the button text and the
    // entity; true when the player bought them. Filled by the HUD and production screens; default:
    // declined (false).
    std::function<korv::Task<bool>(const std::vector<configs::ItemStack>& cost, const std::string& buttonText,
                                   EntityController& entity)>
        showNeedResources = [](const std::vector<configs::ItemStack>&, const std::string&, EntityController&) {
            return korv::Task<bool>::FromResult(false);
        };

    // The energy source offers of an energy type (after the energy-for-cash dialog declined).
    // Filled by commerce; default: none are shown.
    std::function<void(configs::EnergyType)> showEnergySourceOffers = [](configs::EnergyType) {};
    // An active bonus-obstacle-drop offer affects the obstacle (its data, the scene, its id).
    // Filled by commerce; default: no offer.
    std::function<bool(const configs::ObstacleData&, const configs::SceneData&, SceneId)> bonusDropAffects =
        [](const configs::ObstacleData&, const configs::SceneData&, SceneId) { return false; };

    // The active wait-for-condition nodes of the expeditions that count cleared obstacles: spawns
    // their items from the obstacle for a step from `lastStage` to `newStage` (a full clear passes
    // INT32_MAX). Filled by the expeditions; default: none.
    std::function<void(ObstacleBehaviour&, std::int32_t newStage, std::int32_t lastStage)> dropExpeditionItems =
        [](ObstacleBehaviour&, std::int32_t, std::int32_t) {};
    // The new-player step that allows pointing at a nearby obstacle after a clear. Filled by
    // InstallWorldObjectServices (the client program); default: skipped (false).
    std::function<bool()> nearbyObstacleStepAllows = [] { return false; };

    // The running game events' behaviours that react to a world object being cleared. Filled by
    // the live events; default: none.
    std::function<void(EntityController&)> gameEventObjectCleared = [](EntityController&) {};
    // The HUD side list of temporary events. Filled by the home HUD; default: none (nothing kept).
    std::function<void(std::shared_ptr<ITemporaryEvent>)> addTemporaryEvent = [](std::shared_ptr<ITemporaryEvent>) {};
    std::function<void(const std::shared_ptr<ITemporaryEvent>&)> removeTemporaryEvent = [](const std::shared_ptr<ITemporaryEvent>&) {};
    // The HUD's special-icon providers (a provider already there is not added twice). Filled by the
    // home HUD; default: none (nothing kept).
    std::function<void(std::shared_ptr<ISpecialIconProvider>)> addSpecialIconProvider =
        [](std::shared_ptr<ISpecialIconProvider>) {};
    std::function<void(const std::shared_ptr<ISpecialIconProvider>&)> removeSpecialIconProvider =
        [](const std::shared_ptr<ISpecialIconProvider>&) {};
    // The temporary event the player last interacted with (an offer panel selects it). Filled by
    // the home HUD; default: none (nothing kept).
    std::function<void(std::shared_ptr<ITemporaryEvent>)> setLastInteractedEvent = [](std::shared_ptr<ITemporaryEvent>) {};
    std::function<std::shared_ptr<ITemporaryEvent>()> lastInteractedEvent = [] { return std::shared_ptr<ITemporaryEvent>(); };

    // The player avatar: its saved cell on the scene, a walk to a point, a walk to the pointer's
    // world point. Filled by the characters; default: no avatar (none, nothing moves).
    std::function<CloudId()> avatarSavedCell = [] { return CloudId::None; };
    std::function<void(engine::math::Vector3)> moveTo = [](engine::math::Vector3) {};
    std::function<void()> moveToPointer = [] {};
    // Where the player avatar stands now. Filled by the characters; default: no avatar (none).
    std::function<std::optional<engine::math::Vector3>()> avatarPosition = []() -> std::optional<engine::math::Vector3> {
        return std::nullopt;
    };

    // The map position tool over an editable object (it places the object, moves it along drags
    // that start on it, confirms only while the last UpdatePosition answered true, and calls
    // FinishEditing): the confirmed position, or none when the player cancelled. Filled by the
    // home HUD's map tools; default: cancelled at once (none).
    std::function<korv::Task<std::optional<engine::math::Vector3>>(IMapPositionEditable&)> showMapPositionTool =
        [](IMapPositionEditable&) { return korv::Task<std::optional<engine::math::Vector3>>::FromResult(std::nullopt); };
    // The dynamite purchase screen (header NoDynamite, the dynamite packages, source
    // "BankDynamite"): true when a package was bought. Filled by commerce; default: declined.
    std::function<korv::Task<bool>()> purchaseDynamite = [] { return korv::Task<bool>::FromResult(false); };

    // The client expedition system's processor of a node: none (nullopt) when no processor runs
    // for it, else whether it is a timed-gift processor that is active. Filled by the expeditions;
    // default: none.
    std::function<std::optional<bool>(const configs::ExpeditionNode&)> timerGiftProcessorActive =
        [](const configs::ExpeditionNode&) { return std::optional<bool>(); };
    // The timed-gift screen of a node. Filled by the expeditions; default: nothing opens.
    std::function<void(const configs::ExpeditionNode&)> showTimerGiftScreen = [](const configs::ExpeditionNode&) {};

    // The guidance hints: the best scene to lead the player to among the scenes of listed objects
    // (the current one when listed), and the nearest of some entities. Filled by the expeditions;
    // default: none.
    std::function<std::shared_ptr<configs::SceneData>(const std::vector<std::shared_ptr<configs::SceneData>>&)> selectBestScene =
        [](const std::vector<std::shared_ptr<configs::SceneData>>&) { return std::shared_ptr<configs::SceneData>(); };
    std::function<EntityController*(const std::vector<EntityController*>&)> findNearestEntity =
        [](const std::vector<EntityController*>&) { return static_cast<EntityController*>(nullptr); };
    // The tutorials, each started through the tutorial system and yielding its result: the one
    // that opens the map and leads to a scene, and the one that points at an entity. Filled by the
    // tutorials; default: Skipped.
    std::function<korv::Task<TutorialResult>(const std::shared_ptr<configs::SceneData>&)> openMapTutorial =
        [](const std::shared_ptr<configs::SceneData>&) { return korv::Task<TutorialResult>::FromResult(TutorialResult::Skipped); };
    std::function<korv::Task<TutorialResult>(EntityController&)> pointOnEntityTutorial = [](EntityController&) {
        return korv::Task<TutorialResult>::FromResult(TutorialResult::Skipped);
    };

    // The retention windows: whether the come-back-tomorrow window, or the partner offer window, is
    // the top screen, and each shown once the popup queue is free (the task ends when it closes);
    // the return-bonus flow's step for a campaign. Filled by the retention features; default: never
    // on top, nothing opens, nothing proceeds.
    std::function<bool()> comeBackTomorrowScreenOnTop = [] { return false; };
    std::function<korv::Task<void>()> showComeBackTomorrowScreen = [] { return korv::Task<void>::Completed(); };
    std::function<bool()> partnerOfferScreenOnTop = [] { return false; };
    std::function<korv::Task<void>()> showPartnerOfferScreen = [] { return korv::Task<void>::Completed(); };
    std::function<korv::Task<void>(const std::shared_ptr<configs::YandexPromoReturnBonusData>&)> proceedReturnBonus =
        [](const std::shared_ptr<configs::YandexPromoReturnBonusData>&) { return korv::Task<void>::Completed(); };

    // The merchant screen of a merchant node, and whether the node's client logic has started.
    // Filled by the expeditions; default: no screen, never started.
    std::function<void(const configs::ENodeMerchant&)> showMerchantScreen = [](const configs::ENodeMerchant&) {};
    std::function<bool(const configs::ENodeMerchant&)> merchantStarted = [](const configs::ENodeMerchant&) { return false; };
    // The expedition items an opened chest gives: the active find-in-chests and collection nodes
    // that list it. Filled by the expeditions; default: none.
    std::function<std::vector<configs::ItemStack>(const ChestEntityBehaviour&)> chestExpeditionDrops =
        [](const ChestEntityBehaviour&) { return std::vector<configs::ItemStack>(); };

    // The roulette screen over a roulette chest; the task ends when it closes. Filled by the home
    // HUD; default: closed at once.
    std::function<korv::Task<void>(IRouletteBehaviour&)> showRouletteScreen = [](IRouletteBehaviour&) {
        return korv::Task<void>::Completed();
    };

    // Commerce: the flash offer shown when a chest cannot be paid (true when shown); an offer the
    // client already runs, its screen, and starting it for a duration. Default: no flash offer,
    // no offer runs, nothing opens or starts.
    std::function<bool(const std::shared_ptr<configs::OfferPurchaseData>&)> tryShowFlashOffer =
        [](const std::shared_ptr<configs::OfferPurchaseData>&) { return false; };
    std::function<bool(const configs::SimpleOffer&)> offerRunning = [](const configs::SimpleOffer&) { return false; };
    std::function<void(const configs::SimpleOffer&)> showOfferScreen = [](const configs::SimpleOffer&) {};
    std::function<void(const std::shared_ptr<configs::SimpleOffer>&, korv::Duration)> startOffer =
        [](const std::shared_ptr<configs::SimpleOffer>&, korv::Duration) {};

    // Rewarded ads: whether one is ready, showing one (the callback is told how it ended), a
    // listener told when ads become available (the returned handle keeps it), and moving a home ad
    // placement's chest to another entity. Filled by the advertising; default: no ad is ever
    // ready, nothing is shown or listened to, nothing moves.
    std::function<bool()> rewardedAvailable = [] { return false; };
    std::function<void(const std::shared_ptr<configs::AdvertisementData>&, std::function<void(const WatchedAdInfo&)>)> showRewarded =
        [](const std::shared_ptr<configs::AdvertisementData>&, std::function<void(const WatchedAdInfo&)>) {};
    std::function<std::shared_ptr<void>(std::function<void()>)> onAdsAvailable = [](std::function<void()>) {
        return std::shared_ptr<void>();
    };
    std::function<void(const std::shared_ptr<configs::AdvertisementData>&, EntityBehaviour&)> changeHomeChest =
        [](const std::shared_ptr<configs::AdvertisementData>&, EntityBehaviour&) {};

    // The quest hint that leads the player to getting an item (the animal food tooltip's make
    // button). Filled by the expeditions' quest hints; default: no hint.
    std::function<void(const configs::ItemStack&)> acquireItemTutorial = [](const configs::ItemStack&) {};
    // The screens the service buildings open: the plane, order-board and mansion screens (filled
    // by the home HUD and production screens), the announcements screen (the live events), the
    // relations screen and a character's gift screen with the character, the gift's icon and its
    // rewards (the retention and social features; the screen shows its own gift text), and the cat
    // bed's advertisement screen (the advertising; it calls the bed's OnAdsWatched after a watched
    // video). Default: nothing opens.
    std::function<void()> showPlaneScreen = [] {};
    std::function<void()> showOrderboardScreen = [] {};
    std::function<void(MansionEntityBehaviour&)> showMansionScreen = [](MansionEntityBehaviour&) {};
    std::function<void()> showAnonsScreen = [] {};
    std::function<void()> showRelationsScreen = [] {};
    std::function<void(const std::shared_ptr<configs::CharacterRelationsData>&, const std::shared_ptr<Icon>&,
                       const std::vector<configs::ItemStack>&)>
        showCharacterGiftScreen = [](const std::shared_ptr<configs::CharacterRelationsData>&, const std::shared_ptr<Icon>&,
                                     const std::vector<configs::ItemStack>&) {};
    std::function<void(CatBedEntityBehaviour&)> showMeatballScreen = [](CatBedEntityBehaviour&) {};
    // The data of every active game event. Filled by the live events; default: no event.
    std::function<std::vector<std::shared_ptr<configs::GameEventData>>()> activeGameEvents = [] {
        return std::vector<std::shared_ptr<configs::GameEventData>>();
    };
    // A listener told when the advertisement placements were updated (the returned handle keeps
    // it). Filled by the advertising; default: never told (nothing kept).
    std::function<std::shared_ptr<void>(std::function<void()>)> onPlacementsUpdated = [](std::function<void()>) {
        return std::shared_ptr<void>();
    };
    // The clothing features the tailor building shows: whether the pattern shop has a set the
    // player has not seen, the patterns to notify about, whether the tailor screen already knows a
    // pattern, the clothes system's refresh of its clothing-set event, and the tailor screen.
    // Filled by the clothing features; default: no new set, no pattern (so no icon), nothing
    // refreshed or opened.
    std::function<bool()> hasNewShopSet = [] { return false; };
    std::function<std::vector<std::shared_ptr<configs::ClothingData>>()> patternsForNotification = [] {
        return std::vector<std::shared_ptr<configs::ClothingData>>();
    };
    std::function<bool(const configs::ClothingData&)> patternKnown = [](const configs::ClothingData&) { return true; };
    std::function<void()> updateClothingSetEvent = [] {};
    std::function<void()> showClothingCraftScreen = [] {};
    // The end of a game event's running client behaviour (one that exists and is not closed); none
    // when the event does not run. Filled by the live events; default: none (no event runs).
    std::function<std::optional<korv::Timestamp>(const configs::GameEventData&)> gameEventBehaviourEnd =
        [](const configs::GameEventData&) { return std::optional<korv::Timestamp>(); };
    // Opens a running game event's screen through its client behaviour. Filled by the live
    // events; default: nothing opens.
    std::function<void(const configs::GameEventData&)> openGameEventScreen = [](const configs::GameEventData&) {};
    // The scripted tutorial that opens the build shop at a map item (no forced click), started
    // through the tutorial system and yielding its result. Filled by the tutorials; default: Skipped.
    std::function<korv::Task<TutorialResult>(const std::shared_ptr<configs::PlayerEntityData>&)> openBuildShopTutorial =
        [](const std::shared_ptr<configs::PlayerEntityData>&) { return korv::Task<TutorialResult>::FromResult(TutorialResult::Skipped); };

    static WorldObjectServices& Current();
    static void Reset();
};

// Gives the world's slots what the world objects and the widgets fill: the obstacle queue's
// ClearEverything on every scene load, and the widgets' floating texts and icons. Called once by
// the client program at start-up.
void InstallWorldObjectWorldServices(WorldServices& services);

// Fills the world objects' own slots whose checks they hold: the nearby-obstacle pointer is
// allowed once the new-player experience has reached its nearby-obstacles step (met without a
// running experience), as the mailbox asks for the map step. Called once by the client program.
void InstallWorldObjectServices(WorldObjectServices& services);

}  // namespace tamrows::client
