#include "client/screens/home/hud/home_screen_types.h"

#include "client/screens/home/hud/inventory_screen.h"
#include "client/screens/home/hud/lvl_up_screen.h"

namespace tamrows::client {

void RegisterHomeScreenTypes(engine::content::ContentTypes& types) {
    RegisterLvlUpScreenTypes(types);
    RegisterInventoryScreenTypes(types);
}

}  // namespace tamrows::client
