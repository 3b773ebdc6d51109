/*
 * Brings the home screens into the program at start-up in three separate steps: component types
 * for the content, a reflection library for the static keys, and the hooks through which other
 * parts reach the home screens. Each step mostly hands its registry or services on to the
 * individual screens' own functions, so a new home screen has to be added to each step it needs.
 */
#include "client/screens/home/hud/home_screen_types.h"

#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/hud/inventory_screen.h"
#include "client/screens/home/hud/lvl_up_screen.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/hud/offers_panel.h"
#include "client/screens/home/hud/quest_views.h"
#include "client/screens/home/stations/station_screen_types.h"
#include "client/screens/home/tools/map_tool_types.h"
#include "client/screens/home/production/production_screen_types.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

void RegisterHomeListTypes(engine::content::ContentTypes& types) {
    types.Component<SideBarIconView>("SideBarIconView");
    types.Component<OfferCarousel>("OfferCarousel");
    types.Component<OffersPanelView>("OffersPanelView");
    types.Component<OffersPanel>("OffersPanel");
    types.Component<MainScreenQuestList>("MainScreenQuestList");
    types.Component<MainScreenQuestView>("MainScreenQuestView");
    // The string is the name content calls the method by, so it has to stay as it is even if the
    // C++ method is renamed.
    types.Invokable<MainScreenQuestView>("Click", &MainScreenQuestView::Click);
}

namespace {
void RegisterHomeReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<MainScreen>("MainScreen", "tamrows::client::MainScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&MainScreen::KeyClass));
    RegisterLvlUpScreenReflection(registrar);
    RegisterInventoryScreenReflection(registrar);
    RegisterMapScreenReflection(registrar);
    RegisterStationScreenReflection(registrar);
    RegisterMapToolReflection(registrar);
    RegisterProductionScreenReflection(registrar);
}
}  // namespace

void RegisterHomeScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MainScreen>("MainScreen");
    // Brings in the list types too, so a caller needs either this function or
    // RegisterHomeListTypes, not both.
    RegisterHomeListTypes(types);
    RegisterLvlUpScreenTypes(types);
    RegisterInventoryScreenTypes(types);
    RegisterMapScreenTypes(types);
    RegisterQuestViewTypes(types);
    RegisterStationScreenTypes(types);
    RegisterMapToolTypes(types);
    RegisterProductionScreenTypes(types);
}

void RegisterHomeScreenLibrary() {
    // The initialiser of a function-local static runs once even with several threads calling, so
    // repeated calls register nothing more. The returned true only gives the static a value.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.HomeScreens", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterHomeReflection);
        return true;
    }();
    (void)registered;
}

void InstallHomeScreenServices(WorldObjectServices& services) {
    InstallTemporaryEventServices(services);
    InstallStationScreenServices(services, HomeObjectServices::Current());
    InstallMapToolServices(services);
    InstallProductionScreenServices();
    // Stores the function and not its result, so the state of the A/B test is asked at each call.
    HomeServices::Current().newPlayerExperienceActive = &configs::ABTestNewPlayerExperienceNHLE::IsActiveNpe;
    MainScreenNotificationGenericProgress::getEventIcon = [](UIScreen<>& mainScreen,
                                                              const configs::GameItem& timedEvent) -> engine::core::SceneObject* {
        // Gives no icon when the notification is shown on a screen other than MainScreen or when
        // no side icon is found for the event; callers have to expect null.
        auto* hud = dynamic_cast<MainScreen*>(&mainScreen);
        SideBarIconView* icon = hud != nullptr ? hud->GetEventIcon(&timedEvent) : nullptr;
        return icon != nullptr ? &icon->Owner() : nullptr;
    };
}

}  // namespace tamrows::client
