/*
 * Keeps one process-wide set of slots, created with defaults on first use; Reset assigns into that
 * object, so references from Current stay valid.
 */
#include "client/features/expeditions/runtime/expedition_services.h"

namespace tamrows::client {

namespace {
ExpeditionServices& Installed() {
    static ExpeditionServices services;
    return services;
}
}  // namespace

DelayedTask ExpeditionServices::Done() { co_return; }

ExpeditionServices& ExpeditionServices::Current() { return Installed(); }

void ExpeditionServices::Reset() { Installed() = ExpeditionServices(); }

}  // namespace tamrows::client
