#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "client/gui/core/auto_screens.h"

namespace tamrows::client {

// A scenario as a popup of the automatic-popup queue: its ShowScreen and screenPriority. The
// scenario config class cannot be the popup itself (the configs know no GUI), so the queue holds
// this adapter; one adapter per scenario, so offering the same scenario twice queues it once.
class TutorialScenarioScreen : public IShowLaterScreen {
public:
    explicit TutorialScenarioScreen(std::shared_ptr<TutorialScenario> scenario) : scenario_(std::move(scenario)) {}

    korv::Task<void> ShowScreen() override { return scenario_->ShowScreen(); }
    std::int32_t screenPriority() const override { return scenario_->screenPriority(); }
    const std::shared_ptr<TutorialScenario>& scenario() const noexcept { return scenario_; }

    // The adapter of the scenario (made on first use, kept while the scenario lives); null for none.
    static std::shared_ptr<TutorialScenarioScreen> Of(const std::shared_ptr<TutorialScenario>& scenario);

private:
    std::shared_ptr<TutorialScenario> scenario_;
};

// A scenario as the tutorial node reads it.
class NodeTutorialScenario : public INodeTutorialScenario {
public:
    explicit NodeTutorialScenario(std::shared_ptr<TutorialScenario> scenario) : scenario_(std::move(scenario)) {}

    bool Check() override { return scenario_->Check(); }
    void Finish() override { scenario_->Finish(); }
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override { return scenario_->GetTutorial(std::move(node)); }
    bool isGameEventNeeded() const override { return scenario_->isGameEventNeeded(); }
    std::optional<std::type_index> onScreen() const override { return scenario_->onScreen(); }

private:
    std::shared_ptr<TutorialScenario> scenario_;
};

}  // namespace tamrows::client
