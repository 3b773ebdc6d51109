#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/features/tutorials/tutorial_filters.h"
#include "client/features/tutorials/tutorial_system_step.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_object.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/await.h"
#include "client/kernel/delayed_task.h"
#include "client/kernel/engine_seams.h"
#include "client/world/world_controller.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class Cutscene;
// The world and quest members' configs.
class CharacterData;
class ENodeQuest;
class ENodeTutorial;
class ExpeditionNode;
struct SceneIdRef;
}

namespace tamrows::client {

class EntityController;
class MainScreen;
// The world and quest members' types.
class ClientCloud;
class EntityBehaviour;
class MainScreenNotificationViewQuest;

// A type's two names in the tutorials' messages: the short one (no namespaces or enclosing
// classes) and the full one (namespaces included).
template <class T>
struct TutorialTypeName {
    static std::string Short() { return korv::SimpleTypeName(typeid(T)); }
    static std::string Full() { return korv::FullTypeName(typeid(T)); }
};

// The library of ready-made tutorial steps and tasks every scenario is built from. A step call
// makes one TutorialSystemStep, current at once (so the previous step must have completed), which
// the caller may extend and then awaits; a task call runs at once up to its first wait and builds
// its own steps one at a time. Failures end the tutorial through AbortTutorialException with a
// short message. Stateless beyond the two shared filters. Main thread.
class TutorialSteps {
public:
    // The shared allow-everything filters (the tutorial system's own objects, not copies).
    static inline const TutorialFilter& AllowEverythingUIFilter = TutorialSharedFilters::allowEverythingUI;
    static inline const WorldFilter& AllowEverythingWorldFilter = TutorialSharedFilters::allowEverythingWorld;

    // --- Steps ---
    // Finishes at the next pointer release anywhere; all input blocked until then.
    static std::shared_ptr<ITutorialStep> AnyTap();
    // Blocks nothing and never finishes by itself; no skip button.
    static std::shared_ptr<ITutorialStep> OpenStep();
    // An arrow at `obj` for `seconds` (then finished normally); the first Down, Click or Drag
    // anywhere finishes it early, and every UI event passes. The click or drag of a touch already
    // held when the step starts does not finish it.
    static std::shared_ptr<ITutorialStep> Point(engine::core::SceneObject* obj, float angle = 0, float seconds = 5);
    // Finishes in the first frame `condition` holds; all input blocked until then.
    static std::shared_ptr<ITutorialStep> Condition(std::function<bool()> condition);
    // Condition with every UI event passing (world object taps stay blocked).
    static std::shared_ptr<ITutorialStep> RelaxedWait(std::function<bool()> condition);
    // Finishes normally after `time` seconds; all input blocked.
    static std::shared_ptr<ITutorialStep> Delay(float time);
    // Aborts `step` when `obj` is not active within 1 s ("Tutorial target is inactive (Timeout)")
    // or goes inactive or is destroyed after having been active ("Tutorial target deactivated").
    static ITutorialStep& MustBeActive(ITutorialStep& step, engine::core::SceneObject* obj);
    static constexpr float kMustBeActiveTimeout = 1.0f;
    // A forced click on `obj` (or, with `withChild`, anything below it): Down passes, Click
    // finishes the step and passes only with `allow`; anything else skips the whole tutorial and
    // passes with `cancelable`, else is blocked. MustBeActive on `obj`.
    static std::shared_ptr<ITutorialStep> ForceClickUI(engine::core::SceneObject* obj, TutorialFocusMode focusMode = TutorialFocusMode::Arrow,
                                                       float angle = 0, bool allow = true, bool cancelable = false,
                                                       bool withChild = false, bool scrollToElement = false);
    // The normalized scroll position ForceClickUI brings its element to (its centre).
    static constexpr float kScrollToPosition = 0.5f;
    // Waits until `screen` is no longer opened, allowing and pointing at its close button (at
    // `angle`, spotlight with `setFocus`); without `force` the screen's own root object passes
    // too. Throws "No close button" at the call when the screen has none.
    static std::shared_ptr<ITutorialStep> CloseScreen(UIObject& screen, bool force = true, float angle = 135, bool setFocus = false);
    // The player uses the T on top freely; finished once no T is on the stack. Throws "Top screen
    // is not " + T's short name at the call when the top screen is no T.
    template <class T>
    static std::shared_ptr<ITutorialStep> AllowScreen();
    // Finishes once the client connection has no incomplete request; all input blocked.
    static std::shared_ptr<ITutorialStep> WaitForAllServerRequests();
    // Also waits for the player avatar (when there is one) to be idle.
    static std::shared_ptr<ITutorialStep> WaitForAllCharacterActions();

    // --- Tasks (run at once up to their first wait) ---
    // The first non-null result of `source` (called now, then once a frame); after `timeout`
    // seconds "Timeout" with `timeoutThrows`, else null. Builds no step.
    template <class T>
    static korv::Task<T*> WaitWhileReady(std::function<T*()> source, float timeout = 5, bool timeoutThrows = true);
    // The top screen once it is an active T past state None (T a screen type or a contract a
    // screen implements): without `timeout`, "Timeout" after 5 s; with it, null after that long.
    template <class T>
    static korv::Task<T*> WaitForScreen(std::optional<float> timeout = std::nullopt);
    static constexpr float kDefaultWaitTimeout = 5.0f;
    // A step blocking all input while it waits for the T on top to go (true) or `timeout` (false);
    // the step is left running.
    template <class T>
    static korv::Task<bool> WaitForScreenClose(float timeout = 5);
    // The first open world tooltip that is a T; "Timeout" after 5 s.
    template <class T>
    static korv::Task<T*> WaitForTooltip();
    // The first T in the top screen's hierarchy ("UI Object " + T's full name + " not found in
    // screen " + the top screen's short type name when it holds none); "Timeout" after 5 s without
    // a top screen.
    template <class T>
    static korv::Task<T*> GetUIObjectInTopScreen();
    // Closes the screens down to the main screen; the main screen, or null when the last screen
    // left is another. Builds no step.
    static korv::Task<MainScreen*> CloseAllScreens();
    // Shows the queued automatic popups one after another, each under an open step.
    static korv::Task<void> ShowAutoScreens();
    // Plays `cutscene` under an open step without skip button; nothing (no step) for a null or
    // unset reference.
    static korv::Task<void> Cutscene(const configs::Cutscene* cutscene, EntityController* target = nullptr, bool popToHome = false);

    // --- Plain operations ---
    // Throws AbortTutorialException with `message`.
    [[noreturn]] static void Abort(const std::string& message);
    // Abort(message) when `predicate` is false.
    static void Assert(bool predicate, const std::string& message);

    // --- Internals of the templates ---
    // "UI Object " + `objectType` + " not found in screen " + `screenType`.
    static std::string NotFoundInScreen(const std::string& objectType, const std::string& screenType);
    // The top screen of the live screen controller, or null.
    static UIScreen<>* TopScreen();

    // ===== World and quest members (tutorial_steps_world.cpp, tutorial_steps_quest.cpp) =====
    // --- World steps: lead the player to objects of the world scene ---

    // A step that lets only taps on world objects matching `targetFilter` through (long taps on
    // them are blocked); a tap on another object skips the tutorial and passes with
    // `allowOtherClicksSkipTutorial`, else it is blocked. World touches pass, drags never pan.
    static std::shared_ptr<ITutorialStep> ForceTapWorldBase(std::function<bool(IDefaultTapHandler&)> targetFilter, bool finish = true,
                                                            bool allowOtherClicksSkipTutorial = false, bool allow = true);
    // The forced tap on `target`: the camera moves to it (`height` above, zoom `size`), an entity
    // blinks until the step ends, the arrow points at the target's world UI when it has one (and
    // moves to it once it opens), else at the target; clicks on that UI pass like the tap.
    static std::shared_ptr<ITutorialStep> ForceTapWorld(IDefaultTapHandler& target, bool finish = true, float angle = 0, float height = 2,
                                                        bool allowOtherClicksSkipTutorial = false, bool allow = true, bool arrow = true,
                                                        bool pointOnTooltip = true, bool focus = false,
                                                        std::optional<engine::math::Vector2> sizeMultiplier = {},
                                                        std::optional<engine::math::Vector2> focusOffset = {}, float size = -1);
    // A forced tap on any of the entities, the arrow at the first; "No entity" for none.
    static std::shared_ptr<ITutorialStep> ForceClickAnyEntity(const std::vector<EntityBehaviour*>& list);
    // Starts a camera move to the point (with `laxed` only as far as needed to show it); the wait
    // for its end.
    static Await::TimeAwaitable MoveCamera(engine::math::Vector3 worldTarget, bool laxed = false);
    // The move to 2 units above the entity's centre.
    static Await::TimeAwaitable MoveCamera(EntityController& entityTarget);
    // Cold: closes the screens, moves to the entity and points at it, blinking, for 5 s or until
    // the first touch. "No entity" without one.
    static DelayedTask PointOnEntity(EntityController* entity);
    // What runs after a forced click on an entity; none: nothing.
    using AfterClick = std::function<std::optional<DelayedTask>(EntityController&)>;
    // Cold: closes the screens, then the forced tap on the blinking entity (with its text), then
    // `after` on it. "No entity" without one.
    static DelayedTask ForceClickEntity(EntityController* entity, AfterClick after = {}, float angle = 0,
                                        bool allowOtherClicksSkipTutorial = false, bool allow = true,
                                        korv::localization::LStringPtr text = nullptr, int anchor = 7,
                                        const configs::CharacterData* character = nullptr, bool focus = false,
                                        std::optional<engine::math::Vector2> sizeMultiplier = {},
                                        std::optional<engine::math::Vector2> focusOffset = {}, float size = -1);
    // Cold: closes the screens, then the forced tap on the world object. "No target" without one.
    static DelayedTask ForceClickWorld(IDefaultTapHandler* target, float angle = 0);
    // Cold: closes the screens and draws the ghost path to the entity while the camera travels
    // there; ends with the move. No step: inside a tutorial nothing passes meanwhile.
    static DelayedTask GhostPathTutorial(EntityController& entityTarget, std::vector<ClientCloud*> clientClouds,
                                         std::vector<EntityController*> otherEntitiyes);
    // Leads the player through clearing the obstacle: taps on it and its tooltip pass until it is
    // no longer spawned; no energy of the scene's kind aborts with "No energy". An unresolved or
    // unspawned obstacle completes at once.
    static korv::Task<void> ForceClearObstacle(configs::SceneIdRef target, float arrowAngle = -30, bool setFocus = false,
                                               std::optional<engine::math::Vector2> focusOffset = {},
                                               std::optional<engine::math::Vector2> sizeMultiplier = {},
                                               korv::localization::LStringPtr text = nullptr, bool openTooltip = false);
    // The same in two parts: the tap on the obstacle (or its tooltip opened centred with
    // `skipFirstStep`), then the forced click on its world UI.
    static korv::Task<void> ForceClearObstacleTwoSteps(configs::SceneIdRef obstacleRef, korv::localization::LStringPtr textObstacle = nullptr,
                                                       korv::localization::LStringPtr textTooltip = nullptr, int anchor = 0,
                                                       bool skipFirstStep = false, TutorialFocusMode focus = TutorialFocusMode::ArrowAndFocus,
                                                       const configs::CharacterData* characterData = nullptr, bool justText = false);
    // Leads the player through clearing the gateway; one already cleared completes at once.
    static korv::Task<void> ForceClearGateway(configs::SceneIdRef target, float arrowAngle = -30,
                                              korv::localization::LStringPtr text = nullptr);

    // --- Quest steps: the HUD quest list ---

    // Closes the screens, waits 0.5 s and opens the quest's notification (Manual); its view.
    // "Quest is not active" when the quest has no live behaviour.
    static korv::Task<MainScreenNotificationViewQuest*> OpenQuest(std::shared_ptr<const configs::ENodeQuest> quest);
    // The forced click on the quest's HUD icon (swallowed), then its notification; the view.
    static korv::Task<MainScreenNotificationViewQuest*> ForceClickQuest(MainScreen& mainScreen, std::shared_ptr<const configs::ENodeQuest> quest,
                                                                         korv::localization::LStringPtr textClickQuests = nullptr,
                                                                         const configs::CharacterData* character = nullptr);
    // The forced quest click, then the forced click on the exercise's help when it has one;
    // whether it had. A position outside the exercise list throws std::out_of_range.
    static korv::Task<bool> OpenQuestbookAndHelp(std::shared_ptr<const configs::ENodeQuest> quest, korv::localization::LStringPtr textClickQuests,
                                                 korv::localization::LStringPtr textClickHelp,
                                                 const configs::CharacterData* character = nullptr, int exerciseNum = 0);
    // A change made to a quest hint's step before it is awaited.
    using ModifyStep = std::function<void(ITutorialStep&)>;
    // The hint of a tutorial node: its active quest and exercise.
    static korv::Task<void> QuestHint(const configs::ENodeTutorial& tutorial, bool allow = false, ModifyStep modifyStep = {});
    // Opens the quest and points at the exercise (the first for none): a forced click and the view
    // closed, or with `allow` a pointer for 5 s with the view left open. "Quest already completed"
    // for a done exercise.
    static korv::Task<void> QuestHint(std::shared_ptr<const configs::ENodeQuest> quest, std::shared_ptr<const configs::ExpeditionNode> node,
                                      bool allow = false, korv::localization::LStringPtr text = nullptr, int anchor = 0,
                                      bool justText = false, ModifyStep modifyStep = {});
    // ===== end of world and quest members =====
};

// --- Template definitions ---

template <class T>
std::shared_ptr<ITutorialStep> TutorialSteps::AllowScreen() {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr || controller->GetTopScreen<T>() == nullptr) Abort("Top screen is not " + TutorialTypeName<T>::Short());
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    step->AddUiFilter(AllowEverythingUIFilter);
    step->AddFinishCondition([] {
        ScreenController* live = ScreenController::Instance();
        return live == nullptr || !live->HasInStack<T>();
    });
    return step;
}

template <class T>
korv::Task<T*> TutorialSteps::WaitWhileReady(std::function<T*()> source, float timeout, bool timeoutThrows) {
    const float end = Engine::Clock().time() + timeout;
    for (;;) {
        if (T* result = source()) co_return result;
        co_await Await::GetAwaiter(0);
        if (Engine::Clock().time() >= end) break;
    }
    if (timeoutThrows) throw AbortTutorialException("Timeout");
    co_return nullptr;
}

template <class T>
korv::Task<T*> TutorialSteps::WaitForScreen(std::optional<float> timeout) {
    return WaitWhileReady<T>(
        [] {
            ScreenController* controller = ScreenController::Instance();
            T* top = controller != nullptr ? controller->GetTopScreen<T>() : nullptr;
            // T may be a screen contract rather than a screen: the readiness is the screen's.
            const UIScreen<>* screen = dynamic_cast<const UIScreen<>*>(top);
            const bool ready = screen != nullptr && screen->Owner().ActiveSelf() && screen->state() != UIScreen<>::State::None;
            return ready ? top : nullptr;
        },
        timeout.value_or(kDefaultWaitTimeout), !timeout.has_value());
}

template <class T>
korv::Task<bool> TutorialSteps::WaitForScreenClose(float timeout) {
    std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
    // The step stays alive with the layer while current; the wait holds it too.
    co_return co_await step->WaitForScreenClose<T>(timeout);
}

template <class T>
korv::Task<T*> TutorialSteps::WaitForTooltip() {
    return WaitWhileReady<T>([]() -> T* {
        WorldController* world = WorldController::Instance();
        if (world == nullptr) return nullptr;
        for (IWorldTooltip* tooltip : world->allTooltips()) {
            if (T* typed = dynamic_cast<T*>(tooltip)) return typed;
        }
        return nullptr;
    });
}

template <class T>
korv::Task<T*> TutorialSteps::GetUIObjectInTopScreen() {
    return WaitWhileReady<T>([]() -> T* {
        UIScreen<>* top = TopScreen();
        if (top == nullptr) return nullptr;
        if (T* found = top->Owner().template FindInChildren<T>()) return found;
        throw AbortTutorialException(NotFoundInScreen(TutorialTypeName<T>::Full(), korv::SimpleTypeName(typeid(*top))));
    });
}

}  // namespace tamrows::client
