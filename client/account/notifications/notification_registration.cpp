/*
 * Describes the notification system and its static localisation keys to the reflection layer, as a
 * library that names Korv.Core and Tamrows.Shared beside it. The registrar callback is handed over
 * with the library entry.
 */
#include "client/account/notifications/notification_registration.h"

#include "client/account/notifications/notification_system.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {
void RegisterNotificationTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<NotificationSystem>(registrar, "NotificationSystem", "tamrows::client::NotificationSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&NotificationSystem::KeyClass));
}
}  // namespace

void RegisterNotificationSystems() {
    // The static's initialiser runs once, and C++ makes concurrent first callers wait for it, so
    // repeated calls do not register the library again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Notifications", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterNotificationTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
