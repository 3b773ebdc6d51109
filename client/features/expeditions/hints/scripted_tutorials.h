#pragma once

#include <memory>

#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class CharacterRelationsData;
class EntityData;
class ClothingData;
class ENodeSceneAccess;
class GameItem;
class ISceneAccessToken;
class ItemData;
class RecipeData;
class SceneData;
}  // namespace tamrows::configs

namespace tamrows::client {

class EntityController;

// A chapter picture of the world map as the map walk-through reads it: whether its picture has
// loaded, and the view of one of its locations (none when the chapter does not show it).
class ITutorialChapterView {
public:
    virtual ~ITutorialChapterView() = default;
    virtual bool Loaded() const = 0;
    virtual engine::core::SceneObject* LocationViewOf(const configs::ISceneAccessToken& access) const = 0;
};

// A page of the world map's time-limited tab as the map walk-through reads it: its go button.
class ITutorialLocationPage {
public:
    virtual ~ITutorialLocationPage() = default;
    virtual engine::core::SceneObject* GoButton() const = 0;
};

// The ready-made pointing tutorials of the guidance hints: each operation builds a cold tutorial
// (nothing runs until the tutorial system starts it) made of the expeditions' step slots. Every
// tutorial but the map walk-through and the recipe continuation first closes the screens down to
// the main screen; a missing target ends it quietly, which counts as finished. Main thread.
class ScriptedTutorials {
public:
    // Through the world map to a scene's location: the map button, then the home button for no
    // scene or a home scene, else the location view of its chapter (waiting for the chapter's
    // picture) or the go button of its time-limited page.
    static DelayedTask OpenMapScreen(std::shared_ptr<configs::SceneData> scene, bool cancelable,
                                     bool setFocus, korv::localization::LStringPtr openMapText,
                                     korv::localization::LStringPtr openLocationText);
    // Through the map to a scene, then waits for the scene to load; nothing on that scene already.
    static DelayedTask MoveToScene(std::shared_ptr<configs::SceneData> scene);
    // The shop button, then the item's card (a forced click or five seconds of pointing).
    static DelayedTask OpenShopScreen(std::shared_ptr<configs::GameItem> entityTarget, bool forceClick);
    // Home first when away, then the order board: pointing at it, or tapping it and pointing at
    // the special order (at the special-order progress when none is listed).
    static DelayedTask OpenOrderboardScreen(bool onSpecialOrder);
    static DelayedTask OpenPlaneScreen();
    // The bank at the first bundle holding the item (the bank's own steps).
    static DelayedTask OpenBankScreen(std::shared_ptr<configs::ItemData> item);
    // A tap on the gazebo, then the character in the relations screen (the relations' own steps).
    static DelayedTask OpenRelationsScreen(std::shared_ptr<configs::CharacterRelationsData> character);
    // The pending-gifts button, then the place button of the decoration's gift.
    static DelayedTask OpenGiftsScreen(std::shared_ptr<configs::GameItem> entityTarget);
    static DelayedTask OpenDailyScreen();
    // The first farm field, growing ones first.
    static DelayedTask PointOnFarmField();
    static DelayedTask PointOnCraftBuilding();
    // After the player tapped a building: the recipe in the craft screen or the seeding tool.
    static DelayedTask PointOnRecipe(EntityController& entity, std::shared_ptr<configs::RecipeData> recipe);
    // The avatar button, then the clothing's group and element (the third group without one).
    static DelayedTask ChangeClothing(std::shared_ptr<configs::ClothingData> clothing);
    // The tailor building (or buying it in the build shop), then optionally its shop button.
    static DelayedTask OpenClothingScreen(bool clothingShop);
    // The fuel building: home first when away, then pointing at the best placed one of the config
    // (an idle one first); none placed: the build shop at it.
    static DelayedTask OpenFuelScreen(const configs::EntityData* entity);
};

}  // namespace tamrows::client
