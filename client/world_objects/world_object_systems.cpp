#include "client/world_objects/world_object_systems.h"

#include "client/world_objects/clearing/home_scene_objects_respawn_system.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {
void RegisterWorldObjectSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<ObstacleQueueSystem>(registrar, "ObstacleQueueSystem", "tamrows::client::ObstacleQueueSystem");
    RegisterSystem<HomeSceneObjectsRespawnSystem>(registrar, "HomeSceneObjectsRespawnSystem",
                                                  "tamrows::client::HomeSceneObjectsRespawnSystem");
}
}  // namespace

void RegisterWorldObjectSystems() {
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.WorldObjects", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterWorldObjectSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
