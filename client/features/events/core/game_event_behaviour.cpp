/*
 * Runs one event on the client from Init to Close. Init queues the behaviour itself as a popup and
 * fills `subsystems`; when the queue calls ShowScreen, eventJustStarted_ decides between the full
 * start sequence and the event's screen alone. Close sets closed_, disposes the subsystems in
 * creation order and hands the config to GameEventSystem. The object must already be owned by a
 * shared_ptr when Init runs, because the popup queue is given a shared pointer to it. Event
 * tutorials are read from the progress record's mask and marked through a request.
 */
#include "client/features/events/core/game_event_behaviour.h"

#include <exception>
#include <string>
#include <utility>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "client/gui/core/bundler_image_utils.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

GameEventBehaviour::GameEventBehaviour(StartupPtr startup, ProgressPtr progress)
    : progress(std::move(progress)), startup(std::move(startup)) {
    // The `this->` matters: the parameters of the same names have been moved from by now and are
    // null.
    if (this->startup != nullptr && this->startup->owner() != nullptr) {
        data = configs::GameData::Get<configs::GameEventData>(this->startup->owner()->itemId, false);
    }
    // With no start-up, or no catalog entry for its item, the progress record's key serves as the
    // config. When both sources fail data stays null, which is why the methods below test it.
    if (data == nullptr && this->progress != nullptr) data = this->progress->key;
}

GameEventBehaviour::~GameEventBehaviour() = default;

bool GameEventBehaviour::IsCompleted() const { return false; }

void GameEventBehaviour::Init(bool initial) {
    // 1. The start sequence is owed until ShowScreen has shown the event's screen.
    eventJustStarted_ = initial;

    // 2. The automatic showing: always on a start, else once per cooldown.
    if (data != nullptr && ShouldAutoShowScreen() && !timeEnd().Passed()) {
        GameEventAutoScreenRecord::LastAutoScreenMap& shown = OfferSystem::lastAutoScreenShowTime();
        const auto found = shown.find(data->itemId);
        // With a cooldown of four hours, say, and a last showing at 10:00, an Init at 12:00 stays
        // quiet and one at 15:00 offers the event again. A fresh start, or an event with no
        // recorded time, is due whatever the cooldown.
        const bool due = eventJustStarted_ || found == shown.end() || (found->second + data->screenShowCooldown).Passed();
        // lock() gives null when no shared_ptr owns the object; then nothing is queued and no time
        // is recorded.
        if (const std::shared_ptr<GameEventBehaviour> self = weak_from_this().lock(); due && self != nullptr) {
            AutoScreens::ShowLater(self, true, false);
            // The time of queueing is what counts, not the time the popup appears, so the cooldown
            // already runs while the popup waits.
            shown[data->itemId] = korv::Timestamp::Now();
        }
    }

    // 3. One subsystem for each component that needs client work, each built under its own guard:
    // a component whose part cannot be built is logged and the event runs without it.
    if (data != nullptr) {
        for (const auto& component : data->elements) {
            if (component == nullptr) continue;
            try {
                // The casts are tried in order and the first match takes the component, so one
                // that fits several branches still gets a single subsystem. A component that fits
                // none is passed over.
                if (auto leaderboards = std::dynamic_pointer_cast<configs::GameEventScoringSystemWithLeaderboards>(component)) {
                    subsystems.push_back(std::make_shared<GameEventLeaderboardSubsystem>(*this, std::move(leaderboards), initial));
                } else if (auto tokens = std::dynamic_pointer_cast<configs::GameEventTokenScoringSystem>(component)) {
                    const configs::ABTestDisableBonusRewardLine* disabled = nullptr;
                    // Only the ExtraTokenOffer kind gets a reward line, and not while the
                    // disabling test is found. The pointer `disabled` just selects the test's
                    // type; its value is not read.
                    if (tokens->systemType != configs::ScoringSystemType::ExtraTokenOffer ||
                        configs::ABTestsData::GetAbTestByType(disabled, nullptr)) {
                        continue;
                    }
                    auto line = std::make_shared<GameEventExtraRewardLine>(*this, std::move(tokens));
                    // Stored before it joins the side list: if AddToSideList throws, the line is
                    // already among the subsystems and Close still disposes it.
                    subsystems.push_back(line);
                    line->AddToSideList();
                } else if (auto chainComponent = std::dynamic_pointer_cast<configs::GameEventOfferChain>(component)) {
                    // A component whose chain is null gets no subsystem, and nothing is logged for
                    // it.
                    if (const configs::OfferChainConfig* chain = chainComponent->GetChain()) {
                        subsystems.push_back(std::make_shared<GameEventOfferChainSystem>(*this, std::move(chainComponent), chain));
                    }
                }
            } catch (const std::exception& error) {
                korv::Logger::Current().LogException(error);
            }
        }
    }

    // 4. The event offers, always, last.
    try {
        subsystems.push_back(std::make_shared<GameEventOffers>(*this));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

bool GameEventBehaviour::ShouldAutoShowScreen() const { return !IsCompleted(); }

korv::Task<void> GameEventBehaviour::Close() {
    if (closed_) return korv::Task<void>::Completed();
    // Set before the disposals, so that a subsystem which calls Close again from its Dispose gets
    // a completed task instead of starting a second round.
    closed_ = true;
    // A subsystem that fails to dispose is logged; the others are still disposed and the event
    // still ends, or it would stay on the client until the next initialisation.
    const std::string name = data != nullptr ? data->name() : std::string();
    for (const SubsystemPtr& subsystem : subsystems) {
        try {
            subsystem->Dispose();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError("[GameEventBehaviour] Disposing a part of " + name + " failed: " + error.what());
        } catch (...) {
            korv::Logger::Current().LogError("[GameEventBehaviour] Disposing a part of " + name + " failed");
        }
    }
    GameEventSystem* system = GameEventSystem::Instance();
    if (system == nullptr) return korv::Task<void>::Completed();
    // FinishEvent is called right here, as the argument; the wrapper only awaits its task and
    // drops the start-up it returns. The task is passed as a parameter, not captured, because a
    // coroutine's frame keeps its parameters while a temporary lambda's captures would be gone
    // after the first suspension.
    return [](korv::Task<GameEventSystem::StartupPtr> finish) -> korv::Task<void> { (void)co_await finish; }(system->FinishEvent(data));
}

std::optional<DelayedTask> GameEventBehaviour::EventStartingSequence() { return std::nullopt; }

korv::Task<void> GameEventBehaviour::ShowEventScreen() { return {}; }

korv::Task<void> GameEventBehaviour::ShowTimeIsUpScreen() { return Close(); }

std::shared_ptr<engine::render::Sprite> GameEventBehaviour::icon() const {
    if (data == nullptr || data->icon == nullptr) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(data->icon->assetGuid).Load(true);
    // The getter never waits. While the load is running, or after it failed, the caller gets null
    // and has to ask again later to receive the sprite.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

// Init, ShowScreen, CheckCompletion and endTime all read the end through this virtual, so a kind
// that overrides it moves the end for all of them at once.
korv::Timestamp GameEventBehaviour::timeEnd() const { return progress != nullptr ? progress->timeEnd() : korv::Timestamp(); }

bool GameEventBehaviour::showExcMark() const {
    if (data == nullptr) return false;
    for (const auto& component : data->elements) {
        if (component != nullptr && component->NeedShowExclamationMark()) return true;
    }
    return false;
}

korv::Task<void> GameEventBehaviour::IconClick() { return ShowEventScreen(); }

korv::Task<void> GameEventBehaviour::CheckCompletion() {
    if (timeEnd().Passed()) return ShowTimeIsUpScreen();
    return {};
}

bool GameEventBehaviour::CanUserClose() const { return false; }

korv::Task<bool> GameEventBehaviour::UserClose() { return korv::Task<bool>::FromResult(false); }

void GameEventBehaviour::Click() { AwaitableExtensions::Eat(IconClick()); }

korv::Timestamp GameEventBehaviour::startTime() const { return progress != nullptr ? progress->timeStart : korv::Timestamp(); }

korv::Timestamp GameEventBehaviour::endTime() const { return timeEnd(); }

bool GameEventBehaviour::exclamationMark() const { return showExcMark(); }

configs::TemporaryEventListTarget GameEventBehaviour::listTarget() const { return configs::TemporaryEventListTarget::RightList; }

korv::Task<void> GameEventBehaviour::ShowScreen() {
    // A re-offer (the cooldown showing of Init, or a kind that offers itself again) opens the
    // event's screen while the event may still show itself; an ended event shows nothing.
    if (!eventJustStarted_) {
        // Init tested the same conditions, but the popup may have waited in the queue since then,
        // long enough for the event to be completed or to run out.
        if (!ShouldAutoShowScreen() || timeEnd().Passed()) return {};
        return ShowEventScreen();
    }
    // 1. An event that has ended meanwhile owes no start sequence.
    if (timeEnd().Passed()) return {};
    return StartSequence(shared_from_this());
}

// Static, so that the coroutine's frame holds `self` and not a bare `this`, which could dangle
// across the waits. Each step is awaited before the next begins, so cutscene, tutorial and screen
// don't overlap.
korv::Task<void> GameEventBehaviour::StartSequence(std::shared_ptr<GameEventBehaviour> self) {
    // 2. The starting cutscene, when the event has one.
    if (self->data != nullptr && self->data->startingCutscene.IsSet()) {
        co_await CutsceneScreen::Show(self->data->startingCutscene, nullptr, true);
    }
    // 3. The start tutorial, when the kind gives one.
    if (std::optional<DelayedTask> sequence = self->EventStartingSequence()) {
        (void)co_await TutorialSystem::StartTutorial(std::move(sequence), {});
    }
    // 4. The event's screen, unless the sequence cleared the flag.
    if (self->eventJustStarted_) {
        // Cleared before the screen opens: a ShowScreen call made while it is up then takes the
        // re-offer path and doesn't replay the cutscene and tutorial.
        self->eventJustStarted_ = false;
        korv::Task<void> screen = self->ShowEventScreen();
        // The base ShowEventScreen returns an invalid task, so the task is tested before it is
        // awaited.
        if (screen.IsValid()) co_await screen;
    }
}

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
    // With a mask of 5 (binary 101), index 2 gives 5 >> 2 = 1, whose lowest bit is set: seen.
    // Index 1 gives 5 >> 1 = 2, whose lowest bit is clear: not seen. The range test must come
    // before the shift, since shifting a 32-bit value by 32 or more, or by a negative count, is
    // undefined. Without a progress record no tutorial counts as seen.
    return progress != nullptr && tutorialIndex >= 0 && tutorialIndex < kEventTutorials &&
           ((static_cast<std::uint32_t>(progress->tutorialMask) >> tutorialIndex) & 1U) != 0;
}

void GameEventBehaviour::MarkTutorialCompleted(std::int32_t tutorialIndex) {
    if (tutorialIndex < 0 || tutorialIndex >= kEventTutorials) {
        throw korv::NotSupportedException("Only 32 tutorials are supported per event");
    }
    // A tutorial already seen costs no second request. The bit is not set here; that is left to
    // the request.
    if (IsTutorialCompleted(tutorialIndex)) return;
    auto request = std::make_shared<modules::GameEvents::MarkGameEventTutorialAsViewed>();
    request->evt = data;
    request->tutorialIndex = tutorialIndex;
    korv::RequestClientExtensions::Run(*request);
}

korv::Task<void> GameEventBehaviour::StartTutorialNow(DelayedTask tutorial, std::int32_t tutorialIndex, TutorialSystem::OnFinish onFinish) {
    if (tutorialIndex >= 0) {
        // A tutorial already seen ends at once and its onFinish is not called. An index of 40
        // counts as unseen here, but MarkTutorialCompleted then throws, so that tutorial never
        // starts.
        if (IsTutorialCompleted(tutorialIndex)) return korv::Task<void>::Completed();
        // Marked before it runs: an interrupted tutorial counts as seen.
        MarkTutorialCompleted(tutorialIndex);
    }
    return [](korv::Task<TutorialSystem::Result> run) -> korv::Task<void> { (void)co_await run; }(
        TutorialSystem::StartTutorial(std::move(tutorial), std::move(onFinish)));
}

// The seen bit is not tested here but in StartTutorialNow, when the entry's turn comes, so a
// tutorial seen in the meantime is dropped. The entry holds a shared pointer, which keeps the
// behaviour alive while it waits.
void GameEventBehaviour::StartTutorialDelayed(DelayedTask tutorial, std::int32_t tutorialIndex) {
    AutoScreens::ShowLater(std::make_shared<StartTutorialDelayedImpl>(shared_from_this(), std::move(tutorial), tutorialIndex), true, false);
}

GameEventBehaviour::StartTutorialDelayedImpl::StartTutorialDelayedImpl(std::shared_ptr<GameEventBehaviour> behaviour, DelayedTask tutorial,
                                                                       std::int32_t tutorialIndex)
    : behaviour(std::move(behaviour)), tutorialIndex(tutorialIndex), tutorial(std::move(tutorial)) {}

korv::Task<void> GameEventBehaviour::StartTutorialDelayedImpl::ShowScreen() {
    return behaviour->StartTutorialNow(tutorial, tutorialIndex, {});
}

GameEventBehaviour::ShowGameEventScreen::ShowGameEventScreen(std::shared_ptr<GameEventBehaviour> behaviour)
    : behaviour(std::move(behaviour)) {}

korv::Task<void> GameEventBehaviour::ShowGameEventScreen::ShowScreen() {
    // The event may be closed while this popup waits. The shared pointer keeps the object alive
    // but says nothing about its state, hence the closed() test.
    if (behaviour == nullptr || behaviour->closed()) return {};
    return behaviour->ShowEventScreen();
}

}  // namespace tamrows::client
