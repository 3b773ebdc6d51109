/*
 * Answers a scenario's check, screen condition and tutorial from a static map keyed by the
 * object's class, looked up anew on every call. Bodies therefore have to be filed before a
 * scenario is asked, and a later filing or Reset takes effect at the next call. ShowScreen passes
 * the cold tutorial to a replaceable start function.
 */
#include "client/features/tutorials/configs/tutorial_scenario.h"

#include <map>

#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::client {

DelayedTask NoTutorial() { co_return; }

korv::Task<void> TutorialScenario::ShowScreen() {
    // An inert class starts nothing: its tutorial would only open and close the tutorial layer.
    if (!TutorialScenarioBodies::IsFiled(*this)) return korv::Task<void>::Completed();
    return TutorialScenarioBodies::startTutorial()(GetTutorial(nullptr));
}

std::optional<std::type_index> TutorialScenario::onScreen() const {
    const TutorialScenarioBodies::Filed* body = TutorialScenarioBodies::Find(*this);
    return body != nullptr && body->onScreen ? body->onScreen(*this) : std::nullopt;
}

bool TutorialScenario::Check() {
    const TutorialScenarioBodies::Filed* body = TutorialScenarioBodies::Find(*this);
    return body != nullptr && (!body->check || body->check(*this));
}

DelayedTask TutorialScenario::FiledTutorial(std::shared_ptr<configs::ENodeTutorial> node) {
    const TutorialScenarioBodies::Filed* body = TutorialScenarioBodies::Find(*this);
    return body != nullptr && body->getTutorial ? body->getTutorial(*this, std::move(node)) : NoTutorial();
}

namespace {

std::map<std::type_index, TutorialScenarioBodies::Filed>& FiledBodies() {
    // Built on first use, so a filing made during static initialisation already finds the map.
    static std::map<std::type_index, TutorialScenarioBodies::Filed> filed;
    return filed;
}

}  // namespace

const TutorialScenarioBodies::Filed* TutorialScenarioBodies::Find(const TutorialScenario& scenario) {
    // typeid of the reference gives the most derived class, so a subclass of a filed class finds
    // nothing.
    const auto found = FiledBodies().find(std::type_index(typeid(scenario)));
    // Points into a map node: filing other classes leaves it valid, Reset does not.
    return found != FiledBodies().end() ? &found->second : nullptr;
}

void TutorialScenarioBodies::Add(std::type_index type, Filed filed) { FiledBodies().insert_or_assign(type, std::move(filed)); }

void TutorialScenarioBodies::Reset() {
    FiledBodies().clear();
    startTutorial() = nullptr;
}

std::function<korv::Task<void>(DelayedTask tutorial)>& TutorialScenarioBodies::startTutorial() {
    static std::function<korv::Task<void>(DelayedTask)> start;
    // Refilled whenever empty, also after Reset, so callers may invoke the result without testing
    // it.
    if (!start) start = [](DelayedTask) { return korv::Task<void>::Completed(); };
    return start;
}

std::shared_ptr<TutorialScenario> AsTutorialScenario(const std::shared_ptr<configs::TutorialScenarioRef>& reference) {
    std::shared_ptr<TutorialScenario> scenario = std::dynamic_pointer_cast<TutorialScenario>(reference);
    // References between loaded configs do not own their objects; the scenario's own pointer
    // keeps it while it is held.
    if (scenario == nullptr) return nullptr;
    // The lock fails when no shared_ptr owns the object; the cast pointer, sharing the reference's
    // ownership, is then returned.
    if (std::shared_ptr<TutorialScenario> owned = scenario->weak_from_this().lock()) return owned;
    return scenario;
}

}  // namespace tamrows::client

KORV_CONFIG_TYPE_INSTANCE(tamrows::client::TutorialScenario)
