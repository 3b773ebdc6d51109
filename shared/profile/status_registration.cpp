#include "shared/profile/status_registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/ab_tests.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_meta_info.h"
#include "shared/profile/tutorials.h"

namespace tamrows {
namespace {

template <class TRequest, class TModule>
void DeclareRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

template <class TModule>
void DeclareModule(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TModule>(name, fullName);
    korv::Serialization::RegisterType<TModule>();
}

}  // namespace

void RegisterStatusTypes(korv::TypeRegistrar& registrar) {
    DeclareModule<Status>(registrar, "Status", "tamrows::Status");
    DeclareRequest<Status::Ping, Status>(registrar, "Ping", "tamrows::Status::Ping");
    DeclareRequest<Status::UpdateSettings, Status>(registrar, "UpdateSettings", "tamrows::Status::UpdateSettings");
    DeclareRequest<Status::AcceptTos, Status>(registrar, "AcceptTos", "tamrows::Status::AcceptTos");
    DeclareRequest<Status::SetMediaSource, Status>(registrar, "SetMediaSource", "tamrows::Status::SetMediaSource");
    DeclareRequest<Status::ValidateModules, Status>(registrar, "ValidateModules", "tamrows::Status::ValidateModules");
    DeclareRequest<Status::AuthRequest, Status>(registrar, "AuthRequest", "tamrows::Status::AuthRequest");
    DeclareRequest<Status::QueryBasicInfo, Status>(registrar, "QueryBasicInfo", "tamrows::Status::QueryBasicInfo");
    DeclareRequest<Status::DeleteUserAccount, Status>(registrar, "DeleteUserAccount",
                                                      "tamrows::Status::DeleteUserAccount");
    DeclareRequest<Status::GenerateUploadFileLink, Status>(registrar, "GenerateUploadFileLink",
                                                           "tamrows::Status::GenerateUploadFileLink");
    DeclareRequest<Status::ReportException, Status>(registrar, "ReportException", "tamrows::Status::ReportException");
    DeclareRequest<Status::SendInstall, Status>(registrar, "SendInstall", "tamrows::Status::SendInstall");
    DeclareRequest<Status::SendEvent, Status>(registrar, "SendEvent", "tamrows::Status::SendEvent");
    DeclareRequest<Status::SendAdsMetrics, Status>(registrar, "SendAdsMetrics", "tamrows::Status::SendAdsMetrics");
    DeclareRequest<Status::PerformanceMetrics, Status>(registrar, "PerformanceMetrics",
                                                       "tamrows::Status::PerformanceMetrics");
    // The server profile writes the login's meta information by its run-time type.
    korv::Serialization::RegisterType<TamrowsMetaInfo>();
    DeclareModule<SDebug>(registrar, "SDebug", "tamrows::SDebug");
    DeclareModule<ABTests>(registrar, "ABTests", "tamrows::ABTests");
    DeclareModule<ProfileExtra>(registrar, "ProfileExtra", "tamrows::ProfileExtra");
    DeclareRequest<ProfileExtra::SetFlagRequest, ProfileExtra>(registrar, "SetFlag", "tamrows::ProfileExtra::SetFlag");
    DeclareRequest<ProfileExtra::CollectOneTimeAward, ProfileExtra>(registrar, "CollectOneTimeAward",
                                                                    "tamrows::ProfileExtra::CollectOneTimeAward");
    DeclareRequest<ProfileExtra::ShowRateUs, ProfileExtra>(registrar, "ShowRateUs", "tamrows::ProfileExtra::ShowRateUs");
    DeclareRequest<ProfileExtra::UpdateXsollaWebShopInfo, ProfileExtra>(registrar, "UpdateXsollaWebShopInfo",
                                                                        "tamrows::ProfileExtra::UpdateXsollaWebShopInfo");
    DeclareRequest<ProfileExtra::SendTutorialStat, ProfileExtra>(registrar, "SendTutorialStat",
                                                                 "tamrows::ProfileExtra::SendTutorialStat");
    DeclareModule<Tutorials>(registrar, "Tutorials", "tamrows::Tutorials");
    DeclareRequest<Tutorials::EncounterTutorial, Tutorials>(registrar, "EncounterTutorial",
                                                            "tamrows::Tutorials::EncounterTutorial");
}

}  // namespace tamrows
