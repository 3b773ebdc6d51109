/*
 * Grants the rewards of a client update and tells the Status module which update actions are
 * configured. The claim and the id source installed at registration both look up the first
 * UpdateAppActions on every call, so each follows whichever configuration is loaded at that
 * moment.
 */
#include "shared/configs/catalog/core/update_rewards_claim.h"

#include <algorithm>
#include <vector>

#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows {

void Status::ClaimUpdateRewards::Process(Status& status, Inventory::RewardsResponse&) {
    if (!status.CanClaimUpdateRewards(clientVersion)) Fail("Update rewards not valid");
    status.clientVersion = clientVersion;
    status.lastAwardedServerVersion = status.serverVersion;
    // Read from the loaded configuration (never a singleton of an earlier one).
    const auto actions = configs::GameData::First<configs::UpdateAppActions>();
    // Without this config the claim still succeeds: both versions are stored by now, and nothing
    // is performed or awarded.
    if (!actions) return;
    for (const auto& action : actions->elements) {
        if (!action) continue;
        auto& done = status.updateAppActions;
        if (std::find(done.begin(), done.end(), action->fileId) != done.end()) continue;
        // Listed before Perform, so code run by the action already finds its id here. A later
        // element with the same file id is skipped by the search above.
        done.push_back(action->fileId);
        action->Perform();
    }
    TransactionInfo(&TransactionSource::UpdateRewards).Award(actions->updateRewards);
}

}  // namespace tamrows

namespace tamrows::configs::detail {

void RegisterUpdateRewardsClaim(korv::TypeRegistrar& registrar) {
    registrar.Type<Status::ClaimUpdateRewards>("ClaimUpdateRewards", "tamrows::Status::ClaimUpdateRewards")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Status>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Status::ClaimUpdateRewards>();

    Status::SetUpdateActionsSource([]() -> std::optional<std::vector<korv::FileId>> {
        const auto actions = GameData::First<UpdateAppActions>();
        // nullopt means that no config is loaded, while an empty list means a config without
        // actions.
        if (!actions) return std::nullopt;
        std::vector<korv::FileId> ids;
        ids.reserve(actions->elements.size());
        for (const auto& action : actions->elements) {
            if (action) ids.push_back(action->fileId);
        }
        return ids;
    });
}

}  // namespace tamrows::configs::detail
