#pragma once

#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/text/lkey_field.h"
#include "client/world/world_fields.h"
#include "engine/content/asset_reference.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/localization/lkey.h"

namespace tamrows::client::testing {

// A field-less stand-in for a world object of the sample scenes: those types are registered by a
// library above the world, so tests of the world read them through this one and still fail on
// every other warning.
class WorldObjectStandIn final : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(WorldObjectStandIn, (), (), (), ())
};

// The expansion block's stand-in: the size fields its scene entry sets.
class ExpansionBlockStandIn final : public engine::core::Component {
public:
    std::int32_t blockX = 0;
    std::int32_t blockY = 0;
    BOOST_DESCRIBE_CLASS(ExpansionBlockStandIn, (), (blockX, blockY), (), ())
};

// A grid building's stand-in: its footprint and the view state of a running production.
class GridBuildingStandIn : public engine::core::Component {
public:
    std::int32_t gridSizeX = 0;
    std::int32_t gridSizeY = 0;
    std::string InProgressStateName;
    BOOST_DESCRIBE_CLASS(GridBuildingStandIn, (), (gridSizeX, gridSizeY, InProgressStateName), (), ())
};

// The power station's stand-in: a grid building with its two alternating objects.
class PowerStationStandIn final : public GridBuildingStandIn {
public:
    engine::core::ObjectRef<engine::core::SceneObject> lightsObject;
    engine::core::ObjectRef<engine::core::SceneObject> baseObject;
    BOOST_DESCRIBE_CLASS(PowerStationStandIn, (GridBuildingStandIn), (lightsObject, baseObject), (), ())
};

// The map fox's stand-in: its two view states.
class MapFoxStandIn final : public engine::core::Component {
public:
    std::string stateNormal;
    std::string stateCharged;
    BOOST_DESCRIBE_CLASS(MapFoxStandIn, (), (stateNormal, stateCharged), (), ())
};

// The trader's stand-in: the view of a due visit.
class TraderStandIn final : public engine::core::Component {
public:
    std::string activeView;
    BOOST_DESCRIBE_CLASS(TraderStandIn, (), (activeView), (), ())
};

// An animal's stand-in: a grid footprint and its radius for navigation.
class AnimalStandIn final : public GridBuildingStandIn {
public:
    float size = 0;
    BOOST_DESCRIBE_CLASS(AnimalStandIn, (GridBuildingStandIn), (size), (), ())
};

// The plane's stand-in: its model, the cargo boxes, the clip player and the digit plates.
class PlaneStandIn final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::SceneObject> planeObject;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> cargo;
    engine::core::ObjectRef<engine::core::Component> animation;
    std::vector<engine::core::ObjectRef<engine::core::Component>> timerPlates;
    std::shared_ptr<const engine::anim::Clip> idle, sendPlane, arrivePlane;
    BOOST_DESCRIBE_CLASS(PlaneStandIn, (), (planeObject, cargo, animation, timerPlates, idle, sendPlane, arrivePlane), (), ())
};

// A digit plate's stand-in: its clip player and its renderer.
class PlaneTimerPlateStandIn final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::Component> animation;
    engine::core::ObjectRef<engine::core::Component> renderer;
    BOOST_DESCRIBE_CLASS(PlaneTimerPlateStandIn, (), (animation, renderer), (), ())
};

// The clip player's stand-in: whether it plays on its own.
class SimpleAnimationStandIn final : public engine::core::Component {
public:
    bool autoPlay = false;
    BOOST_DESCRIBE_CLASS(SimpleAnimationStandIn, (), (autoPlay), (), ())
};

// The mailbox's stand-in: the object shown while a gift waits.
class MailboxStandIn final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::SceneObject> mailFull;
    BOOST_DESCRIBE_CLASS(MailboxStandIn, (), (mailFull), (), ())
};

// The ad chest's stand-in: its placement's config id.
class AdsChestStandIn final : public engine::core::Component {
public:
    std::int32_t adsData = 0;
    BOOST_DESCRIBE_CLASS(AdsChestStandIn, (), (adsData), (), ())
};

// The cat bed's stand-in: the cat's entity.
class CatBedStandIn final : public engine::core::Component {
public:
    std::int32_t placement = 0;
    engine::core::ObjectRef<engine::core::Component> catController;
    BOOST_DESCRIBE_CLASS(CatBedStandIn, (), (placement, catController), (), ())
};

// The order board's stand-in: its plates and the four sprites they show.
class OrderboardStandIn final : public engine::core::Component {
public:
    std::vector<engine::core::ObjectRef<engine::core::Component>> orderPlates;
    std::shared_ptr<engine::render::Sprite> orderNormal, orderNormalDone, orderSpecial, orderSpecialDone;
    BOOST_DESCRIBE_CLASS(OrderboardStandIn, (), (orderPlates, orderNormal, orderNormalDone, orderSpecial, orderSpecialDone), (), ())
};

// The helper follow's stand-in: the characters it takes, its priority and the distances it keeps a
// character within.
class AttractorFollowStandIn final : public engine::core::Component {
public:
    std::vector<std::int32_t> characters;
    std::string attractorPriority;
    float maxDistance = 0;
    float targetDistance = 0;
    BOOST_DESCRIBE_CLASS(AttractorFollowStandIn, (), (characters, attractorPriority, maxDistance, targetDistance), (), ())
};

// The scripted attractor's stand-in: its priority and the script it runs.
class ScriptedAttractorStandIn final : public engine::core::Component {
public:
    std::string attractorPriority;
    std::string script;
    BOOST_DESCRIBE_CLASS(ScriptedAttractorStandIn, (), (attractorPriority, script), (), ())
};

// Registers the stand-ins of the character attractors the sample home scene places (types of the
// characters library above the world objects), for tests that read the home with the real world
// objects.
inline void RegisterHomeCharacterStandIns(engine::content::ContentTypes& types) {
    types.Component<AttractorFollowStandIn>("CharacterAttractorFollow");
    types.Component<ScriptedAttractorStandIn>("ScriptedAttractor");
}

// The expedition fuel hearth's stand-in: the fields the lagoon scene sets.
class ExpeditionHearthStandIn final : public engine::core::Component {
public:
    std::string gate;
    korv::localization::Lkey<> gateLockedMessage{std::string(), std::string()};
    std::string timeoutView;
    BOOST_DESCRIBE_CLASS(ExpeditionHearthStandIn, (), (gate, gateLockedMessage, timeoutView), (), ())
};

// The expedition gate's stand-in: the fields its scene entries set.
class ExpeditionGatewayStandIn final : public engine::core::Component {
public:
    std::string gate;
    bool autoOpen = false;
    engine::math::Vector3 warp0{};
    engine::math::Vector3 warp1{};
    std::string openedViewState;
    korv::localization::Lkey<> message{std::string(), std::string()};
    korv::localization::Lkey<> openedMessage{std::string(), std::string()};
    BOOST_DESCRIBE_CLASS(ExpeditionGatewayStandIn, (), (gate, autoOpen, warp0, warp1, openedViewState, message, openedMessage), (), ())
};

// The swamp crossing's stand-ins: the fields the lagoon scene sets, and its tile templates.
class SwampMinigameStandIn final : public engine::core::Component {
public:
    std::string nodeId;
    std::int32_t length = 0;
    std::int32_t width = 0;
    std::int32_t initialPosition = 0;
    float elementSize = 0;
    float extraConnectionDistance = 0;
    std::vector<engine::core::ObjectRef<engine::core::Component>> segmentPrototype;
    engine::core::ObjectRef<engine::core::SceneObject> cloudPrototype;
    std::int32_t attractCharacterId = 0;
    BOOST_DESCRIBE_CLASS(SwampMinigameStandIn, (),
                         (nodeId, length, width, initialPosition, elementSize, extraConnectionDistance, segmentPrototype,
                          cloudPrototype, attractCharacterId),
                         (), ())
};
class SwampTileStandIn final : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(SwampTileStandIn, (), (), (), ())
};

// The hex jigsaw puzzle's stand-in: the fields the lagoon scene sets (the picture by its sprite's
// reference, each piece by its cells).
class PuzzleMinigameStandIn final : public engine::core::Component {
public:
    struct Piece {
        std::vector<engine::math::Vector2Int> hexes;
        BOOST_DESCRIBE_CLASS(Piece, (), (hexes), (), ())
    };
    std::string nodeId;
    std::string icon;
    std::string title;
    engine::content::AssetReference texture;
    std::vector<Piece> puzzles;
    BOOST_DESCRIBE_CLASS(PuzzleMinigameStandIn, (), (nodeId, icon, title, texture, puzzles), (), ())
};

// The mini-game entities' stand-ins: the fields the lagoon scene sets (the picture by its
// sprite's reference).
class FocusingMinigameStandIn final : public engine::core::Component {
public:
    struct Sprite {
        std::string guid;
        BOOST_DESCRIBE_CLASS(Sprite, (), (guid), (), ())
    };
    std::string nodeId;
    std::string icon;
    std::string title;
    Sprite mainImage;
    BOOST_DESCRIBE_CLASS(FocusingMinigameStandIn, (), (nodeId, icon, title, mainImage), (), ())
};
class HiddenObjectsRootStandIn final : public engine::core::Component {
public:
    std::string nodeId;
    std::string activeState;
    std::string completeState;
    BOOST_DESCRIBE_CLASS(HiddenObjectsRootStandIn, (), (nodeId, activeState, completeState), (), ())
};

// The stand-in of a mini-game whose board is a content template (the fill-up and slot games):
// the fields the lagoon scene sets.
class ContentMinigameStandIn final : public engine::core::Component {
public:
    std::string nodeId;
    std::string icon;
    std::string title;
    std::string content;
    BOOST_DESCRIBE_CLASS(ContentMinigameStandIn, (), (nodeId, icon, title, content), (), ())
};

// The clearing card's stand-in: the fields the lagoon scene sets (its content by the template's
// GUID text).
class ClearMinigameStandIn final : public engine::core::Component {
public:
    std::string nodeId;
    std::string icon;
    std::string title;
    std::string minigameContent;
    BOOST_DESCRIBE_CLASS(ClearMinigameStandIn, (), (nodeId, icon, title, minigameContent), (), ())
};

// Registers the stand-ins of the expedition objects the sample lagoon scene places (types of the
// expeditions library above the world objects).
inline void RegisterLagoonExpeditionStandIns(engine::content::ContentTypes& types) {
    types.Component<ExpeditionHearthStandIn>("FuelExpeditionEntityBehaviour");
    types.Component<ExpeditionGatewayStandIn>("ExpeditionGatewayBehaviour");
    types.Component<SwampMinigameStandIn>("SwampMinigameBehaviour");
    types.Component<SwampTileStandIn>("SwampMinigamePathSegment");
    types.Component<PuzzleMinigameStandIn>("PuzzleMinigame");
    types.Component<FocusingMinigameStandIn>("FocusingMinigame");
    types.Component<HiddenObjectsRootStandIn>("HiddenObjectsRootBehaviour");
    types.Component<ContentMinigameStandIn>("FillUpMinigame");
    types.Component<ContentMinigameStandIn>("SlotMinigame");
    types.Component<ClearMinigameStandIn>("ClearMinigame");
}

// The sample main screen's entry to the ad roulette (a button of the placements library above
// the world): no fields of its own.
class RouletteScreenButtonStandIn final : public engine::core::Component {
public:
    BOOST_DESCRIBE_CLASS(RouletteScreenButtonStandIn, (), (), (), ())
};

// The sample main screen's rating icon (of the retention library above the world): the fields its
// entry sets.
class RatingHudIconStandIn final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::Component> timer;
    engine::core::ObjectRef<engine::core::Component> rating;
    engine::core::ObjectRef<engine::core::SceneObject> notification;
    engine::core::ObjectRef<engine::core::Component> icon;
    BOOST_DESCRIBE_CLASS(RatingHudIconStandIn, (), (timer, rating, notification, icon), (), ())
};

// The sample main screen's cash-store teaser (of the commerce library above the world): the
// fields its entry sets.
class CashStoreNotifierStandIn final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::SceneObject> body;
    float teaserTimeout = 0;
    BOOST_DESCRIBE_CLASS(CashStoreNotifierStandIn, (), (body, teaserTimeout), (), ())
};

// Registers the stand-ins of the boot scene's components of libraries above the world.
inline void RegisterBootSceneStandIns(engine::content::ContentTypes& types) {
    types.Component<RouletteScreenButtonStandIn>("RouletteScreenButton");
    types.Component<RatingHudIconStandIn>("RatingHudIcon");
    types.Component<CashStoreNotifierStandIn>("CashStoreNotifier");
}

// Registers the stand-ins under the world-object names the sample home scene uses.
inline void RegisterHomeWorldObjectStandIns(engine::content::ContentTypes& types) {
    types.Component<WorldObjectStandIn>("ComeBackTomorrowGiftEntityBehaviour");
    types.Component<WorldObjectStandIn>("PartnerPromoEntityBehaviour");
    types.Component<ExpansionBlockStandIn>("ExpansionObstacleBehaviour");
    for (const char* building : {"CraftEntityBehaviour", "FarmEntityBehaviour", "SimpleProductionEntityBehaviour",
                                 "ResearchStationEntityBehaviour", "ClothingCraftEntityBehaviour", "FuelHomeEntityBehaviour"}) {
        types.Component<GridBuildingStandIn>(building);
    }
    types.Component<PowerStationStandIn>("PowerStationEntityBehaviour");
    types.Component<MapFoxStandIn>("PlayerMapFoxEntityBehaviour");
    types.Component<TraderStandIn>("TraderEntityBehaviour");
    types.Component<AnimalStandIn>("AnimalEntityBehaviour");
    types.Component<GridBuildingStandIn>("AnimalFeedEntityBehaviour");
    types.Component<PlaneStandIn>("PlaneEntityBehaviour");
    types.Component<PlaneTimerPlateStandIn>("PlaneTimerPlate");
    types.Component<SimpleAnimationStandIn>("SimpleAnimation");
    types.Component<MailboxStandIn>("MailboxEntityBehaviour");
    types.Component<OrderboardStandIn>("OrderboardEntityBehaviour");
    types.Component<CatBedStandIn>("CatBedEntityBehaviour");
    types.Component<AdsChestStandIn>("AdsChestEntityBehaviour");
    types.Component<WorldObjectStandIn>("MansionEntityBehaviour");
    types.Component<WorldObjectStandIn>("RouletteChestBehaviour");
    RegisterHomeCharacterStandIns(types);
}

}  // namespace tamrows::client::testing
