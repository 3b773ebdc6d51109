#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/commerce/offers/offer_system.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/delayed_task.h"
#include "client/world_objects/world_object_services.h"
#include "engine/render/sprite.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

class GameEventSubsystem;

// The client side of one running game event: builds the event's subsystems from its components,
// offers the event's start sequence (starting cutscene, start tutorial, event screen) to the
// automatic-popup queue and re-offers the event once per cooldown, keeps the record of the event
// tutorials the player has seen, is the event's entry in the HUD side list, and ends the event by
// disposing its subsystems and handing over to GameEventSystem::FinishEvent. Event kinds derive
// from it and replace some of its virtual operations. Main thread.
class GameEventBehaviour : public ITemporaryEvent,
                           public IShowLaterScreen,
                           public std::enable_shared_from_this<GameEventBehaviour> {
public:
    using DataPtr = std::shared_ptr<configs::GameEventData>;
    using StartupPtr = std::shared_ptr<configs::GameEventStartup>;
    using ProgressPtr = std::shared_ptr<configs::GameEventProgress>;
    using SubsystemPtr = std::shared_ptr<GameEventSubsystem>;
    // The last automatic showing of each event and offer, shared with the offers.
    using LastAutoScreenTime = GameEventAutoScreenRecord::LastAutoScreenTime;

    static inline korv::localization::Lkey<> Rating = "Rating";
    // The event tutorials one event records (the bits of its progress record's tutorialMask).
    static constexpr std::int32_t kEventTutorials = 32;

    // Stores the start-up and the progress record (never copied) and takes the config from the
    // start-up's owner.
    GameEventBehaviour(StartupPtr startup, ProgressPtr progress);
    ~GameEventBehaviour() override;
    GameEventBehaviour(const GameEventBehaviour&) = delete;
    GameEventBehaviour& operator=(const GameEventBehaviour&) = delete;

    // The virtual operations, in slot order.
    // 1. Whether the event counts as completed; base: false.
    virtual bool IsCompleted() const;
    // 2. Offers the behaviour to the popup queue (on a start always, else when the last-auto-show
    // record holds no time for the event or its screenShowCooldown has passed since; the record
    // is set to now) when ShouldAutoShowScreen holds and the end has not passed; then builds the
    // subsystems (initial: the client just started the event).
    virtual void Init(bool initial);
    // 3. Whether the event's screen may open on its own; base: not completed.
    virtual bool ShouldAutoShowScreen() const;
    // 4. Disposes the subsystems once and ends the event through GameEventSystem::FinishEvent; a
    // subsystem whose disposal throws is logged, and the others and the end still follow. A
    // later call returns a completed task.
    virtual korv::Task<void> Close();
    // 5. The start tutorial of the event; base: none.
    virtual std::optional<DelayedTask> EventStartingSequence();
    // 6. Opens the event's screen (its task ends when it closes); base: none (an invalid task).
    virtual korv::Task<void> ShowEventScreen();
    // 7. What the end of time shows; base: Close().
    virtual korv::Task<void> ShowTimeIsUpScreen();
    // 8. The side icon; base: the config's icon.
    std::shared_ptr<engine::render::Sprite> icon() const override;
    // 9. The end of the run; base: the progress record's timeEnd.
    virtual korv::Timestamp timeEnd() const;
    // 10. The exclamation mark; base: any component asks for it.
    virtual bool showExcMark() const;
    // 11. A tap on the side icon; base: ShowEventScreen().
    virtual korv::Task<void> IconClick();
    // 12. Once the end has passed: ShowTimeIsUpScreen(); else none (an invalid task).
    virtual korv::Task<void> CheckCompletion();
    // 13. Whether the player may end the event; base: false.
    virtual bool CanUserClose() const;
    // 14. The player's end of the event; base: false at once.
    virtual korv::Task<bool> UserClose();

    // ITemporaryEvent: a click runs IconClick() unawaited; no background; the right list.
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    bool exclamationMark() const override;
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override;

    // IShowLaterScreen. Just started: the start sequence (nothing once the end has passed): the
    // starting cutscene, the kind's start tutorial, then the event's screen unless the tutorial
    // cleared eventJustStarted. Otherwise (a cooldown re-offer, a kind offering itself again): the
    // event's screen while ShouldAutoShowScreen holds and the end has not passed, else nothing.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }

    // The first subsystem (in creation order) that is a T; false and null when none.
    template <class T>
    bool TryGetSubsystem(std::shared_ptr<T>& subsystem) const {
        for (const SubsystemPtr& candidate : subsystems) {
            if (auto typed = std::dynamic_pointer_cast<T>(candidate)) {
                subsystem = std::move(typed);
                return true;
            }
        }
        subsystem = nullptr;
        return false;
    }
    // The event's interaction request, built and not sent (p2 stays 0).
    std::shared_ptr<modules::GameEvents::Interact> Interact(std::string action, std::int32_t p, korv::AnyObjectWrapper any, std::int32_t cash) const;

    // Event tutorials: bit i of the progress record's tutorialMask (0 to 31).
    bool IsTutorialCompleted(std::int32_t tutorialIndex) const;
    // Sends the mark of a tutorial not yet seen (fire and forget); throws outside 0 to 31.
    void MarkTutorialCompleted(std::int32_t tutorialIndex);
    // Runs the tutorial unless its bit is set (marked before it runs); a negative index always runs
    // and marks nothing.
    korv::Task<void> StartTutorialNow(DelayedTask tutorial, std::int32_t tutorialIndex, TutorialSystem::OnFinish onFinish);
    // Offers the tutorial to the popup queue (main screen only, priority 20).
    void StartTutorialDelayed(DelayedTask tutorial, std::int32_t tutorialIndex);

    bool eventJustStarted() const noexcept { return eventJustStarted_; }
    void setEventJustStarted(bool value) noexcept { eventJustStarted_ = value; }
    bool closed() const noexcept { return closed_; }

    // A delayed tutorial waiting in the popup queue (priority 20).
    class StartTutorialDelayedImpl;
    // The event's screen as an automatic popup (priority 50): nothing once the behaviour is closed.
    class ShowGameEventScreen;

    DataPtr data;
    ProgressPtr progress;
    StartupPtr startup;

protected:
    std::vector<SubsystemPtr> subsystems;

private:
    // ShowScreen's start sequence; `self` keeps the behaviour alive while it runs.
    static korv::Task<void> StartSequence(std::shared_ptr<GameEventBehaviour> self);

    bool eventJustStarted_ = false;
    bool closed_ = false;
};

class GameEventBehaviour::StartTutorialDelayedImpl final : public IShowLaterScreen {
public:
    StartTutorialDelayedImpl(std::shared_ptr<GameEventBehaviour> behaviour, DelayedTask tutorial, std::int32_t tutorialIndex);
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Tutorial); }

    std::shared_ptr<GameEventBehaviour> behaviour;
    std::int32_t tutorialIndex = -1;
    DelayedTask tutorial;
};

class GameEventBehaviour::ShowGameEventScreen final : public IShowLaterScreen {
public:
    explicit ShowGameEventScreen(std::shared_ptr<GameEventBehaviour> behaviour);
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }

    std::shared_ptr<GameEventBehaviour> behaviour;
};

}  // namespace tamrows::client
