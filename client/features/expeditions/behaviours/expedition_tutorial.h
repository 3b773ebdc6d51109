#pragma once

#include <cstdint>
#include <memory>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/delayed_task.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The behaviour of a tutorial node: it runs the scenario the node names at the right moment (a
// scene change with the node's autoStart, its screen type coming to the top, a change of the live
// game events, or the popup queue asking) and completes the node when the tutorial ends, however
// it ends, or at once when the node no longer needs it (disabled, or its quest or node already
// completed). The hooks (the popup source, the screen or the game-event subscription) live from
// construction until the tutorial starts or the behaviour stops. Made through Create. Main thread.
class ExpeditionTutorial final : public ExpeditionBehaviour, public IShowLaterScreen {
public:
    // The skip conditions complete the node at once (nothing else); a reference that is not a
    // scenario logs "ENodeTutorial has null tutorial: <name>" and leaves the behaviour inert.
    explicit ExpeditionTutorial(std::shared_ptr<configs::ENodeTutorial> node);
    // The factory's maker: the behaviour with its scenario hooked up (the popup queue holds its
    // sources by shared pointer, so the hooks come once the behaviour is made).
    static std::shared_ptr<ExpeditionBehaviour> Create(const std::shared_ptr<configs::ExpeditionNode>& node);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return tutorial; }
    // Cleanup, then the base Stop.
    void Stop() override;
    // A hard-tutorial hint over DoTutorial, on the current scene.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // With the start conditions and autoStart: the completion when the skip conditions hold, else
    // the behaviour offered to the popup queue; then the base.
    void SceneChanged(GameScene& scene) override;

    // The tutorial's task when the start conditions hold; else none.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Tutorial); }

    // The node is disabled, or its quest or node is set and completed.
    bool SkipConditionsValid() const;
    // A popup may be pushed now; the quest reached; the node reached and not completed; on the
    // node's scene or a scenario needing a game event; a scenario whose Check holds; the top screen
    // of exactly the scenario's screen type, when it names one and a top screen exists.
    bool StartConditionsValid() const;
    // DoTutorial handed to the tutorial system with the scenario; its task.
    korv::Task<void> StartTutorial();
    // The cold tutorial: Cleanup, the scenario's tutorial (unless disabled), the quest's completion
    // popup offered when all its exercises are done; the node's completion sent whatever happened
    // (an exception then ends the task).
    DelayedTask DoTutorial();
    // The screen is exactly of the scenario's screen type and Check holds: the tutorial starts.
    void CheckScreen(UIScreen<>* screen);
    // A scenario whose Check holds: offered to the popup queue.
    void CheckGameEvent();
    // The scenario's Finish, and the hooks undone.
    void Cleanup();

    const std::shared_ptr<configs::ENodeTutorial> tutorial;
    // What the node's reference stands for; none when it is not a scenario or the node skipped.
    const std::shared_ptr<INodeTutorialScenario>& scenario() const { return scenario_; }
    // Whether the behaviour is a temporary popup source now.
    bool registeredAsSource() const { return registered_; }

private:
    void Hook();
    static DelayedTask Play(std::shared_ptr<ExpeditionTutorial> self);

    std::shared_ptr<INodeTutorialScenario> scenario_;
    korv::Subscription gameEventsChanged_;
    korv::Subscription topScreenChanged_;
    bool registered_ = false;
};

}  // namespace tamrows::client
