/*
 * Keeps the single WorldServices instance, built on first use; Reset assigns defaults in place, so
 * references from Current stay valid.
 */
#include "client/world/world_services.h"

namespace tamrows::client {

WorldServices& WorldServices::Current() {
    static WorldServices services;
    return services;
}

void WorldServices::Reset() { Current() = WorldServices(); }

}  // namespace tamrows::client
