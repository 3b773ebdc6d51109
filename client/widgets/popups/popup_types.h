#pragma once

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// Registers the shared popups' authored types and their invokables, each under its class name.
// Called by RegisterGuiWidgetTypes.
void RegisterPopupTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
