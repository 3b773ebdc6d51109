#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/features/tutorials/tutorial_filters.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/kernel/disposable.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"
#include "shared/profile/awaitable.h"

namespace tamrows::configs {
class CharacterData;
}

namespace tamrows::client {

class TutorialArrow;

// A list of UI components the drag and choose arrows move over (none: a null pointer).
using TutorialComponents = std::vector<engine::core::Component*>;

// One awaitable moment of a tutorial, configured by chained operations that return the step
// itself. Awaiting it throws the exception it finished with (skip, abort, error). Disposing it
// finishes it normally. Main thread.
class ITutorialStep : public Awaitable<void>, public IDisposable {
public:
    // Finishes the step normally once `condition()` is true (checked every frame).
    virtual ITutorialStep& AddFinishCondition(std::function<bool()> condition) = 0;
    // Adds a UI filter, asked after the earlier ones refused.
    virtual ITutorialStep& AddUiFilter(TutorialFilter filter) = 0;
    // Adds an action run after every pointer release while the step is current.
    virtual ITutorialStep& AddAnyTap(std::function<void()> action) = 0;
    // Adds a world filter, asked after the earlier ones refused.
    virtual ITutorialStep& AddWorldFilter(WorldFilter filter) = 0;
    // `arrow` = none; with a target: the layer's drag arrow from it over `drag` when given, else the
    // layer's fixed arrow at it; `arrow` receives it.
    virtual ITutorialStep& AddArrow(engine::core::SceneObject* target, TutorialArrow*& arrow, float angle = 0,
                                    const TutorialComponents* drag = nullptr, float speedMult = 1, float dragTimeout = 1) = 0;
    // With a target: the layer's spotlight on it.
    virtual ITutorialStep& SetFocusObject(engine::core::SceneObject* target, std::optional<engine::math::Vector2> offset = {},
                                          std::optional<engine::math::Vector2> sizeMultiplier = {}) = 0;
    // With a list: the layer's choose arrow over it.
    virtual ITutorialStep& AddChooseArrow(const TutorialComponents* chooseList, float speedMult = 1) = 0;
    // Ends the step after `seconds` of engine time: aborted ("Tutorial step timeout") with
    // `abort`, else finished normally. Firing on a finished step (or a step gone) changes nothing.
    virtual ITutorialStep& Timeout(float seconds, bool abort) = 0;
    // Completes the step; an exception given replaces the stored one. Again: harmless.
    virtual void Finish(std::exception_ptr withException) = 0;
    // Adds a per-frame update action.
    virtual ITutorialStep& OnUpdate(std::function<void()> act) = 0;
    // Sets the step's and the layer's camera-control flag.
    virtual ITutorialStep& SetAllowCameraControl(bool isActive) = 0;
    // Finishes the step normally.
    void Dispose() override { Finish(nullptr); }
};

// The tutorial step: while current it judges UI events and world taps for the tutorial layer,
// points with the layer's views and finishes on its conditions, its time-out, a skip or a call.
// The layer processes a completed step in its next frame: the step is deactivated (its views
// cleared) and the awaiting code resumes. Made by Start and held by the layer while current.
// Main thread.
class TutorialSystemStep final : public ITutorialStep,
                                 public IEventSystemFilter,
                                 public std::enable_shared_from_this<TutorialSystemStep> {
public:
    // Makes a step and activates it on the layer (without a layer the step is aborted at once, so
    // the body awaiting it ends). `suppressSkip` keeps the skip button away during this step.
    static std::shared_ptr<TutorialSystemStep> Start(bool suppressSkip = false);

    // The awaitable operations.
    bool IsCompleted() const override { return completed_; }
    void OnCompleted(Continuation continuation) override { completeCallbacks_.push_back(std::move(continuation)); }
    void Cancel(const Continuation& continuation) override;

    ITutorialStep& AddFinishCondition(std::function<bool()> condition) override;
    ITutorialStep& AddUiFilter(TutorialFilter filter) override;
    ITutorialStep& AddAnyTap(std::function<void()> action) override;
    ITutorialStep& AddWorldFilter(WorldFilter filter) override;
    ITutorialStep& AddArrow(engine::core::SceneObject* target, TutorialArrow*& arrow, float angle = 0,
                            const TutorialComponents* drag = nullptr, float speedMult = 1, float dragTimeout = 1) override;
    ITutorialStep& SetFocusObject(engine::core::SceneObject* target, std::optional<engine::math::Vector2> offset = {},
                                  std::optional<engine::math::Vector2> sizeMultiplier = {}) override;
    ITutorialStep& AddChooseArrow(const TutorialComponents* chooseList, float speedMult = 1) override;
    ITutorialStep& Timeout(float seconds, bool abort) override;
    void Finish(std::exception_ptr withException) override;
    ITutorialStep& OnUpdate(std::function<void()> act) override;
    ITutorialStep& SetAllowCameraControl(bool isActive) override;

    // The step's own verdict: completed passes; else its UI filters, none blocking.
    bool Filter(engine::core::SceneObject* go, InputEvent inputEvent) override;
    // Runs the any-tap actions.
    void AnyTap() override;

    // Waits until no open screen of type T is on top (checked now, then once in every later
    // frame): true when it got there (or the step completed), false once `timeout` seconds of
    // engine time passed first. Never throws on time-out.
    template <class T>
    korv::Task<bool> WaitForScreenClose(float timeout) {
        return PollScreenClose(timeout, [] {
            ScreenController* controller = ScreenController::Instance();
            T* top = controller != nullptr ? controller->GetTopScreen<T>() : nullptr;
            return top != nullptr && top->Owner().ActiveSelf() && top->state() != UIScreen<>::State::None;
        });
    }

    // The per-frame processing, called by the layer for its current step only.
    void Update();
    // The world verdict on a tap or long tap: completed passes; else its world filters, none blocking.
    bool CheckWorldEvents(WorldEventType type, IDefaultTapHandler& target) const;
    // The two ends of Timeout.
    void Finish() { Finish(nullptr); }
    void TimeoutAbort();
    // Runs `act` when the completed step is processed.
    void OnCleanup(std::function<void()> act);
    // Whether the UI filter is the step library's allow-everything filter itself.
    bool IsAllowEverything() const;
    bool allowCameraControl() const { return allowCameraControl_; }
    // A flag the scenarios may set on the step; no operation of the step reads it.
    bool worldAllowed() const { return worldAllowed_; }
    void SetWorldAllowed(bool allowed) { worldAllowed_ = allowed; }
    // The error the step finished with, or none.
    std::exception_ptr completeException() const { return completeException_; }

protected:
    void GetResultCore() override;

private:
    korv::Task<bool> PollScreenClose(float timeout, std::function<bool()> screenOnTop);
    // Finishes the step with the exception of the running handler.
    void FinishWithCurrent() { Finish(std::current_exception()); }

    bool worldAllowed_ = false;
    bool completed_ = false;
    std::vector<Continuation> completeCallbacks_;
    std::exception_ptr completeException_;
    std::vector<std::function<void()>> onUpdate_;
    // The composed filters: asked in the order added, the first that passes decides.
    std::vector<TutorialFilter> uiFilter_;
    std::vector<WorldFilter> worldFilter_;
    std::vector<std::function<void()>> onAnyTap_;
    bool allowCameraControl_ = false;
};

// The common filters of the steps, each returning the step.
class TutorialStepExtensions {
public:
    // Passes events of the kinds in `events` on `go`.
    static ITutorialStep& AllowUIObject(ITutorialStep& step, engine::core::SceneObject* go, InputEvent events);
    // The same for any object of the list.
    static ITutorialStep& AllowUIObjects(ITutorialStep& step, std::vector<engine::core::SceneObject*> go, InputEvent events);
    // The same for `go` and every object below it.
    static ITutorialStep& AllowUIChildren(ITutorialStep& step, engine::core::SceneObject* go, InputEvent events);
    // Passes every event on the world controller's object, Drag events only with `allowDrag`.
    static ITutorialStep& AllowWorld(ITutorialStep& step, bool allowDrag);
    // Gives the player the camera: SetAllowCameraControl(true) and the shared filter passing every
    // event on the world controller's object.
    static ITutorialStep& AllowCameraControl(ITutorialStep& step);
    // Finishes the step with a skip.
    static void SkipTutorial(ITutorialStep& step);
    // The world controller's object lets through every event (the shared camera-control filter).
    static const TutorialFilter& CameraControlFilter();
    // Shows `text` in a speech box at text anchor `anchor` (0 upper left .. 8 lower right) while
    // the step is current, spoken by `character` (none: the default speaker); `justText` shows the
    // text without the speaker. A null text adds nothing.
    static ITutorialStep& AddText(ITutorialStep& step, const korv::localization::LStringPtr& text, int anchor,
                                  const configs::CharacterData* character = nullptr, bool justText = false);
    // AddText without `justText`.
    static ITutorialStep& AddTextOptional(ITutorialStep& step, const korv::localization::LStringPtr& text, int anchor,
                                          const configs::CharacterData* character = nullptr);
};

}  // namespace tamrows::client
