#include "client/features/tutorials/configs/tutorial_scenario.h"

#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

DelayedTask NoTutorial() { co_return; }

korv::Task<void> TutorialScenario::ShowScreen() {
    // An inert class starts nothing: its tutorial would only open and close the tutorial layer.
    if (!TutorialScenarioBodies::IsFiled(*this)) return korv::Task<void>::Completed();
    return TutorialScenarioBodies::startTutorial()(GetTutorial(nullptr));
}

bool TutorialScenario::Check() { return TutorialScenarioBodies::IsFiled(*this); }

bool TutorialScenarioBodies::IsFiled(const TutorialScenario& scenario) {
    return Filed().contains(std::type_index(typeid(scenario)));
}

void TutorialScenarioBodies::Reset() {
    Filed().clear();
    startTutorial() = nullptr;
}

std::function<korv::Task<void>(DelayedTask tutorial)>& TutorialScenarioBodies::startTutorial() {
    static std::function<korv::Task<void>(DelayedTask)> start;
    if (!start) start = [](DelayedTask) { return korv::Task<void>::Completed(); };
    return start;
}

std::map<std::type_index, std::shared_ptr<void>>& TutorialScenarioBodies::Filed() {
    static std::map<std::type_index, std::shared_ptr<void>> filed;
    return filed;
}

std::shared_ptr<TutorialScenario> AsTutorialScenario(const std::shared_ptr<configs::TutorialScenarioRef>& reference) {
    return std::dynamic_pointer_cast<TutorialScenario>(reference);
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::TutorialScenario)
