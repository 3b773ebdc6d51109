#include "client/screens/home/hud/home_screen_types.h"

#include "client/screens/home/hud/map_screen.h"

namespace tamrows::client {

void RegisterHomeScreenTypes(engine::content::ContentTypes& types) { RegisterMapScreenTypes(types); }

}  // namespace tamrows::client
