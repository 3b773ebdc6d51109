#pragma once

namespace korv {
class TypeRegistrar;
}

// The core configs' registration, in two sources: RegisterCoreConfigs (core_registration.cpp)
// calls the part below in its place in the order.
namespace tamrows::configs::detail {

// The local notifications: triggers, texts and their container (notification_registration.cpp).
void RegisterNotificationConfigs(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs::detail
