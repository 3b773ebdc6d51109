#include "client/features/retention/common/retention_registration.h"

namespace tamrows::client {

void RegisterRetentionTypes(engine::content::ContentTypes& /*types*/) {}

void InstallRetentionServices() {}

}  // namespace tamrows::client
