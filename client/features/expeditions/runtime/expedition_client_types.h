#pragma once

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// Registers the expeditions' component types (the resource conversion screen), their reflection
// library (the system, the static keys) and installs what they fill of the lower floors' slots:
// World I's expedition queries and requests, the home screens' expedition slots, the world
// objects' node-processor slot and the node behaviours' runtime. Start-up, once.
void RegisterExpeditionClientTypes(engine::content::ContentTypes& types);
// The component types alone (the content packer reads the expeditions' screens over them).
void RegisterExpeditionComponentTypes(engine::content::ContentTypes& types);
// The slot filling alone (also used by tests over a world without the client's start-up).
void InstallExpeditionServices();

}  // namespace tamrows::client
