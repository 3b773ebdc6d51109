#include "client/screens/home/hud/home_screen_types.h"

namespace tamrows::client {

void RegisterHomeScreenTypes(engine::content::ContentTypes& /*types*/) {}

}  // namespace tamrows::client
