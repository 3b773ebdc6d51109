#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// Opens the daily bonus screen while the bonus can be taken, unless a daily-bonus starter A/B test
// puts the player in a group above 0; ends once the screen is on top, leaving it open.
class ShowDailyBonusTutorial : public TutorialScenario {
public:
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(ShowDailyBonusTutorial, (TutorialScenario), (), (), ())
};

// Files the class as a config type (called by RegisterTutorialConfigTypes).
void RegisterDailyBonusScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::ShowDailyBonusTutorial)
