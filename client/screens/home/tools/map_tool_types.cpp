#include "client/screens/home/tools/map_tool_types.h"

#include "client/screens/home/tools/edit_entity_tool_screen.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

void RegisterMapToolTypes(engine::content::ContentTypes& types) {
    RegisterEditEntityToolTypes(types);
}

void InstallMapToolServices(WorldObjectServices&) {
    HomeObjectServices::Current().editEntityTool = [](PlayerEntityBehaviour& editing, bool regular, bool captureControl) {
        return EditEntityToolScreen::ShowAndWait(editing, regular, captureControl);
    };
}

}  // namespace tamrows::client
