/*
 * Keeps the process's one set of retention slots in a function-local static, built on first use.
 */
#include "client/features/retention/common/retention_services.h"

namespace tamrows::client {

namespace {
RetentionServices& InstalledRetentionServices() {
    static RetentionServices services;
    return services;
}
}  // namespace

RetentionServices& RetentionServices::Current() { return InstalledRetentionServices(); }

// Assigns over the same object, so references obtained from Current stay valid and see the
// defaults.
void RetentionServices::Reset() { InstalledRetentionServices() = RetentionServices(); }

}  // namespace tamrows::client
