#include "client/screens/home/production/production_screen_types.h"

#include "client/screens/home/common/in_place_text_input.h"
#include "client/screens/home/production/craft_screen.h"
#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/screens/home/production/mansion_screen.h"
#include "client/world_objects/world_object_services.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/home/home_object_services.h"

namespace tamrows::client {

void RegisterProductionScreenTypes(engine::content::ContentTypes& types) {
    RegisterCraftScreenTypes(types);
    RegisterFuelCraftScreenTypes(types);
    RegisterInPlaceTextInputTypes(types);
    RegisterMansionScreenTypes(types);
}

void RegisterProductionScreenReflection(korv::TypeRegistrar& registrar) {
    RegisterCraftScreenReflection(registrar);
    RegisterFuelCraftScreenReflection(registrar);
    RegisterMansionScreenReflection(registrar);
}

void InstallProductionScreenServices() {
    HomeObjectServices::Current().craftScreen = [](CraftEntityBehaviour& building) { (void)CraftScreen2::Show(building); };
    DecorObjectServices::Current().fuelCraftScreen = [](IFuelEntityBehaviour& hearth) { (void)FuelCraftScreen::Show(hearth); };
    WorldObjectServices::Current().showMansionScreen = [](MansionEntityBehaviour& mansion) { (void)MansionScreen::Show(mansion); };
}

}  // namespace tamrows::client
