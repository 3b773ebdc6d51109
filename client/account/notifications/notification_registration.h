#pragma once

namespace tamrows::client {

// Registers the local notification system with the client's systems (default order); the client
// program's library registration calls it.
void RegisterNotificationSystems();

}  // namespace tamrows::client
