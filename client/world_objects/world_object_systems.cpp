/*
 * Hands one registration function to the reflection start-up pass under a library name, and that
 * function enters the client systems and a few plain types in the registrar it is given. Systems
 * go through RegisterSystem; the tooltip and the dynamite behaviours go through Type, which also
 * takes the address of their KeyClass for static localization. A function-local static guards the
 * whole step, so repeated calls declare the library once.
 */
#include "client/world_objects/world_object_systems.h"

#include "client/world_objects/animals/animal_food_system.h"
#include "client/world_objects/clearing/home_scene_objects_respawn_system.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "client/world_objects/explosives/dynamite_behaviour.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "client/world_objects/features/scene_object_notification_system.h"
#include "client/world_objects/features/scene_virtual_objects_system.h"
#include "client/world_objects/home/plane_system.h"
#include "client/world_objects/shop/shop_system.h"
#include "client/world_objects/tooltips/recharge_animal_tooltip.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {
void RegisterWorldObjectSystemTypes(korv::TypeRegistrar& registrar) {
    // The short name and the qualified name are typed by hand, and the compiler does not compare
    // them with the template argument, so renaming a class means changing both strings as well.
    RegisterSystem<ObstacleQueueSystem>(registrar, "ObstacleQueueSystem", "tamrows::client::ObstacleQueueSystem");
    RegisterSystem<HomeSceneObjectsRespawnSystem>(registrar, "HomeSceneObjectsRespawnSystem",
                                                  "tamrows::client::HomeSceneObjectsRespawnSystem");
    RegisterSystem<SceneVirtualObjectsSystem>(registrar, "SceneVirtualObjectsSystem", "tamrows::client::SceneVirtualObjectsSystem");
    RegisterSystem<SceneObjectNotificationSystem>(registrar, "SceneObjectNotificationSystem",
                                                  "tamrows::client::SceneObjectNotificationSystem");
    RegisterSystem<ShopSystem>(registrar, "ShopSystem", "tamrows::client::ShopSystem");
    RegisterSystem<AnimalFoodSystem>(registrar, "AnimalFoodSystem", "tamrows::client::AnimalFoodSystem");
    registrar.Type<RechargeAnimalTooltip>("RechargeAnimalTooltip", "tamrows::client::RechargeAnimalTooltip")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&RechargeAnimalTooltip::KeyClass));
    RegisterSystem<PlaneSystem>(registrar, "PlaneSystem", "tamrows::client::PlaneSystem");
    // The dynamites' texts, localized with the other static keys.
    registrar.Type<DynamiteBehaviour>("DynamiteBehaviour", "tamrows::client::DynamiteBehaviour")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&DynamiteBehaviour::KeyClass));
    registrar.Type<FixedDynamiteBehaviour>("FixedDynamiteBehaviour", "tamrows::client::FixedDynamiteBehaviour")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&FixedDynamiteBehaviour::KeyClass));
}
}  // namespace

void RegisterWorldObjectSystems() {
    // The initialiser of a local static runs on the first call only, and the language makes a
    // concurrent caller wait for it. If it throws, the static stays unset and the next call tries
    // again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.WorldObjects", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterWorldObjectSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
