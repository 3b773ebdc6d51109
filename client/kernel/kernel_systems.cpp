/*
 * Hands the start-up pass a callback that registers two system types under the library name
 * "Tamrows.Client.Kernel".
 */
#include "client/kernel/kernel_systems.h"

#include "client/kernel/game_callbacks.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {
void RegisterKernelSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<ResourceFakeSystem>(registrar, "ResourceFakeSystem", "tamrows::client::ResourceFakeSystem");
    RegisterSystem<GameCallbacks>(registrar, "GameCallbacks", "tamrows::client::GameCallbacks");
}
}  // namespace

void RegisterKernelSystems() {
    // The initialiser of a function-local static runs once, even when calls race, so the library
    // is registered a single time.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Kernel", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterKernelSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
