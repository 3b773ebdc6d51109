/*
 * Plays a cutscene as a screen. Show loads the instance, begins prefetching its assets and opens
 * the screen; OnOpen resets the views and creates worldActions, and StartPlayer puts the
 * cutscene's routine on a runner. The routine calls back into the screen, whose world operations
 * are forwarded to worldActions. Endings go through Close and OnClose, which undo the world
 * changes and halt the runner. Work that creates or takes down the runner goes through
 * OutsideRunnerStep, as it may be asked for inside a step; ending_, undone_ and run_ keep repeated
 * or late endings from acting twice.
 */
#include "client/characters/cutscenes/cutscene_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/bundles/bundler.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/avatar/player_avatar.h"
#include "client/characters/cutscenes/cutscene_routine.h"
#include "client/engine_bridge/kernel_adapters.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/disposable.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/routine_coroutine.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/speech_bubble.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/platform/platform_host.h"
#include "engine/ui/canvas.h"
#include "engine/view/camera.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace detail {

// The host of a cutscene's runner: the screen object's routine host, which also knows whether one
// of its routines is being stepped, so that what would take the runner apart under a running
// routine (a skip, a halt, a close from inside a slide) waits until that step has returned.
class CutsceneRoutineHost final : public IRoutineHost {
public:
    explicit CutsceneRoutineHost(std::shared_ptr<IRoutineHost> inner) : inner_(std::move(inner)) {}

    // Each routine is wrapped with the same shared State, so the depth counts steps of all the
    // host's routines together, nested ones included.
    RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine) override {
        return inner_->StartRoutine(std::make_shared<Stepped>(std::move(routine), state_));
    }
    // Stops go straight to the inner host and are not held back, so a caller that may be inside a
    // step has to come through RunOutsideStep.
    void StopRoutine(RoutineHandle handle) override { inner_->StopRoutine(handle); }
    void StopAllRoutines() override { inner_->StopAllRoutines(); }
    bool isActiveAndEnabled() const override { return inner_->isActiveAndEnabled(); }

    // Runs `action` now, or after the step under way; actions run this way count as a step.
    void RunOutsideStep(std::function<void()> action) {
        // Queued first even when it can run at once, so actions keep the order they were asked
        // for. Called from inside a step, the depth is at least 1 and the action waits until the
        // outermost step returns.
        state_->pending.push_back(std::move(action));
        if (state_->depth == 0) RunPending(*state_);
    }

private:
    // Held by shared_ptr from the host and from each Stepped, so a routine that outlives the host
    // still has its counter and queue.
    struct State {
        int depth = 0;
        std::vector<std::function<void()>> pending;
    };
    // Runs the queue from the front until it is empty. The raised depth makes an action that asks
    // for another one only queue it: A running at depth 1 adds B, A returns, and the loop then
    // takes B instead of starting it inside A. A throwing action is logged and the next one still
    // runs.
    static void RunPending(State& state) {
        while (!state.pending.empty()) {
            // Moved out and erased before the call, because the action may push to `pending` and
            // move the vector's storage under a reference into it.
            std::function<void()> action = std::move(state.pending.front());
            state.pending.erase(state.pending.begin());
            ++state.depth;
            try {
                action();
            } catch (...) {
                FrameSchedule::LogCurrentException();
            }
            --state.depth;
        }
    }
    // A routine of the host, stepped with the depth counted.
    class Stepped final : public IRoutine {
    public:
        Stepped(std::shared_ptr<IRoutine> inner, std::shared_ptr<State> state) : inner_(std::move(inner)), state_(std::move(state)) {}
        bool MoveNext() override {
            ++state_->depth;
            bool goesOn = false;
            try {
                goesOn = inner_->MoveNext();
            } catch (...) {
                // The depth must come down on a throw too; left at 1, it would make every later
                // action wait for a step that has already ended.
                --state_->depth;
                throw;
            }
            // Only the outermost step empties the queue. The routine's answer was taken beforehand
            // and is returned unchanged, whatever the actions do to the runner.
            if (--state_->depth == 0) RunPending(*state_);
            return goesOn;
        }
        RoutineYield Current() const override { return inner_->Current(); }

    private:
        std::shared_ptr<IRoutine> inner_;
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<IRoutineHost> inner_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace detail

namespace {

using DialogState = CutsceneScreen::DialogState;
using engine::math::Color;

// The screen whose cutscene is on, as an object reference: readers go through Get and must expect
// null, before the first cutscene as well as between two.
engine::core::ObjectRef<CutsceneScreen>& ActiveScreen() {
    static engine::core::ObjectRef<CutsceneScreen> active;
    return active;
}

// Plain pointers that own nothing, so a listener has to be removed before it is destroyed.
std::vector<ICutsceneScreenStatusListener*>& Listeners() {
    static std::vector<ICutsceneScreenStatusListener*> listeners;
    return listeners;
}


void PublishAvatarPosition() {
    PlayerAvatar* avatar = nullptr;
    if (PlayerAvatar::TryGetInstance(avatar)) avatar->InvokePositionUpdate();
}

// The bottom of the cutscene's runner: the cutscene's routine, telling the screen when the runner
// lets it go (its end, a skip, a halt, or a routine that threw).
class CutsceneRoot final : public IRoutine, public IDisposable {
public:
    // `stopped` is called at most once, from the first Dispose, whether that is an explicit call
    // or the destructor's.
    CutsceneRoot(std::shared_ptr<IRoutine> inner, std::function<void()> stopped) : inner_(std::move(inner)), stopped_(std::move(stopped)) {}
    // A runner that merely drops the routine is reported as well, since destruction disposes it.
    ~CutsceneRoot() override { Dispose(); }
    bool MoveNext() override { return !disposed_ && inner_ && inner_->MoveNext(); }
    RoutineYield Current() const override { return inner_ ? inner_->Current() : RoutineYield{}; }
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        // The inner routine is disposed first, so its own clean-up is over when the screen hears
        // of the stop. The flag set above turns a nested Dispose into a no-op.
        if (auto* disposable = dynamic_cast<IDisposable*>(inner_.get())) disposable->Dispose();
        if (stopped_) std::exchange(stopped_, {})();
    }

private:
    std::shared_ptr<IRoutine> inner_;
    std::function<void()> stopped_;
    bool disposed_ = false;
};

}  // namespace

// --- Starting ---

CutsceneScreen::CutsceneScreen() = default;

// Copies the references to the screen's parts and none of its playing state: the loaded cutscene,
// worldActions, the runner, its host and the typing helper start out at their defaults, and
// OnCreated builds what the copy needs. A part added to the class has to be added to this list
// too, or copies come up without it.
CutsceneScreen::CutsceneScreen(const CutsceneScreen& other)
    : UIScreen<>(other),
      leftChar(other.leftChar),
      rightChar(other.rightChar),
      leftChar2(other.leftChar2),
      rightChar2(other.rightChar2),
      leftSplit(other.leftSplit),
      rightSplit(other.rightSplit),
      dialogContainer(other.dialogContainer),
      talkText(other.talkText),
      middleContainer(other.middleContainer),
      middleText(other.middleText),
      narratorContainer(other.narratorContainer),
      narratorText(other.narratorText),
      characterAnimations(other.characterAnimations),
      rightIconReplacements(other.rightIconReplacements),
      fullScreenAnimationContainer(other.fullScreenAnimationContainer),
      cameraOverlaysParent(other.cameraOverlaysParent),
      shutters(other.shutters),
      fade(other.fade),
      art(other.art),
      rewardGlow(other.rewardGlow),
      tapHints(other.tapHints) {}

CutsceneScreen::~CutsceneScreen() = default;

korv::Task<void> CutsceneScreen::Show(const configs::Cutscene& cutscene, EntityController* entity, bool popToHome) {
    Data value;
    value.cutscene = cutscene;
    value.entity = entity;
    return AutoScreens::ShowNow(Show(std::move(value), popToHome));
}

// Takes the data by value because the coroutine suspends and must own it. An invalid cutscene is
// logged and skipped, a load that gives null ends quietly, and in both cases no screen opens.
korv::Task<void> CutsceneScreen::Show(Data value, bool popToHome) {
    if (!value.cutscene.IsValid()) {
        korv::Logger::Current().LogWarning("Skipping cutscene " + value.cutscene.guid() + " because it is not valid");
        co_return;
    }
    std::shared_ptr<configs::CutsceneInstance> instance = co_await value.cutscene.Load();
    if (!instance) co_return;
    value.cutsceneInstance = instance;
    // Started but not awaited: the screen does not wait for the prefetches.
    AwaitableExtensions::Eat(PreloadAssets(instance));
    if (popToHome) {
        // Awaited before the new screen is asked for, so that closing the others cannot take this
        // one with them.
        if (ScreenController* controller = ScreenController::Instance()) co_await controller->CloseAllScreens();
    }
    GUIPromise<CutsceneScreen> promise = UIScreen<>::ShowRaw<CutsceneScreen>(std::move(value));
    // The task awaited is that of closing, so a caller awaiting Show waits for the whole cutscene
    // and not just for its opening.
    co_await promise.CloseTask();
}

CutsceneScreen* CutsceneScreen::cutsceneActive() { return ActiveScreen().Get(); }

void CutsceneScreen::AddCutsceneListener(ICutsceneScreenStatusListener& listener) {
    auto& listeners = Listeners();
    // Adding a listener twice keeps one entry, so it is called once per change and one removal is
    // enough.
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void CutsceneScreen::RemoveCutsceneListener(ICutsceneScreenStatusListener& listener) { std::erase(Listeners(), &listener); }

bool CutsceneScreen::IsCharacterInvolvedInCutscene(const CharacterEntityBehaviour& character) {
    const CutsceneScreen* active = cutsceneActive();
    // False also while no worldActions exist, which is the case once OnClose has dropped them.
    return active != nullptr && active->worldActions != nullptr && active->worldActions->IsInvolved(character);
}

korv::Task<void> CutsceneScreen::PreloadAssets(std::shared_ptr<const configs::CutsceneInstance> instance) {
    if (!instance) co_return;
    // This call's own collections: a later call must not empty them while these prefetches run.
    configs::CutsceneAssets assets;
    std::vector<const configs::CutsceneInstance*> cutscenes;
    instance->CollectAsyncAssets(assets, cutscenes);
    std::vector<korv::Task<>> prefetches;
    // All prefetches are requested before the first is awaited, so a slow asset does not delay
    // asking for the others. References that are not set are passed over.
    for (const AssetReference<>& reference : assets.references()) {
        if (reference.IsSet()) prefetches.push_back(quarnel::bundler::Bundler::Prefetch(reference.guid()));
    }
    for (korv::Task<>& prefetch : prefetches) {
        // Caught per asset: one failed prefetch is logged and the rest are still awaited, and the
        // cutscene plays on regardless.
        try {
            co_await prefetch;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogWarning(std::string("[CutsceneScreen] A cutscene asset was not prefetched: ") + error.what());
        }
    }
}

// --- Screen life cycle ---

void CutsceneScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // Without a talk text there is no helper, which is why its users check it for null.
    if (LText* text = talkText.Get()) typingTextHelper = std::make_unique<TypingTextHelper>(*text);
    ResetVisuals();
    cameraOverlays.clear();
    if (engine::core::SceneObject* parent = cameraOverlaysParent.Get()) {
        // Overlays are keyed by the child object's name, so renaming a child changes the name it
        // is found by. If two children share a name, the later one is kept.
        for (engine::core::SceneObject* child : parent->Children()) cameraOverlays[child->name] = child;
    }
}

// Used both when the screen is created and when it dies. Each part is optional and skipped when
// its reference is empty.
void CutsceneScreen::ResetVisuals() {
    if (engine::ui::SpriteImage* picture = art.Get()) picture->SetEnabled(false);
    if (engine::ui::SpriteImage* glow = rewardGlow.Get()) glow->Owner().SetActive(false);
    if (engine::core::SceneObject* middle = middleContainer.Get()) middle->SetActive(false);
    if (engine::core::SceneObject* narrator = narratorContainer.Get()) narrator->SetActive(false);
    ShowTapHints(false);
    if (typingTextHelper) typingTextHelper->Stop();
}

void CutsceneScreen::ShowTapHints(bool shown) {
    for (const engine::core::ObjectRef<engine::core::SceneObject>& hint : tapHints) {
        if (engine::core::SceneObject* object = hint.Get()) object->SetActive(shown);
    }
}

void CutsceneScreen::Die() {
    ResetVisuals();
    UIScreen<>::Die();
}

korv::Task<void> CutsceneScreen::OnOpen() {
    // The screen object may have played before, so overlays, containers, characters and split
    // panels are put back before anything new is shown.
    for (const auto& [name, overlay] : cameraOverlays) {
        if (engine::core::SceneObject* object = overlay.Get()) object->SetActive(false);
    }
    if (engine::core::SceneObject* narrator = narratorContainer.Get()) narrator->SetActive(false);
    if (engine::core::SceneObject* dialog = dialogContainer.Get()) dialog->SetActive(false);
    for (CutsceneCharacterView* view : {leftChar.Get(), rightChar.Get(), leftChar2.Get(), rightChar2.Get()}) {
        if (view != nullptr) view->Reset();
    }
    for (CutsceneSplit* panel : {leftSplit.Get(), rightSplit.Get()}) {
        if (panel != nullptr) panel->Reset();
    }
    worldActions = std::make_unique<CutsceneWorldActions>(*this, cameraOverlays);
    dialogState = DialogState::None;
    // Cleared before the base OnOpen is awaited: a skip or close during that wait sets ending_
    // again, and the check after the wait must see it.
    ending_ = false;
    undone_ = false;
    if (WorldController* world = WorldController::Instance()) world->cameraController.RecordZoomLevel();
    if (engine::ui::SpriteImage* picture = art.Get()) picture->color = Color{1, 1, 1, 0};
    if (engine::core::SceneObject* middle = middleContainer.Get()) middle->SetActive(false);
    // Set before the listeners are told, so one that asks for the active cutscene from its
    // callback gets this screen.
    ActiveScreen() = this;
    NotifyListeners(true);
    PublishAvatarPosition();
    skipRequested = false;
    // The screen may be destroyed while the base opening is awaited. After the wait the code goes
    // through this reference and no longer touches `this`.
    engine::core::ObjectRef<CutsceneScreen> self = this;
    co_await UIScreen<>::OnOpen();
    CutsceneScreen* s = self.Get();
    // A screen that is gone, already ending or without a cutscene starts no player.
    if (s == nullptr || s->ending_ || !s->cutscene) co_return;
    s->StartPlayer();
}

void CutsceneScreen::StartPlayer() {
    // The number tells this opening's runner from earlier ones. If this is run 2, a root left over
    // from run 1 reports 1, which no longer equals run_, and RunnerStopped ignores it.
    const std::uint64_t run = ++run_;
    // Made at the first start and kept for later openings, so steps and waiting actions are
    // counted in one place for the screen's lifetime.
    if (!routineHost_) {
        routineHost_ = std::make_shared<detail::CutsceneRoutineHost>(std::make_shared<EngineRoutineHost>(
            GuiContext::Current().routines(), SceneUtils::GetOrAddComponent<RoutineHostComponent>(Owner())));
    }
    engine::core::ObjectRef<CutsceneScreen> self = this;
    // The callback holds an object reference and the run number, not `this`, because the root may
    // be let go after the screen has been destroyed.
    auto root = std::make_shared<CutsceneRoot>(ToKernelRoutine(cutscene->Play(*this)), [self, run] {
        if (CutsceneScreen* screen = self.Get()) screen->RunnerStopped(run);
    });
    // Run as an action so that the depth is already 1 here. Should the runner take a step inside
    // Create, a skip or close from that step waits until cutscenePlayer has been assigned and can
    // be stopped.
    OutsideRunnerStep([this, root] { cutscenePlayer = AdvancedRoutineRunner::Create(routineHost_, root); });
}

void CutsceneScreen::RunnerStopped(std::uint64_t run) {
    // A stop is expected once ending_ is set by a skip, halt or close, and a report from an
    // earlier run does not concern the current one.
    if (ending_ || run != run_) return;
    // A routine of the cutscene threw (the runner has logged it and stopped): nothing would ever
    // close the screen, which holds the popup queue, so the cutscene ends as a halt does.
    korv::Logger::Current().LogError("[CutsceneScreen] The cutscene stopped on an error; closing it");
    // The report can come out of the runner's own step, so the close waits for that step. By then
    // the screen may be gone, hence the reference.
    OutsideRunnerStep([self = engine::core::ObjectRef<CutsceneScreen>(this)] {
        if (CutsceneScreen* screen = self.Get()) screen->Close();
    });
}

// No host means no player has been started yet, so no step can be under way and the action runs
// directly. This happens when the screen is closed during its first opening.
void CutsceneScreen::OutsideRunnerStep(std::function<void()> action) {
    if (routineHost_) {
        routineHost_->RunOutsideStep(std::move(action));
    } else {
        action();
    }
}

void CutsceneScreen::NotifyListeners(bool active) {
    // A copy is walked because a callback may add or remove listeners and so invalidate iterators
    // into the live list. If A removes B, B is still in the copy but fails the check below; one
    // added meanwhile is first called at the next change.
    const std::vector<ICutsceneScreenStatusListener*> snapshot = Listeners();
    for (ICutsceneScreenStatusListener* listener : snapshot) {
        if (listener == nullptr) continue;
        // One that went while an earlier one ran is not called.
        if (std::find(Listeners().begin(), Listeners().end(), listener) == Listeners().end()) continue;
        // A listener that throws is logged and does not keep the others from hearing of the
        // change.
        try {
            listener->OnCutsceneStatusChange(active);
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
}

// Close and OnClose both call this. The first call clears the reference, so the second returns at
// once and the listeners hear "ended" once per opening. A screen that is not the active one leaves
// the active one alone.
void CutsceneScreen::Deactivate() {
    if (ActiveScreen().Get() != this) return;
    ActiveScreen() = nullptr;
    NotifyListeners(false);
}

void CutsceneScreen::Close() {
    // Set first, so that a runner stopping during the clean-up is not taken for a failed cutscene.
    // The runner itself is halted in OnClose, not here.
    ending_ = true;
    if (worldActions) worldActions->DisposeCleanup();
    Deactivate();
    PublishAvatarPosition();
    UIScreen<>::Close();
}

korv::Task<void> CutsceneScreen::OnClose() {
    ending_ = true;
    // The undoing runs once even if OnClose is entered again; the scene check further down is
    // outside this block and is made on each call.
    if (!undone_) {
        undone_ = true;
        if (worldActions) {
            worldActions->ClearWeather();
            worldActions->DisposeCleanup();
            worldActions->ReleaseCharacters();
        }
        if (FloatingText* bubble = floatingText.Get()) {
            // A bubble that is already closing is left to finish.
            if (!bubble->closing) bubble->Close();
        }
        floatingText = nullptr;
        for (CutsceneSplit* panel : {leftSplit.Get(), rightSplit.Get()}) {
            if (panel != nullptr && panel->Owner().ActiveSelf()) AwaitableExtensions::Eat(panel->Show({}, -1));
        }
        ClearTalkingCharacter();
        Deactivate();
        PublishAvatarPosition();
        // OnClose can be reached from a step of the cutscene, so the runner is halted after that
        // step.
        OutsideRunnerStep([self = engine::core::ObjectRef<CutsceneScreen>(this)] {
            CutsceneScreen* screen = self.Get();
            if (screen == nullptr || !screen->cutscenePlayer) return;
            // The member is emptied before Halt, so anything that Halt sets off finds no player
            // and does not halt it a second time.
            std::exchange(screen->cutscenePlayer, nullptr)->Halt();
        });
    }
    engine::core::ObjectRef<CutsceneScreen> self = this;
    WorldController* world = WorldController::Instance();
    GameScene* shown = world != nullptr ? world->currentScene() : nullptr;
    if (shown != nullptr && korv::Profile::current() != nullptr) {
        const std::shared_ptr<configs::SceneData> profileScene = modules::Scenes::InstanceReadonly().scene;
        // ChangeScene may have left the world in another scene than the profile's. With the
        // profile at home and the lagoon shown, home is loaded again; when both are the same
        // object nothing is loaded. Without a profile or a shown scene the check is skipped.
        if (profileScene && profileScene != shown->attachedSceneData.Get()) {
            co_await world->LoadScene(*profileScene, nullptr, WorldServices::Current().sceneChangeLoadingScreen());
        }
    }
    // Looked up anew because the scene load above may have outlasted the screen. worldActions go
    // only now; from here on the world operations do nothing or answer null.
    if (CutsceneScreen* s = self.Get()) {
        s->worldActions.reset();
        co_await s->UIScreen<>::OnClose();
    }
}

// A tap while text is being typed only stops the typing. The next one is recorded in
// skipRequested, for TakeTapRequest to collect.
void CutsceneScreen::OutsideClick() {
    if (typingTextHelper && typingTextHelper->active()) {
        typingTextHelper->Stop();
        return;
    }
    skipRequested = true;
}

void CutsceneScreen::OnBackButtonPress() {
    // Once an ending is under way, further presses are dropped and do not start a second skip.
    if (!ending_) SkipCutscene();
}

void CutsceneScreen::SetData(Data value) {
    if (!value.cutsceneInstance) throw korv::ArgumentException("data", "CutsceneInstance must not be null");
    korv::Logger::Current().Log("Playing cutscene " + value.cutsceneInstance->assetName);
    // Taken before `value` is moved into `data`, which would leave its instance pointer empty.
    cutscene = value.cutsceneInstance;
    data = std::move(value);
}

void CutsceneScreen::SkipCutscene() {
    // Set at once and not in the deferred action: Exit lets the runner's root go, and
    // RunnerStopped must then see an ending instead of an error. It also makes a second back press
    // harmless while the action waits.
    ending_ = true;
    OutsideRunnerStep([self = engine::core::ObjectRef<CutsceneScreen>(this)] {
        CutsceneScreen* screen = self.Get();
        if (screen == nullptr) return;
        if (screen->cutscenePlayer) screen->cutscenePlayer->Exit(false);
        screen->Close();
    });
}

void CutsceneScreen::Halt(const std::string& error) {
    korv::Logger::Current().LogError(error);
    Close();
}

// Reading clears the request, so one tap is answered once: the next call gives false until another
// tap arrives. Several taps before a read count as one.
bool CutsceneScreen::TakeTapRequest() { return std::exchange(skipRequested, false); }

// --- The world operations ---

configs::CutsceneRoutinePtr CutsceneScreen::FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint,
                                                    bool animate) {
    // The world operations share this pattern: without worldActions, before the first opening or
    // after the close, they answer null. A cutscene routine that yields such a null has a step
    // with no nested routine to run.
    return worldActions ? worldActions->FocusOn(target, zoomLevel, focusPoint, animate) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::ChangeWeather(const std::shared_ptr<configs::ScenePreset>& weather) {
    return worldActions ? worldActions->ChangeWeather(weather) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::ChangeScene(const std::shared_ptr<configs::SceneData>& scene) {
    return worldActions ? worldActions->ChangeScene(scene) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::PlayCharacterAnimation(const std::vector<configs::PlayCommand>& commands, bool waitForCompletion,
                                                                   const tamrows::FloatRange& perCharacterDelay) {
    return worldActions ? worldActions->PlayCharacterAnimation(commands, waitForCompletion, perCharacterDelay) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>& obj, const configs::SceneIdRef& around,
                                                           const std::string& tag, const std::string& interactionPoint, bool spawnOnNavMesh) {
    return worldActions ? worldActions->SpawnTemporary(obj, around, tag, interactionPoint, spawnOnNavMesh) : nullptr;
}
void CutsceneScreen::MoveMobileEntity(const configs::SceneIdRef& obj, const configs::SceneIdRef& goal, const std::string& interactionPoint,
                                      bool keepOnNavMesh) {
    // Operations without a routine to answer simply do nothing when there are no worldActions.
    if (worldActions) worldActions->MoveMobileEntity(obj, goal, interactionPoint, keepOnNavMesh);
}
configs::CutsceneRoutinePtr CutsceneScreen::Unspawn(const std::string& tag) { return worldActions ? worldActions->Unspawn(tag) : nullptr; }
configs::CutsceneRoutinePtr CutsceneScreen::ShowSplitScreen(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right, float ratio,
                                                            bool adjustCamera) {
    return worldActions ? worldActions->ShowSplitScreen(left, right, ratio, adjustCamera) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::MoveCharacter(const std::shared_ptr<configs::CharacterData>& character,
                                                          const configs::SceneIdRef& target, configs::MoveType moveType,
                                                          configs::MoveCharacter::FollowType follow, const std::string& interactionPoint,
                                                          float extraRange, configs::MoveCommandLookDirection lookDirection,
                                                          configs::CharacterAnimationType animationType) {
    return worldActions
               ? worldActions->MoveCharacter(character, target, moveType, follow, interactionPoint, extraRange, lookDirection, animationType)
               : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                               const std::string& script, const configs::SceneIdRef& target, bool wait,
                                                               bool freeCharacter) {
    return worldActions ? worldActions->RunCharacterScript(characters, script, target, wait, freeCharacter) : nullptr;
}
void CutsceneScreen::PlaySound(const AssetReference<AudioClip>& sound, configs::PlaySoundMode mode) {
    if (worldActions) worldActions->PlaySound(sound, mode);
}
configs::CutsceneRoutinePtr CutsceneScreen::Turn(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                 const std::shared_ptr<configs::CharacterData>& targetCharacter,
                                                 const configs::SceneIdRef& targetObject, bool turnBoth) {
    return worldActions ? worldActions->Turn(characters, targetCharacter, targetObject, turnBoth) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::RefreshObject(const std::vector<configs::SceneIdRef>& targets) {
    return worldActions ? worldActions->RefreshObject(targets) : nullptr;
}
configs::CutsceneRoutinePtr CutsceneScreen::MoveCharacters(const std::vector<configs::MassMoveCommand>& commands,
                                                           const configs::SceneIdRef& target, configs::MoveType moveType, bool focusCamera,
                                                           const std::string& focusCameraPoint, configs::CharacterAnimationType animationType) {
    return worldActions ? worldActions->MoveCharacters(commands, target, moveType, focusCamera, focusCameraPoint, animationType) : nullptr;
}
void CutsceneScreen::SetCameraOverlayActive(const std::string& effectName, bool active) {
    if (worldActions) worldActions->SetCameraOverlayActive(effectName, active);
}
void CutsceneScreen::FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                                           const std::string& interactionPoint, float extraRange,
                                           configs::MoveCommandLookDirection lookDirection, configs::CharacterAnimationType animationType) {
    if (worldActions) worldActions->FinalizeMoveCharacter(character, target, interactionPoint, extraRange, lookDirection, animationType);
}

// --- The popup-queue entry ---

ShowCutsceneLater::ShowCutsceneLater(configs::Cutscene cutscene, EntityController* entity) : cutscene(std::move(cutscene)), entity(entity) {}

// The entity is looked up when the queue shows the cutscene, not when it was queued, so one
// destroyed meanwhile arrives as null. Other screens are closed first.
korv::Task<void> ShowCutsceneLater::ShowScreen() { return CutsceneScreen::Show(cutscene, entity.Get(), true); }

// --- Start-up ---

void InstallCutsceneServices(WorldServices& services) {
    // The caller gets no task: the cutscene runs on by itself, and code that has to wait for its
    // end must call CutsceneScreen::Show.
    services.showCutscene = [](const configs::Cutscene& cutscene, EntityController* entity, bool popToHome) {
        AwaitableExtensions::Eat(CutsceneScreen::Show(cutscene, entity, popToHome));
    };
    // These hooks let tooltips and characters ask about cutscenes without knowing the screen. They
    // are plain assignments, so installing again replaces the earlier ones.
    CutsceneStatusSlot& status = TooltipIcons::cutscenes();
    status.playing = [] { return CutsceneScreen::cutsceneActive() != nullptr; };
    status.addListener = [](ICutsceneScreenStatusListener& listener) { CutsceneScreen::AddCutsceneListener(listener); };
    status.removeListener = [](ICutsceneScreenStatusListener& listener) { CutsceneScreen::RemoveCutsceneListener(listener); };
    CharacterEntityBehaviour::cutsceneActive = [] { return CutsceneScreen::cutsceneActive() != nullptr; };
    CharacterEntityBehaviour::involvedInCutscene = [](const CharacterEntityBehaviour& character) {
        return CutsceneScreen::IsCharacterInvolvedInCutscene(character);
    };
}

void RegisterCutsceneTypes(engine::content::ContentTypes& types) {
    // The strings are the names the component classes are registered under; a name changed here no
    // longer matches content that uses the old one.
    types.Component<CutsceneScreen>("CutsceneScreen");
    types.Component<CutsceneCharacterView>("CutsceneCharacterView");
    types.Component<CutsceneCharacterAnimationView>("CutsceneCharacterAnimationView");
    types.Component<CutsceneSplit>("CutsceneSplit");
    types.Component<CutsceneObliqueImage>("CutsceneObliqueImage");
    types.Component<CutsceneObliqueLine>("CutsceneObliqueLine");
}

}  // namespace tamrows::client
