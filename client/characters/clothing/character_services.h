#pragma once

#include <functional>
#include <memory>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

struct WorldObjectServices;

// What later character features give the clothing screens: function slots with neutral
// defaults (as WorldServices), so the tailor and the pattern shop run before those features
// exist. Replace members to install them; Reset puts the defaults back. Main thread.
struct CharacterServices {
    // Opens the avatar editor outside its initial mode with a clothing to put on (null: none);
    // completes when it closes. Filled by the avatar editor; default: nothing opens.
    std::function<korv::Task<void>(std::shared_ptr<configs::ClothingData> equip)> showCharacterEditor =
        [](std::shared_ptr<configs::ClothingData>) { return korv::Task<void>::Completed(); };

    static CharacterServices& Current();
    static void Reset();
};

// Fills the world objects' tailor-building slots with the clothing features: whether the pattern
// shop has a new set, the patterns to notify about and whether the tailor knows one, the clothes
// system's update of its clothing-set event and the tailor screen; and the avatar editor as
// CharacterServices::showCharacterEditor. Called once by the client program at start-up; tests
// call it on their services.
void InstallClothingServices(WorldObjectServices& objects);

// The scene component types of the clothing-set screen and the pattern shop, with their buttons'
// invokables: "ClothingSetScreen" (CollectClick, RewardTooltipClick, HelpClick),
// "ClothingSetElementView" (Click), "ClothingShopScreen", "ClothingShopElement" (PurchaseClick),
// and the avatar editor's (RegisterCharacterEditorTypes).
// Called by RegisterClientCharacterTypes.
void RegisterClothingTypes(engine::content::ContentTypes& types);

// Registers the clothes system (re-created at every initialisation) and the clothing features'
// static keys with the reflection start-up. Called by the client program's library registration.
void RegisterClothingSystems();

}  // namespace tamrows::client
