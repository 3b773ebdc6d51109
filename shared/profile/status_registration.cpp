/*
 * Registers the Status module and its requests with the type registrar, then hands over to a
 * second function for the remaining session modules. The module is declared first, and each
 * request names it through the second template argument. The login's meta information class goes
 * to the serialization registry instead, which is reached through a static call rather than
 * through the registrar.
 */
#include "shared/profile/status_registration.h"

#include "shared/profile/detail/status_registration_parts.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_meta_info.h"

namespace tamrows {

using detail::DeclareModule;
using detail::DeclareRequest;

// ClaimUpdateRewards is not declared here; its class is defined with the update actions in the
// configuration model. The names are hand-written literals: the compiler checks the template
// arguments but not the strings, so renaming a class leaves its registered names as they were.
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
    // Adds the types of ProfileExtra, ABTests and SDebug after those of Status, which keeps the
    // definition order.
    detail::RegisterProfileExtraTypes(registrar);
}

}  // namespace tamrows
