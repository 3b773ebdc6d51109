#include "client/account/notifications/notification_registration.h"

namespace tamrows::client {

void RegisterNotificationSystems() {}

}  // namespace tamrows::client
