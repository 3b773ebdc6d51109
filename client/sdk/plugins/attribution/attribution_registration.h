#pragma once

namespace tamrows::client {

// Registers the attribution layer's client system (ExternalAnalytics, default order) with the
// start-up pass; once per process, before the reflection start-up. Start-up thread.
void RegisterAttributionSystems();

}  // namespace tamrows::client
