/*
 * Connects the map tools to the rest of the client in three separate steps: content types,
 * reflection keys and the callbacks that open the tools. World objects reach the tools through
 * these callbacks and so need not include the screen classes. The map position tool goes into the
 * services passed in, while the others go into the current HomeObjectServices and HomeServices.
 */
#include "client/screens/home/tools/map_tool_types.h"

#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/screens/home/tools/edit_tileable_tool_screen.h"
#include "client/screens/home/tools/energy_fox_screen.h"
#include "client/screens/home/tools/farm_tool_screens.h"
#include "client/screens/home/tools/map_position_tool_screen.h"
#include "client/screens/home/tools/multi_production_tool_screen.h"
#include "client/screens/home/tools/shop_screen.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

// A tool missing from this list has no component type registered through here. The
// multi-production tool is registered too, although no slot is filled for it below.
void RegisterMapToolTypes(engine::content::ContentTypes& types) {
    RegisterEditEntityToolTypes(types);
    RegisterEditTileableToolTypes(types);
    RegisterMapPositionToolTypes(types);
    RegisterFarmToolTypes(types);
    RegisterShopScreenTypes(types);
    RegisterEnergyFoxScreenTypes(types);
    RegisterMultiProductionToolTypes(types);
}

void RegisterMapToolReflection(korv::TypeRegistrar& registrar) {
    RegisterEditTileableToolReflection(registrar);
    RegisterFarmToolReflection(registrar);
    RegisterShopScreenReflection(registrar);
}

void InstallMapToolServices(WorldObjectServices& services) {
    // The object is passed on by reference and must stay alive until the returned task ends. The
    // callbacks here capture nothing, so they hold no screen or service alive.
    services.showMapPositionTool = [](IMapPositionEditable& editable) { return MapPositionToolScreen::ShowAndWait(editable); };
    HomeObjectServices::Current().editEntityTool = [](PlayerEntityBehaviour& editing, bool regular, bool captureControl) {
        return EditEntityToolScreen::ShowAndWait(editing, regular, captureControl);
    };
    // The shop's drop (purchase) keeps the finger that dragged the kind out; a long press does not.
    HomeObjectServices::Current().editTileableTool = [](TileableController& controller, engine::math::Vector2Int cell, bool purchase) {
        return EditTileableToolScreen::ShowAndWait(controller, cell, purchase);
    };
    // This slot and the next two drop the promise: the tool opens, but the caller gets no result
    // to wait for. The other slots return what ShowAndWait gives, so their callers can await the
    // outcome.
    HomeObjectServices::Current().seedFarmTool = [](FarmEntityBehaviour& field) { (void)SeedFarmToolScreen::Show(field); };
    HomeObjectServices::Current().collectFarmTool = [] { (void)CollectFarmToolScreen::Show(); };
    HomeServices::Current().showShop = [] { (void)ShopScreen::Show(); };
    HomeObjectServices::Current().energyFoxScreen = [](const EnergyFoxScreenData& data) { return EnergyFoxScreen::ShowAndWait(data); };
}

}  // namespace tamrows::client
