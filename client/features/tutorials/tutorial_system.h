#pragma once

#include <boost/describe.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/tutorials/tutorial_system_step.h"
#include "client/gui/core/event_system_filter.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tutorial_text.h"
#include "client/kernel/delayed_task.h"
#include "client/kernel/routine.h"
#include "client/kernel/routine_wrap.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/profile/tutorials.h"

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

class TutorialArrow;
class TutorialHighlight;

// The tutorial layer of the GUI: one component on an overlay canvas above every screen, reached as
// Instance(), that runs at most one scripted tutorial at a time. While a tutorial runs the layer is
// active, stands as the UI input module's filter (asking its current step), shows the arrows,
// spotlights and speech boxes the step asks for and, after a while in one step, a skip button; when
// the tutorial ends it reports a skip or failure, clears what it showed and lets the automatic
// popups show. Idle it is inactive and filters nothing. Main thread.
class TutorialSystem final : public engine::core::Component, public IEventSystemFilter {
public:
    // How a tutorial ended.
    enum class Result : std::int32_t { Finished = 0, Failed = 1, Skipped = 2 };
    // Ends the running tutorial as skipped.
    class SkipTutorialException : public std::exception {
    public:
        const char* what() const noexcept override { return ""; }
    };
    // Called with the result when a tutorial has ended; the task it returns is awaited.
    using OnFinish = std::function<korv::Task<void>(Result)>;

    // The sorting order of the layer's overlay canvas: above every screen.
    static constexpr int kSortingOrder = 1000;

    // The live layer (set when the layer object is created), or null.
    static TutorialSystem* Instance() { return instance_.Get(); }

    engine::core::ObjectRef<InputModuleWithTutorial> inputModule;
    engine::core::ObjectRef<TutorialArrow> arrowBlueprint;
    engine::core::ObjectRef<TutorialHighlight> highlightBlueprint;
    engine::core::ObjectRef<TutorialText> textBlueprint;
    engine::core::ObjectRef<TutorialText> textBlueprintRight;
    engine::core::ObjectRef<engine::core::SceneObject> skipButton;
    RoutineWrap skipShowCoroutine;
    bool skipSuppressed = false;
    // Developer hook: this object and its children always pass the UI filter. Nothing sets it.
    static inline engine::core::ObjectRef<engine::core::SceneObject> cheatsButton;
    // The shared wait of 20 seconds of engine time before the skip button shows.
    static constexpr WaitSeconds wait20s{20};
    // Authored with the layer and kept for content that names them; no operation of the layer
    // reads them.
    std::vector<configs::ItemStack> rewards;
    engine::core::ObjectRef<engine::core::Component> objectAtScreenCenter;

    // Logs "Start tutorial: " with the scenario's asset name and runs the tutorial on the layer,
    // reporting skips and failures under that name. The tutorial runs only when accepted; without
    // a layer it is refused (Failed); no tutorial at all is Finished at once.
    static korv::Task<Result> StartTutorial(std::optional<DelayedTask> tutorial, OnFinish onFinish = {},
                                            std::shared_ptr<configs::TutorialScenarioRef> scenario = nullptr);
    // The same without a scenario; when it has ended (whatever the result) sends
    // Tutorials.EncounterTutorial for `tutorialType` and returns after its answer.
    static korv::Task<Result> StartTutorial(std::optional<DelayedTask> tutorial, SpecialTutorialType tutorialType);

    // Finishes the current step with a skip.
    void Skip();
    // Keeps the skip button away for the rest of the running tutorial; true also stops the pending
    // skip-button routine.
    void SuppressSkipForThisTutorial(bool suppressed);

    // The UI filter: the skip button and the cheats hook pass; between steps everything is
    // blocked; a completed step passes everything; else the step's UI filters decide.
    bool Filter(engine::core::SceneObject* go, InputEvent inputEvent) override;
    // The current step's any-tap actions.
    void AnyTap() override;

    // Called by a step when it is created and when it has been processed after completing.
    void ActivateStep(const std::shared_ptr<TutorialSystemStep>& step, bool suppressSkip);
    void DeactivateStep(const TutorialSystemStep& step);

    // The views of the current step (copies when the layer's own one is already in use this step).
    TutorialArrow* CreateArrow(engine::core::SceneObject* target, float angle);
    TutorialArrow* CreateArrowDrag(engine::core::SceneObject* from, float angle, float speedMult, float dragTimeout,
                                   const TutorialComponents& visit);
    TutorialArrow* CreateArrowChoose(float speedMult, const TutorialComponents& chooseList);
    void SetHighlightTarget(engine::core::SceneObject* target, std::optional<engine::math::Vector2> offset,
                            std::optional<engine::math::Vector2> sizeMultiplier);
    // The speech box at anchor `position` (0 upper left .. 8 lower right; the right-hand box for
    // 2, 5 and 8); without a character GlobalConfigs' thomas speaks.
    TutorialText* CreateText(const configs::CharacterData* character, const std::string& text, int position, bool justText);
    // A new arrow copy under `parent`, pointed at `target`; the caller owns and destroys it.
    TutorialArrow* CreateArrowInstance(engine::core::SceneObject& target, float angle, engine::core::SceneObject* parent, bool hand);

    // Resets the layer: the step's copies destroyed, the own views and the skip button hidden,
    // the layer (in)active and (un)installed as the input filter as `tutorialActive` says.
    void Clear(bool tutorialActive);

    bool active() const { return active_; }
    bool allowCameraControl() const { return allowCameraControl_; }
    void SetAllowCameraControl(bool allow) { allowCameraControl_ = allow; }
    TutorialSystemStep* currentStep() const { return currentStep_.get(); }
    // The target of the own arrow while it is shown, else none.
    engine::core::SceneObject* arrowTarget() const;
    // Whether either own speech box is shown.
    bool textActive() const;
    // The copies made for the current step.
    const std::vector<engine::core::ObjectRef<engine::core::SceneObject>>& extraObjects() const { return extraObjects_; }

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroying() override;

private:
    korv::Task<Result> DoStartTutorial(std::optional<DelayedTask> tutorial, OnFinish onFinish, std::optional<std::string> tutorialName);
    static void SendTutorialSkipEvent(const std::optional<std::string>& name, int data);
    void StartSkipRoutine();
    std::shared_ptr<IRoutineHost> RoutineHost();
    // The own object when it is free in this step, else a copy under `parent` kept in extraObjects.
    template <class T>
    T* GetOrCreate(T* blueprint, engine::core::SceneObject* parent);

    static inline engine::core::ObjectRef<TutorialSystem> instance_;
    bool active_ = false;
    bool allowCameraControl_ = false;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> extraObjects_;
    std::shared_ptr<TutorialSystemStep> currentStep_;
    // The running tutorial's flow (the task StartTutorial returned), so a tutorial left waiting
    // when the layer goes can be ended with it.
    korv::Task<Result> flow_;
    std::shared_ptr<IRoutineHost> routineHost_;
    engine::core::Subscription skipClick_;
};
BOOST_DESCRIBE_STRUCT(TutorialSystem, (), (arrowBlueprint, highlightBlueprint, textBlueprint, textBlueprintRight, skipButton))

}  // namespace tamrows::client
