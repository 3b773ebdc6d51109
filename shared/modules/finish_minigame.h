#pragma once

// The end of a stand-alone mini-game: a request of the player's ProfileExtra module that needs the
// mini-game configs, so it is defined here, above the configuration model, and keeps the route
// "ProfileExtra"/"FinishMinigame".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/economy/inventory.h"
#include "shared/profile/profile_extra.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows {

// Finishes the mini-game the player is playing (ProfileExtra::minigame). A request for any other
// variant is only logged ("Incorrect minigame request") and changes nothing. Otherwise, with the
// variant as the transaction's component: a non-negative `completionResult` pays the variant's
// completion awards and each optional award asked for (amount 1 or more), limited to the amount
// configured at its position ("Optional award invalid" for another item there; a position the
// variant does not have fails with IndexOutOfRangeException); the boosters are spent whatever the
// result; "MinigameFinish" is sent, `minigame` is cleared and `savedVars` are merged into the
// saved values of the variant's mini-game.
class ProfileExtra::FinishMinigame : public korv::Module<ProfileExtra>::Request<Inventory::RewardsResponse> {
public:
    std::shared_ptr<configs::MinigameVariant> variant;
    std::int32_t completionResult = 0;
    std::vector<configs::ItemStack> optionalAwards;
    std::vector<configs::ItemStack> consumedBoosters;
    korv::SlotMap<std::string, std::string> savedVars;
    void Process(ProfileExtra& extra, Inventory::RewardsResponse& response) override;
    BOOST_DESCRIBE_CLASS(FinishMinigame, (korv::Module<ProfileExtra>::Request<Inventory::RewardsResponse>),
                         (variant, completionResult, optionalAwards, consumedBoosters, savedVars), (), ())
};

namespace modules {

// Whether the loaded configuration holds a mini-game (MinigameData) with that id: the lookup
// ProfileExtra's saved values are read with.
bool IsMinigameLoaded(korv::ItemId id);

// Registers FinishMinigame nested in ProfileExtra and installs IsMinigameLoaded as the mini-game
// lookup of the saved values. The start-up thread, before any request.
void RegisterFinishMinigameTypes(korv::TypeRegistrar& registrar);

}  // namespace modules

}  // namespace tamrows

KORV_PUBLIC_SET_SERIALIZATION(tamrows::ProfileExtra::FinishMinigame)
