/*
 * Connects the station screens to the client at start-up. Two functions pass the content-type
 * table and the reflection registrar on to the screens' own registration functions, and the third
 * puts openers into the service slots that world objects call, so those objects need not include
 * the screen headers. None of them keeps any state.
 */
#include "client/screens/home/stations/station_screen_types.h"

#include "client/screens/home/stations/orderboard_screen.h"
#include "client/screens/home/stations/passport_screen.h"
#include "client/screens/home/stations/plane_screen.h"
#include "client/screens/home/stations/research_station_screen.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/screens/home/stations/trader_screen.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

void RegisterStationScreenTypes(engine::content::ContentTypes& types) {
    RegisterOrderboardScreenTypes(types);
    RegisterPlaneScreenTypes(types);
    RegisterTraderScreenTypes(types);
    RegisterResearchStationScreenTypes(types);
    RegisterPassportScreenTypes(types);
}

void RegisterStationScreenReflection(korv::TypeRegistrar& registrar) {
    RegisterPlaneScreenReflection(registrar);
    RegisterTraderScreenReflection(registrar);
    RegisterResearchStationScreenReflection(registrar);
    RegisterPassportScreenReflection(registrar);
    // RewardVideoButton has no registration function of its own among these calls, so its static
    // keys are declared here directly.
    registrar.Type<RewardVideoButton>("RewardVideoButton", "tamrows::client::RewardVideoButton")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&RewardVideoButton::KeyClass));
}

// The lambdas capture nothing, so they stay valid however long the services keep them. Each
// discards what Show returns, so whoever calls a slot cannot wait for the screen through it. The
// passport gets no slot here.
void InstallStationScreenServices(WorldObjectServices& services, HomeObjectServices& homeServices) {
    services.showOrderboardScreen = [] { (void)OrderboardScreen::Show(); };
    services.showPlaneScreen = [] { (void)PlaneScreen::Show(); };
    homeServices.researchStationScreen = [] { (void)ResearchStationScreen::Show(); };
    homeServices.traderScreen = [] { (void)TraderScreen::Show(); };
}

}  // namespace tamrows::client
