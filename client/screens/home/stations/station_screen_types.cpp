#include "client/screens/home/stations/station_screen_types.h"

#include "client/screens/home/stations/orderboard_screen.h"
#include "client/screens/home/stations/plane_screen.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

void RegisterStationScreenTypes(engine::content::ContentTypes& types) {
    RegisterOrderboardScreenTypes(types);
    RegisterPlaneScreenTypes(types);
}

void RegisterStationScreenReflection(korv::TypeRegistrar& registrar) { RegisterPlaneScreenReflection(registrar); }

void InstallStationScreenServices(WorldObjectServices& services, HomeObjectServices& homeServices) {
    services.showOrderboardScreen = [] { (void)OrderboardScreen::Show(); };
    services.showPlaneScreen = [] { (void)PlaneScreen::Show(); };
    (void)homeServices;
}

}  // namespace tamrows::client
