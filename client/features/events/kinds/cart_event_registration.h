#pragma once

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// Registers the cart views' component types under their scene names ("CartGameEventScreen",
// "CartOrderView", "CartLoadTooltip").
void RegisterCartEventTypes(engine::content::ContentTypes& types);
// Declares the cart screen's static keys to the reflection pass.
void RegisterCartEventReflection(korv::TypeRegistrar& registrar);
// Fills what the cart event answers: the client event factory's row 3 and the in-game action
// "cart" (the cart screen of the running cart event). Called by InstallLiveEvents.
void InstallCartEvent();

}  // namespace tamrows::client
