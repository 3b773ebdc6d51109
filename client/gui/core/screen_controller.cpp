/*
 * Keeps a stack of screens, ties each slot to the UI camera one below its layer number, and
 * decides which opened screen is the active one. Push adds or reuses a slot, readies the camera
 * and opens the screen; RemoveFromStack drops the slot and switches its camera off. Neither
 * changes the active screen directly: both ask UpdateTopScreen for a routine that compares the
 * stack with currentTopScreen_ at the end of the frame, then deactivates the old screen and
 * activates the new one. Locks and running loads are plain counts, which the input filter and the
 * loading overlay follow.
 */
#include "client/gui/core/screen_controller.h"

#include <algorithm>
#include <stdexcept>

#include "client/gui/core/gui_context.h"
#include "client/kernel/await.h"
#include "client/kernel/connection.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/view/camera.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client {

using engine::core::SceneObject;
using engine::view::Camera;

// The stack, locks, counters and routine handle are not taken over but start from their defaults,
// and the two callbacks bind to the new object. Copying those instead would make them call the
// other controller.
ScreenController::ScreenController(const ScreenController& other)
    : SingletonBehaviour(other),
      uiCameras(other.uiCameras),
      rootScreens(other.rootScreens),
      loadingOverlay(other.loadingOverlay),
      connectionIssuesOverlay(other.connectionIssuesOverlay),
      worldUiCanvas(other.worldUiCanvas),
      overayCanvas(other.overayCanvas) {}

void ScreenController::OnCreated() {
    SingletonBehaviour::OnCreated();
    // The engine's camera is not an authored component: without an authored camera 0 the
    // controller places one on its child "UI camera 0" (made when absent), at depth 2.
    if (uiCameras.empty() || !uiCameras[0]) {
        SceneObject* holder = nullptr;
        for (SceneObject* child : Owner().Children()) {
            if (child->name == "UI camera 0") holder = child;
        }
        if (holder == nullptr) holder = &Table().Create("UI camera 0", &Owner());
        Camera* camera = holder->Get<Camera>();
        if (camera == nullptr) {
            camera = &holder->Add<Camera>();
            camera->depth = 2;
            camera->orthographic = true;
        }
        // The list is cut to this one camera; GetUICamera needs element 0 as its model and adds
        // the further ones as copies.
        uiCameras.assign(1, camera);
    }
    Connection::connectionIssuesStateChanged.Add(connectionIssues_);
}

void ScreenController::PrepareWorldUiCanvas() {
    SceneObject* holder = worldUiCanvas.Get();
    if (holder == nullptr || holder->Get<engine::ui::Canvas>() != nullptr) return;
    // World UI (icon rows, floating texts, tooltips) floats over the world but under every screen
    // pushed over the main one: one canvas shown by the main screen's camera, below that screen
    // (PlaceWorldUi). An overlay canvas would draw after every camera, over every popup.
    engine::ui::Canvas& canvas = holder->Add<engine::ui::Canvas>();
    canvas.mode = engine::ui::CanvasMode::Camera;
    canvas.sortingOrder = kWorldUiSortingOrder;
    holder->Add<engine::ui::GraphicHitTester>();
    // Stays false for a canvas that was already there, which makes PlaceWorldUi leave that
    // canvas's camera alone.
    ownsWorldUiCanvas_ = true;
}

void ScreenController::PlaceWorldUi() {
    if (!worldUiPrepared_) {
        worldUiPrepared_ = true;
        PrepareWorldUiCanvas();
    }
    SceneObject* holder = worldUiCanvas.Get();
    engine::ui::Canvas* canvas = holder != nullptr && ownsWorldUiCanvas_ ? holder->Get<engine::ui::Canvas>() : nullptr;
    if (canvas == nullptr) return;
    // The main screen's layer, else the lowest screen's; none without screens.
    const ScreenStackSlot* chosen = stack.empty() ? nullptr : &stack.front();
    for (const ScreenStackSlot& slot : stack) {
        if (dynamic_cast<IMainScreen*>(slot.screen) != nullptr) {
            chosen = &slot;
            break;
        }
    }
    // Layers count from 1 and cameras from 0, so a main screen at layer 1 uses camera 0. Without
    // screens the index equals the list's size, fails the check below and leaves the canvas with
    // no camera.
    const auto index = chosen != nullptr ? static_cast<std::size_t>(chosen->layer - 1) : uiCameras.size();
    canvas->camera = index < uiCameras.size() ? uiCameras[index].Get() : nullptr;
}

void ScreenController::OnDestroying() {
    Connection::connectionIssuesStateChanged.Remove(connectionIssues_);
    // The scheduled callback points at this object and must not fire after it is gone. Existing
    // may return null, in which case there is nothing to unschedule.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->realTimeSchedule.Unschedule(loadingCallback_);
    SingletonBehaviour::OnDestroying();
}

void ScreenController::Forget() {
    if (ScreenController* controller = Instance()) {
        Connection::connectionIssuesStateChanged.Remove(controller->connectionIssues_);
        if (FrameSchedule* schedule = FrameSchedule::Existing()) {
            schedule->realTimeSchedule.Unschedule(controller->loadingCallback_);
        }
    }
    ClearInstance();
}

void ScreenController::OnDisabled() {
    // The stopped routine will not reach RunTopScreenUpdate, which normally clears this flag; left
    // set, it would make each later UpdateTopScreen return at once.
    topScreenUpdating_ = false;
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(topScreenRoutine_);
    topScreenRoutine_ = {};
}

void ScreenController::Push(UIScreen<>& screen, std::function<void(UIScreen<>&)> initializer) {
    pushingScreen_ = &screen;
    try {
        // The slot is held as a copy because opening the screen may change the stack, and a
        // reference into the vector could then dangle.
        const ScreenStackSlot slot = GetNextScreenSlot(screen);
        Camera& camera = GetUICamera(slot.layer - 1, screen.Owner());
        std::function<void()> bound;
        // An empty initializer leaves `bound` empty too; wrapping it would produce a callable that
        // throws when it is run.
        if (initializer) bound = [initializer, &screen] { initializer(screen); };
        // Comes after GetUICamera, which may just have added the camera that the world UI's canvas
        // is to use.
        PlaceWorldUi();
        screen.BeginOpeningNewInstance(slot.showId, &camera, std::move(bound));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    UpdateTopScreen();
}

ScreenStackSlot ScreenController::GetNextScreenSlot(UIScreen<>& screen) {
    if (!stack.empty() && stack.back().screen == &screen) {
        // Showing the top screen again replaces its id, so a RemoveFromStack still carrying the
        // earlier id finds no slot and cannot remove the new showing.
        stack.back().showId = ++showId_;
        return stack.back();
    }
    // Counted from the top slot's layer, not from the stack's size, because removing a middle slot
    // leaves a gap. With layers 1 and 3 left the next is 4; size plus one would give 3 and make
    // two screens share a camera.
    const std::int32_t layer = stack.empty() ? 1 : stack.back().layer + 1;
    stack.push_back({&screen, layer, ++showId_});
    return stack.back();
}

Camera& ScreenController::GetUICamera(std::int32_t index, SceneObject& target) {
    const auto count = static_cast<std::int32_t>(uiCameras.size());
    if (index < 0 || index > count) throw std::out_of_range("Indices must increase in order");
    // For index 1 the copy stands at x 1000 with depth 3, for index 2 at x 2000 with depth 4.
    // Depth is set after CopySettings so that this value stands whatever the copy brings along.
    if (index == count) {
        Camera& first = *uiCameras.at(0);
        SceneObject& object = Table().Create("UI camera " + std::to_string(index), first.Owner().Parent());
        object.localPosition = {static_cast<float>(index) * 1000, 0, 0};
        object.localRotation = first.Owner().localRotation;
        Camera& camera = object.Add<Camera>();
        camera.CopySettings(first);
        camera.depth = static_cast<float>(index + 2);
        uiCameras.emplace_back(&camera);
    }
    Camera& camera = *uiCameras.at(static_cast<std::size_t>(index));
    // Cameras stay in the list when their slot goes and are only switched off by RemoveFromStack,
    // so a reused one has to be switched on and pointed at the new screen's scene.
    camera.Owner().SetActive(true);
    camera.scenes = {target.Scene()};
    return camera;
}

void ScreenController::RemoveFromStack(std::int32_t id) {
    const auto found = std::find_if(stack.begin(), stack.end(), [id](const ScreenStackSlot& s) { return s.showId == id; });
    if (found == stack.end()) return;
    // Drags and camera are handled before the erase, since `found` is invalid after it.
    if (found->screen != nullptr) InputFilterSlot().CancelAllDrags(found->screen->Owner());
    const auto cameraIndex = static_cast<std::size_t>(found->layer - 1);
    if (cameraIndex < uiCameras.size()) {
        if (Camera* camera = uiCameras[cameraIndex].Get()) camera->Owner().SetActive(false);
    }
    stack.erase(found);
    PlaceWorldUi();
    UpdateTopScreen();
}

void ScreenController::ForgetScreen(UIScreen<>& screen) {
    // Walks from the top by index because RemoveFromStack erases from the vector, which leaves the
    // lower indexes valid. The walk goes on after a match, since a screen pushed again while not
    // on top holds more than one slot.
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (stack[i].screen == &screen) RemoveFromStack(stack[i].showId);
    }
}

// An empty stack gives show id 0, which no slot gets from the counter, as it is raised before its
// first use.
ScreenStackSlot ScreenController::Peek() const { return stack.empty() ? ScreenStackSlot{} : stack.back(); }

UIScreen<>* ScreenController::GetTopScreen() const {
    // Skips screens that are still opening, so the opened screen below stays the active one until
    // the upper one is ready.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->screen != nullptr && it->screen->opened()) return it->screen;
    }
    return nullptr;
}

bool ScreenController::HasInStack(const UIScreen<>& screen) const {
    return std::any_of(stack.begin(), stack.end(), [&](const ScreenStackSlot& s) { return s.screen == &screen; });
}

std::string ScreenController::DumpStack() const {
    std::string text;
    for (const ScreenStackSlot& slot : stack) text += slot.screen->Owner().name + ",";
    return text;
}

bool ScreenController::isScreenTransitionActive() const {
    return topScreenUpdating_ || (!stack.empty() && !stack.back().screen->opened());
}

korv::Task<UIScreen<>*> ScreenController::PopScreenToRaw(std::function<bool(UIScreen<>&)> isTarget) {
    // The controller may be destroyed while the coroutine waits for a screen to die, so it is
    // reached through a reference that is tested again after each wait.
    engine::core::ObjectRef<ScreenController> self(this);
    while (self) {
        if (self->stack.empty()) co_return nullptr;
        UIScreen<>* top = self->stack.back().screen;
        // The last slot is not closed even when it is no match. With main, A and B stacked and
        // main as the target, B goes first, then A, and main is returned.
        if (isTarget(*top) || self->stack.size() < 2) co_return isTarget(*top) ? top : nullptr;
        top->Close();
        co_await *top;
    }
    co_return nullptr;
}

korv::Task<UIScreen<>*> ScreenController::CloseAllScreens() {
    return PopScreenToRaw([](UIScreen<>& s) { return dynamic_cast<IMainScreen*>(&s) != nullptr; });
}

korv::Task<bool> ScreenController::GetMainScreenWaitTask() {
    if (dynamic_cast<IMainScreen*>(currentTopScreen()) != nullptr) return korv::Task<bool>::FromResult(true);
    // Callers that wait at the same time share one source, which RunTopScreenUpdate completes and
    // discards.
    if (!waitForMainScreenTaskSource_) waitForMainScreenTaskSource_.emplace();
    return waitForMainScreenTaskSource_->GetTask();
}

void ScreenController::UpdateTopScreen() {
    if (topScreenUpdating_) return;
    GuiContext* context = GuiContext::Existing();
    // An inactive controller runs no routine: the update waits for the next call once it is active.
    if (context == nullptr || !Owner().ActiveInHierarchy()) return;
    topScreenUpdating_ = true;
    topScreenRoutine_ = context->routines().Start(*this, TopScreenRoutine());
    // If no routine was started, nothing would clear the flag later, and further updates would be
    // shut out.
    if (!topScreenRoutine_) topScreenUpdating_ = false;
}

engine::loop::RoutineTask ScreenController::TopScreenRoutine() {
    co_yield engine::loop::EndOfFrame{};
    RunTopScreenUpdate();
}

void ScreenController::RunTopScreenUpdate() {
    // Cleared before any screen is called, so that a push or close made by Activate or a listener
    // can ask for another update.
    topScreenUpdating_ = false;
    topScreenRoutine_ = {};
    UIScreen<>* top = GetTopScreen();
    if (top == nullptr || top == currentTopScreen()) return;
    if (UIScreen<>* previous = currentTopScreen()) previous->Deactivate(top->fadeTopScreen());
    currentTopScreen_ = top;
    if (dynamic_cast<IMainScreen*>(top) != nullptr && waitForMainScreenTaskSource_) {
        // The source is taken out of the member before it completes, so code resumed by SetResult
        // does not meet a finished source there.
        auto source = std::move(*waitForMainScreenTaskSource_);
        waitForMainScreenTaskSource_.reset();
        source.SetResult(true);
    }
    top->Activate();
    if (!top->visible()) PropagateVisibility(static_cast<std::int32_t>(stack.size()) - 1, true);
    topScreenChanged.Invoke(top);
    korv::Logger::Current().Log("Top screen is now " + top->Owner().name);
    // Comes last because the check may open a popup, by which time the switch to this screen has
    // been carried out and announced.
    if (top->safeToPushAutoScreen() && checkShowScreens) checkShowScreens();
}

void ScreenController::PropagateVisibility(std::int32_t from, bool visible) {
    // `from` is limited to the top slot, and an empty stack gives -1 and no pass. With the bottom
    // screen visible and two hidden above it, showing from the top changes those two and stops at
    // the bottom one.
    for (std::int32_t i = std::min<std::int32_t>(from, static_cast<std::int32_t>(stack.size()) - 1); i >= 0; --i) {
        UIScreen<>* screen = stack[static_cast<std::size_t>(i)].screen;
        if (screen->visible() == visible) break;
        screen->SetVisible(visible);
    }
}

void ScreenController::OnFrame() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->input) return;
    if (!context->input().KeyDown(engine::platform::Key::Escape)) return;
    const GuiServices& services = GuiServices::Current();
    if (!services.tutorialSystemExists() || services.tutorialRunning() || locked()) return;
    if (UIScreen<>* top = currentTopScreen()) top->OnBackButtonPress();
}

std::shared_ptr<LockInstance> ScreenController::LockScreen() {
    ScreenController* controller = Instance();
    // The caller gets a lock object even without a controller, so it need not test for null.
    if (controller == nullptr) return std::make_shared<LockInstance>(nullptr);
    return controller->Lock();
}

std::shared_ptr<LockInstance> ScreenController::Lock() {
    ++locks_;
    // A filter that is already installed stays in place; the lock is then only counted.
    if (InputFilterSlot().filter() == nullptr) InputFilterSlot().SetFilter(this);
    return std::make_shared<LockInstance>(this);
}

void ScreenController::Unlock(LockInstance&) {
    --locks_;
    // With two locks held, the first release leaves the count at 1 and the filter in place. The
    // filter is removed only if it is this controller, so one installed by others survives.
    if (locks_ <= 0 && InputFilterSlot().filter() == this) {
        InputFilterSlot().SetFilter(nullptr);
        if (checkShowScreens) checkShowScreens();
    }
}

void ScreenController::UnlockAll() {
    if (locks_ <= 0) return;
    locks_ = 0;
    InputFilterSlot().SetFilter(nullptr);
    if (checkShowScreens) checkShowScreens();
}

korv::Task<void> ScreenController::ShowCriticalPopup(korv::localization::LStringPtr header,
                                                     korv::localization::LStringPtr text,
                                                     korv::localization::LStringPtr buttonText) {
    // Before any locale is loaded a keyed text renders as "???": the dialog then shows the key's
    // own English text, else the key, so a start-up failure never reads as a blank dialog.
    const auto describe = [](const korv::localization::LStringPtr& s) {
        if (!s) return std::string();
        std::string shown = s->ToString();
        if (!shown.empty() && shown != "???") return shown;
        const korv::localization::ILkey* source = s->keySource();
        if (source == nullptr) return shown == "???" ? std::string() : shown;
        if (!source->debugValue().empty()) return source->debugValue();
        return source->key().value_or(std::string());
    };
    const bool canReport = static_cast<bool>(GuiServices::Current().reportBugCallback);
    NativeDialog dialog{describe(header), describe(text), describe(buttonText), canReport ? "Send logs" : ""};
    const std::int32_t pressed = co_await GuiServices::Current().showDialog(dialog);
    // Looked up again after the wait, because the callback may have been removed while the dialog
    // was open. Result 1 stands for the "Send logs" button.
    const auto& report = GuiServices::Current().reportBugCallback;
    if (pressed == 1 && report) report(header ? header->ToString() : std::string("Critical popup"));
}

void ScreenController::HideCriticalPopup() { GuiServices::Current().dismissDialog(); }

void ScreenController::StartLoadUI() {
    ScreenController* controller = Instance();
    if (controller == nullptr) return;
    // Only the load that starts from an idle count sets the timer; loads joining later do not push
    // the indicator back.
    if (controller->uiLoadingCount_ < 1) {
        FrameSchedule::Get().realTimeSchedule.Schedule(controller->loadingCallback_, Engine::Clock().time() + 1);
    }
    ++controller->uiLoadingCount_;
}

engine::math::Vector2 ScreenController::ScreenCenterPosition() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    if (display == nullptr) return {0, 0};
    return {static_cast<float>(display->width) * 0.5f, static_cast<float>(display->height) * 0.5f};
}

void ScreenController::UILoaded(bool force) {
    ScreenController* controller = Instance();
    if (controller == nullptr) return;
    controller->uiLoadingCount_ = force ? 0 : controller->uiLoadingCount_ - 1;
    if (controller->uiLoadingCount_ < 1) {
        // Removing the timer keeps the indicator from appearing when the loads end within the
        // second.
        FrameSchedule::Get().realTimeSchedule.Unschedule(controller->loadingCallback_);
        (void)controller->SetLoading(false);
    }
}

void ScreenController::ShowLoadingIndicator() { (void)SetLoading(true); }

korv::Task<void> ScreenController::SetLoading(bool isActive) {
    SceneObject* overlay = loadingOverlay.Get();
    if (overlay == nullptr) co_return;
    engine::core::ObjectRef<SceneObject> ref(overlay);
    engine::core::ObjectRef<ScreenController> self(this);
    // Switched on before the fade so that the fade-in can be seen; when hiding, it is switched off
    // only after the fade's duration has passed.
    if (isActive) overlay->SetActive(true);
    const float seconds = UIObject::Fade(*overlay, isActive, false);
    if (seconds > 0) co_await Await::GetAwaiter(seconds);
    // A load begun during the fade-out keeps the overlay.
    if (!isActive && ref && self && self->uiLoadingCount_ < 1) ref->SetActive(false);
}

void ScreenController::SetConnectionIssues(bool issues) {
    if (SceneObject* overlay = connectionIssuesOverlay.Get()) overlay->SetActive(issues);
}

// The header's spawning templates share this step and then look up their own component on the
// copy.
SceneObject& ScreenController::SpawnCopy(const SceneObject& templ, SceneObject* parent) {
    return engine::core::Instantiate(templ, parent);
}

SceneObject& ScreenController::NewWorldUiObject(const std::string& name) {
    SceneObject* canvas = worldUiCanvas.Get();
    return Owner().Table().Create(name, canvas);
}

}  // namespace tamrows::client
