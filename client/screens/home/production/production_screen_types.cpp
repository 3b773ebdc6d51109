/*
 * Gathers the production screens behind three entry points: content types, reflection and
 * services. The two register functions forward to the function of each screen, while the install
 * function fills the service slots through which world objects open the screens.
 */
#include "client/screens/home/production/production_screen_types.h"

#include "client/screens/home/common/in_place_text_input.h"
#include "client/screens/home/production/craft_screen.h"
#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/screens/home/production/mansion_screen.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "client/screens/home/production/power_station_screen.h"
#include "client/screens/home/production/roulette_screen.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "client/world_objects/world_object_services.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "client/world_objects/home/home_object_services.h"

namespace tamrows::client {

void RegisterProductionScreenTypes(engine::content::ContentTypes& types) {
    RegisterCraftScreenTypes(types);
    RegisterFuelCraftScreenTypes(types);
    RegisterInPlaceTextInputTypes(types);
    RegisterMansionScreenTypes(types);
    RegisterPowerStationScreenTypes(types);
    RegisterNeedResourcesScreenTypes(types);
    RegisterNeedResourcesBuildScreenTypes(types);
    RegisterNeedResourcesCraftScreenTypes(types);
    RegisterRouletteScreenTypes(types);
    RegisterUpgradeBuildingScreenTypes(types);
}

// Shorter than the list above: the text input, the three need-resources entries and the roulette
// have no reflection call here.
void RegisterProductionScreenReflection(korv::TypeRegistrar& registrar) {
    RegisterCraftScreenReflection(registrar);
    RegisterFuelCraftScreenReflection(registrar);
    RegisterMansionScreenReflection(registrar);
    RegisterPowerStationScreenReflection(registrar);
    RegisterUpgradeBuildingScreenReflection(registrar);
}

void InstallProductionScreenServices() {
    // The promise is dropped on purpose with the void cast: this slot and the next two return once
    // Show does, and their callers are not told when the screen closes.
    HomeObjectServices::Current().craftScreen = [](CraftEntityBehaviour& building) { (void)CraftScreen2::Show(building); };
    DecorObjectServices::Current().fuelCraftScreen = [](IFuelEntityBehaviour& hearth) { (void)FuelCraftScreen::Show(hearth); };
    WorldObjectServices::Current().showMansionScreen = [](MansionEntityBehaviour& mansion) { (void)MansionScreen::Show(mansion); };
    // Unlike the slots above, this one returns a task that ends when the screen closes. The
    // promise is a local of the coroutine, so it lives through the wait.
    HomeObjectServices::Current().powerStationScreen = []() -> korv::Task<void> {
        const GUIPromise<PowerStationScreen> shown = PowerStationScreen::Show();
        co_await shown.CloseTask();
    };
    // Fills other members of the same decor and world service objects, so its place among these
    // assignments does not matter.
    InstallNeedResourcesServices();
    // The roulette reference is used only for Show, before the wait, and is not touched after it.
    WorldObjectServices::Current().showRouletteScreen = [](IRouletteBehaviour& roulette) -> korv::Task<void> {
        const GUIPromise<RouletteScreen> shown = RouletteScreen::Show(roulette);
        co_await shown.CloseTask();
    };
}

}  // namespace tamrows::client
