#include "client/screens/home/hud/home_screen_types.h"

#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/hud/quest_views.h"

namespace tamrows::client {

void RegisterHomeScreenTypes(engine::content::ContentTypes& types) {
    RegisterMapScreenTypes(types);
    RegisterQuestViewTypes(types);
}

}  // namespace tamrows::client
