/*
 * Registers the start-up library and its two types that carry static localization keys.
 * RegisterStartupLibrary hands RegisterStartupTypes over as a callback, which declares the types
 * on the registrar it is given.
 */
#include "client/startup/startup_registration.h"

#include "client/startup/chinese_requirements.h"
#include "client/startup/global_errors.h"

namespace tamrows::client {

void RegisterStartupTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<GlobalErrors>("GlobalErrors", "tamrows::client::GlobalErrors")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GlobalErrors::KeyClass));
    registrar.Type<ChineseRequirements>("ChineseRequirements", "tamrows::client::ChineseRequirements")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ChineseRequirements::KeyClass));
}

void RegisterStartupLibrary() {
    // The initializer of a function-local static runs once, even with concurrent callers, so
    // repeated calls do not register the library again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Startup", {"Korv.Core"},
                                                        RegisterStartupTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
