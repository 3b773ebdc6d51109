#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/runtime/module_request.h"
#include "shared/economy/inventory.h"
#include "shared/profile/status.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// The update-reward claim of a client build (route "Status"/"ClaimUpdateRewards"). Refused with
// "Update rewards not valid" unless Status::CanClaimUpdateRewards(clientVersion) holds; then the
// claimed versions are stored, every loaded update action not yet listed is listed and performed
// (in the actions' order), and the update rewards are awarded (source UpdateRewards, no item);
// the response lists what was awarded. Inside the request, on the profile's thread.
class Status::ClaimUpdateRewards : public korv::Module<Status>::Request<Inventory::RewardsResponse> {
public:
    std::int32_t clientVersion = 0;
    void Process(Status& status, Inventory::RewardsResponse& response) override;
    BOOST_DESCRIBE_CLASS(ClaimUpdateRewards, (korv::Module<Status>::Request<Inventory::RewardsResponse>), (clientVersion),
                         (), ())
};

}  // namespace tamrows

TAMROWS_STATUS_REQUEST_TRAITS(ClaimUpdateRewards)

namespace tamrows::configs::detail {

// Declares the claim request and installs the Status module's source of the loaded update
// actions. Called from the core configs' registration.
void RegisterUpdateRewardsClaim(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs::detail
