#pragma once

#include <memory>
#include <optional>

#include "client/kernel/delayed_task.h"
#include "engine/math/vector.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class EntityData;
}

namespace tamrows::client {

// Leads the player through buying `target` in the build shop and placing it: the forced click on
// the main screen's shop button, the item in the shop (its tab selected, the list scrolled to it),
// the forced click on its icon, the placement tool (the entity moved onto the cell under
// `forcedPos` when given) until the position is valid and no world gesture runs, the forced click
// on the confirm button, then every UI event passes until the main screen is on top again. A locked
// item (pointed at for 5 s) or one the shop does not list ends it quietly without a purchase. A
// null text shows nothing at its step. Runs at once up to its first wait; the caller awaits it
// inside a running tutorial. Aborts with "Top screen is not MainScreen" when called over another
// screen. Main thread.
korv::Task<void> PlaceBuildingFromShop(std::shared_ptr<configs::EntityData> target, std::optional<engine::math::Vector3> forcedPos = {},
                                       korv::localization::LStringPtr shopButtonText = nullptr,
                                       korv::localization::LStringPtr buyText = nullptr,
                                       korv::localization::LStringPtr placeText = nullptr);

// Files the bodies of the home-building scenarios (BuildFarmTutorial, BuyChickenTutorial,
// DynamiteTutorial, AltEnergyTutorial with its Check, EmptyTutorial) and fills the build shop's
// tutorial hooks (the forced click on a tab, the pointer at a locked card). InstallTutorialScenarios
// calls it once.
void InstallHomeBuildingScenarios();

}  // namespace tamrows::client
