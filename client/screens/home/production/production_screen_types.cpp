#include "client/screens/home/production/production_screen_types.h"

#include "client/screens/home/production/craft_screen.h"
#include "client/world_objects/home/home_object_services.h"

namespace tamrows::client {

void RegisterProductionScreenTypes(engine::content::ContentTypes& types) { RegisterCraftScreenTypes(types); }

void RegisterProductionScreenReflection(korv::TypeRegistrar& registrar) { RegisterCraftScreenReflection(registrar); }

void InstallProductionScreenServices() {
    HomeObjectServices::Current().craftScreen = [](CraftEntityBehaviour& building) { (void)CraftScreen2::Show(building); };
}

}  // namespace tamrows::client
