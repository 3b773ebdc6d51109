/*
 * Declares four modules to the type registrar, each ahead of the requests nested in it. The shared
 * templates do the work: a module gets its type entry and its serializer, and a request is also
 * tied to its module and mapped as a subtype of the void request base. SDebug and ABTests have no
 * requests declared here.
 */
#include "shared/profile/detail/status_registration_parts.h"

#include "shared/profile/ab_tests.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/tutorials.h"

namespace tamrows {

// The qualified name makes the compiler match this definition against the header's declaration, so
// a differing signature fails to compile.
void detail::RegisterProfileExtraTypes(korv::TypeRegistrar& registrar) {
    DeclareModule<SDebug>(registrar, "SDebug", "tamrows::SDebug");
    DeclareModule<ABTests>(registrar, "ABTests", "tamrows::ABTests");
    DeclareModule<ProfileExtra>(registrar, "ProfileExtra", "tamrows::ProfileExtra");
    // The short name is the bare class name, while the full name also carries the owning module.
    DeclareRequest<ProfileExtra::SetFlagRequest, ProfileExtra>(registrar, "SetFlag",
                                                               "tamrows::ProfileExtra::SetFlag");
    DeclareRequest<ProfileExtra::CollectOneTimeAward, ProfileExtra>(
        registrar, "CollectOneTimeAward", "tamrows::ProfileExtra::CollectOneTimeAward");
    DeclareRequest<ProfileExtra::ShowRateUs, ProfileExtra>(registrar, "ShowRateUs",
                                                           "tamrows::ProfileExtra::ShowRateUs");
    DeclareRequest<ProfileExtra::UpdateXsollaWebShopInfo, ProfileExtra>(
        registrar, "UpdateXsollaWebShopInfo", "tamrows::ProfileExtra::UpdateXsollaWebShopInfo");
    DeclareRequest<ProfileExtra::SendTutorialStat, ProfileExtra>(registrar, "SendTutorialStat",
                                                                 "tamrows::ProfileExtra::SendTutorialStat");
    DeclareModule<Tutorials>(registrar, "Tutorials", "tamrows::Tutorials");
    DeclareRequest<Tutorials::EncounterTutorial, Tutorials>(registrar, "EncounterTutorial",
                                                            "tamrows::Tutorials::EncounterTutorial");
}

}  // namespace tamrows
