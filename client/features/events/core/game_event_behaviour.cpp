#include "client/features/events/core/game_event_behaviour.h"

#include <utility>

#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "shared/configs/catalog/game_data.h"

namespace tamrows::client {

GameEventBehaviour::GameEventBehaviour(StartupPtr startup, ProgressPtr progress)
    : progress(std::move(progress)), startup(std::move(startup)) {
    if (this->startup != nullptr && this->startup->owner() != nullptr) {
        data = configs::GameData::Get<configs::GameEventData>(this->startup->owner()->itemId, false);
    }
    if (data == nullptr && this->progress != nullptr) data = this->progress->key;
}

GameEventBehaviour::~GameEventBehaviour() = default;

bool GameEventBehaviour::IsCompleted() const { return false; }

void GameEventBehaviour::Init(bool initial) { eventJustStarted_ = initial; }

bool GameEventBehaviour::ShouldAutoShowScreen() const { return !IsCompleted(); }

korv::Task<void> GameEventBehaviour::Close() {
    if (closed_) return korv::Task<void>::Completed();
    closed_ = true;
    for (const SubsystemPtr& subsystem : subsystems) subsystem->Dispose();
    GameEventSystem* system = GameEventSystem::Instance();
    if (system == nullptr) return korv::Task<void>::Completed();
    return [](korv::Task<GameEventSystem::StartupPtr> finish) -> korv::Task<void> { (void)co_await finish; }(system->FinishEvent(data));
}

std::optional<DelayedTask> GameEventBehaviour::EventStartingSequence() { return std::nullopt; }

korv::Task<void> GameEventBehaviour::ShowEventScreen() { return {}; }

korv::Task<void> GameEventBehaviour::ShowTimeIsUpScreen() { return Close(); }

std::shared_ptr<engine::render::Sprite> GameEventBehaviour::icon() const { return nullptr; }

korv::Timestamp GameEventBehaviour::timeEnd() const { return progress != nullptr ? progress->timeEnd() : korv::Timestamp(); }

bool GameEventBehaviour::showExcMark() const { return false; }

korv::Task<void> GameEventBehaviour::IconClick() { return ShowEventScreen(); }

korv::Task<void> GameEventBehaviour::CheckCompletion() {
    if (timeEnd().Passed()) return ShowTimeIsUpScreen();
    return {};
}

bool GameEventBehaviour::CanUserClose() const { return false; }

korv::Task<bool> GameEventBehaviour::UserClose() { return korv::Task<bool>::FromResult(false); }

void GameEventBehaviour::Click() { (void)IconClick(); }

korv::Timestamp GameEventBehaviour::startTime() const { return progress != nullptr ? progress->timeStart : korv::Timestamp(); }

korv::Timestamp GameEventBehaviour::endTime() const { return timeEnd(); }

bool GameEventBehaviour::exclamationMark() const { return showExcMark(); }

configs::TemporaryEventListTarget GameEventBehaviour::listTarget() const { return configs::TemporaryEventListTarget::RightList; }

korv::Task<void> GameEventBehaviour::ShowScreen() { return {}; }

std::shared_ptr<modules::GameEvents::Interact> GameEventBehaviour::Interact(std::string action, std::int32_t p, korv::AnyObjectWrapper any,
                                                           std::int32_t cash) const {
    auto request = std::make_shared<modules::GameEvents::Interact>();
    request->gameEvent = data;
    request->action = std::move(action);
    request->p = p;
    request->cash = cash;
    request->x = std::move(any);
    return request;
}

bool GameEventBehaviour::IsTutorialCompleted(std::int32_t tutorialIndex) const {
    return progress != nullptr && tutorialIndex >= 0 && tutorialIndex < 32 &&
           ((static_cast<std::uint32_t>(progress->tutorialMask) >> tutorialIndex) & 1U) != 0;
}

void GameEventBehaviour::MarkTutorialCompleted(std::int32_t) {}

korv::Task<void> GameEventBehaviour::StartTutorialNow(DelayedTask, std::int32_t, TutorialSystem::OnFinish) {
    return korv::Task<void>::Completed();
}

void GameEventBehaviour::StartTutorialDelayed(DelayedTask, std::int32_t) {}

GameEventBehaviour::StartTutorialDelayedImpl::StartTutorialDelayedImpl(std::shared_ptr<GameEventBehaviour> behaviour, DelayedTask tutorial,
                                                                       std::int32_t tutorialIndex)
    : behaviour(std::move(behaviour)), tutorialIndex(tutorialIndex), tutorial(std::move(tutorial)) {}

korv::Task<void> GameEventBehaviour::StartTutorialDelayedImpl::ShowScreen() {
    return behaviour->StartTutorialNow(tutorial, tutorialIndex, {});
}

GameEventBehaviour::ShowGameEventScreen::ShowGameEventScreen(std::shared_ptr<GameEventBehaviour> behaviour)
    : behaviour(std::move(behaviour)) {}

korv::Task<void> GameEventBehaviour::ShowGameEventScreen::ShowScreen() {
    if (behaviour == nullptr || behaviour->closed()) return {};
    return behaviour->ShowEventScreen();
}

}  // namespace tamrows::client
