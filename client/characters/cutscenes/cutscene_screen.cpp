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

    RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine) override {
        return inner_->StartRoutine(std::make_shared<Stepped>(std::move(routine), state_));
    }
    void StopRoutine(RoutineHandle handle) override { inner_->StopRoutine(handle); }
    void StopAllRoutines() override { inner_->StopAllRoutines(); }
    bool isActiveAndEnabled() const override { return inner_->isActiveAndEnabled(); }

    // Runs `action` now, or after the step under way; actions run this way count as a step.
    void RunOutsideStep(std::function<void()> action) {
        state_->pending.push_back(std::move(action));
        if (state_->depth == 0) RunPending(*state_);
    }

private:
    struct State {
        int depth = 0;
        std::vector<std::function<void()>> pending;
    };
    static void RunPending(State& state) {
        while (!state.pending.empty()) {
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
                --state_->depth;
                throw;
            }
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

engine::core::ObjectRef<CutsceneScreen>& ActiveScreen() {
    static engine::core::ObjectRef<CutsceneScreen> active;
    return active;
}

std::vector<ICutsceneScreenStatusListener*>& Listeners() {
    static std::vector<ICutsceneScreenStatusListener*> listeners;
    return listeners;
}

// The screen's size in pixels; (0, 0) while no display is in use.
engine::math::Vector2 ScreenSize() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    if (display == nullptr) return {0, 0};
    return {static_cast<float>(display->width), static_cast<float>(display->height)};
}

Color ToColor(const configs::Color& c) { return {c.r, c.g, c.b, c.a}; }

void PublishAvatarPosition() {
    PlayerAvatar* avatar = nullptr;
    if (PlayerAvatar::TryGetInstance(avatar)) avatar->InvokePositionUpdate();
}

// The bottom of the cutscene's runner: the cutscene's routine, telling the screen when the runner
// lets it go (its end, a skip, a halt, or a routine that threw).
class CutsceneRoot final : public IRoutine, public IDisposable {
public:
    CutsceneRoot(std::shared_ptr<IRoutine> inner, std::function<void()> stopped) : inner_(std::move(inner)), stopped_(std::move(stopped)) {}
    ~CutsceneRoot() override { Dispose(); }
    bool MoveNext() override { return !disposed_ && inner_ && inner_->MoveNext(); }
    RoutineYield Current() const override { return inner_ ? inner_->Current() : RoutineYield{}; }
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        if (auto* disposable = dynamic_cast<IDisposable*>(inner_.get())) disposable->Dispose();
        if (stopped_) std::exchange(stopped_, {})();
    }

private:
    std::shared_ptr<IRoutine> inner_;
    std::function<void()> stopped_;
    bool disposed_ = false;
};

// The longest fade of the fade-animated parts under the object; 0 without the object.
float FadeObject(engine::core::SceneObject* object, bool fadeIn) {
    if (object == nullptr) return 0;
    return UIObject::Fade(*object, fadeIn, false);
}

engine::core::SceneObject* ContainerOf(const CutsceneScreen& screen, DialogState state) {
    switch (state) {
        case DialogState::NormalTalk: return screen.dialogContainer.Get();
        case DialogState::Narrator: return screen.narratorContainer.Get();
        case DialogState::ScreenCenter: return screen.middleContainer.Get();
        case DialogState::None: break;
    }
    return nullptr;
}

RoutineCoroutine SetDialogStateRoutine(engine::core::ObjectRef<CutsceneScreen> screen, DialogState state) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr || s->dialogState == state) co_return;
    if (engine::core::SceneObject* current = ContainerOf(*s, s->dialogState)) {
        engine::core::ObjectRef<engine::core::SceneObject> faded = current;
        const float seconds = FadeObject(current, false);
        if (seconds > 0) co_yield WaitSeconds{seconds};
        if (engine::core::SceneObject* object = faded.Get()) object->SetActive(false);
    }
    if ((s = screen.Get()) == nullptr) co_return;
    s->dialogState = state;
    if (state != DialogState::NormalTalk) s->ClearTalkingCharacter();
    if (engine::core::SceneObject* next = ContainerOf(*s, state)) {
        next->SetActive(true);
        const float seconds = FadeObject(next, true);
        if (seconds > 0) co_yield WaitSeconds{seconds};
    }
}

// Waits for a tap and clears it.
RoutineCoroutine WaitForTap(engine::core::ObjectRef<CutsceneScreen> screen) {
    while (CutsceneScreen* s = screen.Get()) {
        if (s->skipRequested) {
            s->skipRequested = false;
            co_return;
        }
        co_yield RoutineYield{};
    }
}

RoutineCoroutine NarratorRoutine(engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (LText* label = s->narratorText.Get()) label->SetText(text);
    if (s->dialogState != DialogState::Narrator) co_yield ToKernelRoutine(s->SetDialogState(DialogState::Narrator));
    co_yield RoutineCoroutine::Share(WaitForTap(screen));
}

RoutineCoroutine LineRoutine(engine::core::ObjectRef<CutsceneScreen> screen, engine::core::ObjectRef<CutsceneCharacterView> view,
                             bool withView, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (LText* label = s->talkText.Get()) label->RawSetText(std::string());
    if (s->dialogState != DialogState::NormalTalk) co_yield ToKernelRoutine(s->SetDialogState(DialogState::NormalTalk));
    if (withView) {
        if (CutsceneCharacterView* speaker = view.Get()) speaker->SetTalking(true);
    }
    if ((s = screen.Get()) == nullptr) co_return;
    s->skipRequested = false;
    LText* label = s->talkText.Get();
    if (s->typingTextHelper && label != nullptr) {
        // The typing runs on the label; a tap stops it early (OutsideClick).
        GuiContext::Current().routines().Start(*label, s->typingTextHelper->TypingTextEnumerator(text ? text->ToString() : std::string()));
        while ((s = screen.Get()) != nullptr && s->typingTextHelper && s->typingTextHelper->active()) co_yield RoutineYield{};
        if (s == nullptr) co_return;
    }
    co_yield RoutineCoroutine::Share(WaitForTap(screen));
}

RoutineCoroutine BubbleRoutine(engine::core::ObjectRef<CutsceneScreen> screen, configs::SceneIdRef target, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (s->dialogState != DialogState::None) co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) == nullptr) co_return;
    EntityController* entity = SceneUtils::TryResolve(target);
    if (entity == nullptr) entity = s->data.entity.Get();
    if (entity != nullptr) {
        s->floatingText = FloatingText::SpawnFloatingText(*entity, text, true, static_cast<std::int32_t>(configs::CharacterAnimationType::Talk),
                                                          false);
    }
    s->skipRequested = false;
    const auto bubbleShown = [&screen]() -> FloatingText* {
        CutsceneScreen* owner = screen.Get();
        FloatingText* bubble = owner != nullptr ? owner->floatingText.Get() : nullptr;
        return bubble != nullptr && !bubble->closing ? bubble : nullptr;
    };
    while (FloatingText* bubble = bubbleShown()) {
        CutsceneScreen* owner = screen.Get();
        if (!owner->skipRequested) {
            co_yield RoutineYield{};
            continue;
        }
        owner->skipRequested = false;
        if (!bubble->textAnimationRunning()) break;
        bubble->SkipText();
        co_yield RoutineYield{};
    }
    if (FloatingText* bubble = bubbleShown()) bubble->Close();
}

RoutineCoroutine FullscreenTextRoutine(engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<korv::localization::Lkey<>> text,
                                       Color background, float duration, AssetReference<tamrows::ObjectTemplate> animation, configs::SceneIdRef target,
                                       float zoomLevel, std::string focusPoint) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    const engine::loop::FrameClock& clock = GuiContext::Current().clock();
    s->skipRequested = false;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(background, 1);
    const double fadedIn = clock.frameTimeDouble + 1;
    if (LText* label = s->middleText.Get()) label->SetText(text);
    s->SetActiveFullScreenAnimation(animation);
    co_yield ToKernelRoutine(s->SetDialogState(DialogState::ScreenCenter));
    const double end = clock.frameTimeDouble + duration;
    while (clock.frameTimeDouble < fadedIn) co_yield RoutineYield{};
    if ((s = screen.Get()) == nullptr) co_return;
    if (target.scene) {
        if (std::shared_ptr<IRoutine> focus = ToKernelRoutine(s->FocusOn(target, zoomLevel, focusPoint, false))) co_yield focus;
    }
    while ((s = screen.Get()) != nullptr && !s->skipRequested && clock.frameTimeDouble < end) co_yield RoutineYield{};
    if (s == nullptr) co_return;
    s->skipRequested = false;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(Color{0, 0, 0, 0}, 0.5f);
    co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) != nullptr) s->SetActiveFullScreenAnimation({});
}

RoutineCoroutine ShowArtRoutine(engine::core::ObjectRef<CutsceneScreen> screen, AssetReference<Sprite> sprite, Color background,
                                bool awaitTap, bool fullscreen, bool hideDialog, float delay) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(background, 0.5f);
    if (hideDialog) co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) == nullptr) co_return;
    engine::ui::SpriteImage* art = s->art.Get();
    const bool artShown = art != nullptr && art->enabled();
    if (!sprite.IsSet()) {
        if (artShown) s->FadeArtTo(Color{1, 1, 1, 0}, false, 0.5f);
        if (engine::ui::SpriteImage* glow = s->rewardGlow.Get()) glow->Owner().SetActive(false);
    } else {
        korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(sprite.assetGuid).Load();
        if (artShown) {
            s->FadeArtTo(Color{0, 0, 0, 1}, false, 0.5f);
            co_yield WaitSeconds{0.5f};
        }
        while (!load.IsCompleted()) co_yield RoutineYield{};
        std::shared_ptr<engine::render::Sprite> loaded = LoadedOrNone(load);
        if ((s = screen.Get()) == nullptr) co_return;
        art = s->art.Get();
        engine::ui::SpriteImage* glow = s->rewardGlow.Get();
        if (art != nullptr) {
            engine::ui::UiRect* rect = art->Rect();
            engine::ui::Canvas* canvas = art->Owner().Get<engine::ui::Canvas>();
            if (fullscreen) {
                co_yield ToKernelRoutine(s->FadeShutters(false));
                if ((s = screen.Get()) == nullptr || (art = s->art.Get()) == nullptr) co_return;
                glow = s->rewardGlow.Get();
                const engine::math::Vector2 size = ScreenSize();
                const float width = std::max(size.x, size.y * 2);
                if (rect != nullptr) rect->sizeDelta = {width, width / 2};
                GuiServices::Current().setAudioMode(AudioMode::FullscreenUi);
                if (glow != nullptr) glow->Owner().SetActive(false);
                if (canvas != nullptr) canvas->ownSorting = false;
            } else {
                if (glow != nullptr) glow->Owner().SetActive(true);
                if (rect != nullptr) rect->sizeDelta = {500, 500};
                if (canvas != nullptr) canvas->ownSorting = true;
            }
            s->SetArtSprite(std::move(loaded));
            art->SetEnabled(true);
            s->FadeArtTo(Color{1, 1, 1, 1}, !fullscreen, 0.5f);
        }
    }
    if (delay > 0) co_yield WaitSeconds{delay};
    if (awaitTap) co_yield RoutineCoroutine::Share(WaitForTap(screen));
    if ((s = screen.Get()) != nullptr) co_yield ToKernelRoutine(s->FadeShutters(true));
}

RoutineCoroutine FadeShuttersRoutine(float seconds) {
    if (seconds > 0) co_yield WaitSeconds{seconds};
}

RoutineCoroutine SplitPanelsRoutine(korv::Task<void> left, korv::Task<void> right) {
    while (!left.IsCompleted() || !right.IsCompleted()) co_yield RoutineYield{};
    for (korv::Task<void>* shown : {&left, &right}) {
        try {
            shown->GetResult();
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
}

RoutineCoroutine FinishRoutine(engine::core::ObjectRef<CutsceneScreen> screen) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (std::shared_ptr<IRoutine> unspawn = ToKernelRoutine(s->Unspawn(std::string()))) co_yield unspawn;
    if ((s = screen.Get()) != nullptr) s->Close();
}

}  // namespace

// --- Starting ---

CutsceneScreen::CutsceneScreen() = default;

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
      rewardGlow(other.rewardGlow) {}

CutsceneScreen::~CutsceneScreen() = default;

korv::Task<void> CutsceneScreen::Show(const configs::Cutscene& cutscene, EntityController* entity, bool popToHome) {
    Data value;
    value.cutscene = cutscene;
    value.entity = entity;
    return AutoScreens::ShowNow(Show(std::move(value), popToHome));
}

korv::Task<void> CutsceneScreen::Show(Data value, bool popToHome) {
    if (!value.cutscene.IsValid()) {
        korv::Logger::Current().LogWarning("Skipping cutscene " + value.cutscene.guid() + " because it is not valid");
        co_return;
    }
    std::shared_ptr<configs::CutsceneInstance> instance = co_await value.cutscene.Load();
    if (!instance) co_return;
    value.cutsceneInstance = instance;
    AwaitableExtensions::Eat(PreloadAssets(instance));
    if (popToHome) {
        if (ScreenController* controller = ScreenController::Instance()) co_await controller->CloseAllScreens();
    }
    GUIPromise<CutsceneScreen> promise = UIScreen<>::ShowRaw<CutsceneScreen>(std::move(value));
    co_await promise.CloseTask();
}

CutsceneScreen* CutsceneScreen::cutsceneActive() { return ActiveScreen().Get(); }

void CutsceneScreen::AddCutsceneListener(ICutsceneScreenStatusListener& listener) {
    auto& listeners = Listeners();
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void CutsceneScreen::RemoveCutsceneListener(ICutsceneScreenStatusListener& listener) { std::erase(Listeners(), &listener); }

bool CutsceneScreen::IsCharacterInvolvedInCutscene(const CharacterEntityBehaviour& character) {
    const CutsceneScreen* active = cutsceneActive();
    return active != nullptr && active->worldActions != nullptr && active->worldActions->IsInvolved(character);
}

korv::Task<void> CutsceneScreen::PreloadAssets(std::shared_ptr<const configs::CutsceneInstance> instance) {
    if (!instance) co_return;
    // This call's own collections: a later call must not empty them while these prefetches run.
    configs::CutsceneAssets assets;
    std::vector<const configs::CutsceneInstance*> cutscenes;
    instance->CollectAsyncAssets(assets, cutscenes);
    std::vector<korv::Task<>> prefetches;
    for (const AssetReference<>& reference : assets.references()) {
        if (reference.IsSet()) prefetches.push_back(quarnel::bundler::Bundler::Prefetch(reference.guid()));
    }
    for (korv::Task<>& prefetch : prefetches) {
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
    if (LText* text = talkText.Get()) typingTextHelper = std::make_unique<TypingTextHelper>(*text);
    ResetVisuals();
    cameraOverlays.clear();
    if (engine::core::SceneObject* parent = cameraOverlaysParent.Get()) {
        for (engine::core::SceneObject* child : parent->Children()) cameraOverlays[child->name] = child;
    }
}

void CutsceneScreen::ResetVisuals() {
    if (engine::ui::SpriteImage* picture = art.Get()) picture->SetEnabled(false);
    if (engine::ui::SpriteImage* glow = rewardGlow.Get()) glow->Owner().SetActive(false);
    if (engine::core::SceneObject* middle = middleContainer.Get()) middle->SetActive(false);
    if (engine::core::SceneObject* narrator = narratorContainer.Get()) narrator->SetActive(false);
    if (typingTextHelper) typingTextHelper->Stop();
}

void CutsceneScreen::Die() {
    ResetVisuals();
    UIScreen<>::Die();
}

korv::Task<void> CutsceneScreen::OnOpen() {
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
    ending_ = false;
    undone_ = false;
    if (WorldController* world = WorldController::Instance()) world->cameraController.RecordZoomLevel();
    if (engine::ui::SpriteImage* picture = art.Get()) picture->color = Color{1, 1, 1, 0};
    if (engine::core::SceneObject* middle = middleContainer.Get()) middle->SetActive(false);
    ActiveScreen() = this;
    NotifyListeners(true);
    PublishAvatarPosition();
    skipRequested = false;
    engine::core::ObjectRef<CutsceneScreen> self = this;
    co_await UIScreen<>::OnOpen();
    CutsceneScreen* s = self.Get();
    if (s == nullptr || s->ending_ || !s->cutscene) co_return;
    s->StartPlayer();
}

void CutsceneScreen::StartPlayer() {
    const std::uint64_t run = ++run_;
    if (!routineHost_) {
        routineHost_ = std::make_shared<detail::CutsceneRoutineHost>(std::make_shared<EngineRoutineHost>(
            GuiContext::Current().routines(), SceneUtils::GetOrAddComponent<RoutineHostComponent>(Owner())));
    }
    engine::core::ObjectRef<CutsceneScreen> self = this;
    auto root = std::make_shared<CutsceneRoot>(ToKernelRoutine(cutscene->Play(*this)), [self, run] {
        if (CutsceneScreen* screen = self.Get()) screen->RunnerStopped(run);
    });
    OutsideRunnerStep([this, root] { cutscenePlayer = AdvancedRoutineRunner::Create(routineHost_, root); });
}

void CutsceneScreen::RunnerStopped(std::uint64_t run) {
    if (ending_ || run != run_) return;
    // A routine of the cutscene threw (the runner has logged it and stopped): nothing would ever
    // close the screen, which holds the popup queue, so the cutscene ends as a halt does.
    korv::Logger::Current().LogError("[CutsceneScreen] The cutscene stopped on an error; closing it");
    OutsideRunnerStep([self = engine::core::ObjectRef<CutsceneScreen>(this)] {
        if (CutsceneScreen* screen = self.Get()) screen->Close();
    });
}

void CutsceneScreen::OutsideRunnerStep(std::function<void()> action) {
    if (routineHost_) {
        routineHost_->RunOutsideStep(std::move(action));
    } else {
        action();
    }
}

void CutsceneScreen::NotifyListeners(bool active) {
    const std::vector<ICutsceneScreenStatusListener*> snapshot = Listeners();
    for (ICutsceneScreenStatusListener* listener : snapshot) {
        if (listener == nullptr) continue;
        // One that went while an earlier one ran is not called.
        if (std::find(Listeners().begin(), Listeners().end(), listener) == Listeners().end()) continue;
        try {
            listener->OnCutsceneStatusChange(active);
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
}

void CutsceneScreen::Deactivate() {
    if (ActiveScreen().Get() != this) return;
    ActiveScreen() = nullptr;
    NotifyListeners(false);
}

void CutsceneScreen::Close() {
    ending_ = true;
    if (worldActions) worldActions->DisposeCleanup();
    Deactivate();
    PublishAvatarPosition();
    UIScreen<>::Close();
}

korv::Task<void> CutsceneScreen::OnClose() {
    ending_ = true;
    if (!undone_) {
        undone_ = true;
        if (worldActions) {
            worldActions->ClearWeather();
            worldActions->DisposeCleanup();
            worldActions->ReleaseCharacters();
        }
        if (FloatingText* bubble = floatingText.Get()) {
            if (!bubble->closing) bubble->Close();
        }
        floatingText = nullptr;
        for (CutsceneSplit* panel : {leftSplit.Get(), rightSplit.Get()}) {
            if (panel != nullptr && panel->Owner().ActiveSelf()) AwaitableExtensions::Eat(panel->Show({}, -1));
        }
        ClearTalkingCharacter();
        Deactivate();
        PublishAvatarPosition();
        OutsideRunnerStep([self = engine::core::ObjectRef<CutsceneScreen>(this)] {
            CutsceneScreen* screen = self.Get();
            if (screen == nullptr || !screen->cutscenePlayer) return;
            std::exchange(screen->cutscenePlayer, nullptr)->Halt();
        });
    }
    engine::core::ObjectRef<CutsceneScreen> self = this;
    WorldController* world = WorldController::Instance();
    GameScene* shown = world != nullptr ? world->currentScene() : nullptr;
    if (shown != nullptr && korv::Profile::current() != nullptr) {
        const std::shared_ptr<configs::SceneData> profileScene = modules::Scenes::InstanceReadonly().scene;
        if (profileScene && profileScene != shown->attachedSceneData.Get()) {
            co_await world->LoadScene(*profileScene, nullptr, WorldServices::Current().sceneChangeLoadingScreen());
        }
    }
    if (CutsceneScreen* s = self.Get()) {
        s->worldActions.reset();
        co_await s->UIScreen<>::OnClose();
    }
}

void CutsceneScreen::OutsideClick() {
    if (typingTextHelper && typingTextHelper->active()) {
        typingTextHelper->Stop();
        return;
    }
    skipRequested = true;
}

void CutsceneScreen::SetData(Data value) {
    if (!value.cutsceneInstance) throw korv::ArgumentException("data", "CutsceneInstance must not be null");
    korv::Logger::Current().Log("Playing cutscene " + value.cutsceneInstance->assetName);
    cutscene = value.cutsceneInstance;
    data = std::move(value);
}

void CutsceneScreen::SkipCutscene() {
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

bool CutsceneScreen::TakeTapRequest() { return std::exchange(skipRequested, false); }

// --- Portraits and dialogue ---

CutsceneCharacterView* CutsceneScreen::ViewAt(std::int32_t slot) const {
    switch (slot) {
        case 0: return leftChar.Get();
        case 1: return rightChar.Get();
        case 2: return leftChar2.Get();
        case 3: return rightChar2.Get();
        default: return nullptr;
    }
}

configs::CutsceneRoutinePtr CutsceneScreen::SetDialogState(DialogState state) { return ToCutsceneRoutine(SetDialogStateRoutine(this, state)); }

void CutsceneScreen::ClearTalkingCharacter() {
    CharacterEntityBehaviour* character = talkingCharacter.Get();
    talkingCharacter = nullptr;
    if (character == nullptr) return;
    character->ClearQueuedAnimation(configs::CharacterAnimationType::Talk);
    if (EntityController* controller = character->EntityBehaviour::controller()) controller->ui().ClearContent();
}

configs::CutsceneRoutinePtr CutsceneScreen::SetCharacter(configs::SwitchCharacter::CharacterCutsceneSlot slot,
                                                         const std::shared_ptr<configs::CharacterData>& character,
                                                         configs::CharacterData::Emotion emotion, const korv::localization::Lkey<>* overrideName,
                                                         configs::CutsceneCharacterAnimation animation, const std::shared_ptr<Icon>& animationIcon) {
    CutsceneCharacterView* view = ViewAt(static_cast<std::int32_t>(slot));
    if (view == nullptr) return nullptr;
    if (character) return ToCutsceneRoutine(view->SetCharacter(character, emotion, animation, animationIcon, overrideName));
    auto hide = [](engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<IRoutine> hiding) -> RoutineCoroutine {
        co_yield hiding;
        CutsceneScreen* s = screen.Get();
        if (s == nullptr) co_return;
        for (std::int32_t i = 0; i < 4; ++i) {
            CutsceneCharacterView* other = s->ViewAt(i);
            if (other != nullptr && other->character) co_return;
        }
        co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    };
    return ToCutsceneRoutine(hide(this, view->HideCharacter()));
}

configs::CutsceneRoutinePtr CutsceneScreen::Talk(configs::CutsceneTextStyle style, const std::shared_ptr<LkeyStory>& text) {
    if (style == configs::CutsceneTextStyle::Narrator) return ToCutsceneRoutine(NarratorRoutine(this, text));
    if (engine::core::SceneObject* dialog = dialogContainer.Get()) dialog->SetActive(true);
    CutsceneCharacterView* view = ViewAt(static_cast<std::int32_t>(style));
    if (view != talking.Get()) {
        if (CutsceneCharacterView* previous = talking.Get()) previous->SetTalking(false);
        talking = view;
    }
    if (view != nullptr && view->character) {
        WorldController* world = WorldController::Instance();
        GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        CharacterEntityBehaviour* walker = nullptr;
        if (scene != nullptr) {
            for (CharacterEntityBehaviour* candidate : scene->GetEntitiesRaw<CharacterEntityBehaviour>(false)) {
                if (candidate->character == view->character) {
                    walker = candidate;
                    break;
                }
            }
        }
        if (walker != nullptr) {
            if (walker != talkingCharacter.Get()) {
                ClearTalkingCharacter();
                const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
                std::shared_ptr<engine::core::SceneObject> templ =
                    content ? GlobalContent::LoadedTemplate(content->miniBubble, "miniBubble") : nullptr;
                const MiniBubble* bubbleTemplate = templ ? templ->Get<MiniBubble>() : nullptr;
                EntityController* controller = walker->EntityBehaviour::controller();
                MiniBubble* bubble =
                    bubbleTemplate != nullptr && controller != nullptr ? controller->ui().SetContent(bubbleTemplate, true, false) : nullptr;
                if (bubble != nullptr) {
                    talkingCharacter = walker;
                    bubble->Show();
                }
            }
            if (walker->attractorPriority < 300 || walker->canInterruptByChatter()) {
                if (worldActions) worldActions->AddInvolvedCharacter(*walker);
                walker->QueueAnimation(configs::CharacterAnimationType::Talk);
            }
        }
    }
    if (LText* label = talkText.Get()) label->SetAlignment(engine::text::TextAlignment::UpperLeft);
    return ToCutsceneRoutine(LineRoutine(this, view, view != nullptr, text));
}

configs::CutsceneRoutinePtr CutsceneScreen::Bubble(const configs::SceneIdRef& target, const std::shared_ptr<LkeyStory>& text) {
    return ToCutsceneRoutine(BubbleRoutine(this, target, text));
}

configs::CutsceneRoutinePtr CutsceneScreen::FullscreenText(const korv::localization::Lkey<>& text, const configs::Color& background, float duration,
                                                           const AssetReference<tamrows::ObjectTemplate>& animation, const configs::SceneIdRef& target,
                                                           float zoomLevel, const std::string& focusPoint) {
    return ToCutsceneRoutine(FullscreenTextRoutine(this, std::make_shared<korv::localization::Lkey<>>(text), ToColor(background), duration, animation,
                                                   target, zoomLevel, focusPoint));
}

void CutsceneScreen::SetActiveFullScreenAnimation(const AssetReference<tamrows::ObjectTemplate>& templ) {
    engine::core::SceneObject* container = fullScreenAnimationContainer.Get();
    if (container == nullptr) return;
    const std::vector<engine::core::SceneObject*> children = container->Children();
    for (engine::core::SceneObject* child : children) engine::core::Destroy(child);
    container->SetActive(templ.IsSet());
    if (!templ.IsSet()) return;
    AwaitableExtensions::Eat([](ObjectTemplateReference reference, engine::core::SceneObject* parent) -> korv::Task<void> {
        co_await BundlerImageUtils::InstantiateAsync(reference, parent);
    }(ObjectTemplateReference(templ.assetGuid), container));
}

configs::CutsceneRoutinePtr CutsceneScreen::ShowArt(const AssetReference<Sprite>& sprite, const configs::Color& background, bool awaitTap,
                                                    bool fullscreen, bool hideDialog, float delay) {
    return ToCutsceneRoutine(ShowArtRoutine(this, sprite, ToColor(background), awaitTap, fullscreen, hideDialog, delay));
}

void CutsceneScreen::SetArtSprite(std::shared_ptr<const engine::render::Sprite> sprite) {
    artSprite_ = std::move(sprite);
    if (engine::ui::SpriteImage* picture = art.Get()) {
        picture->sprite = artSprite_.get();
        picture->MarkMeshDirty();
    }
}

void CutsceneScreen::FadeArtTo(Color colour, bool glow, float duration) {
    engine::ui::SpriteImage* glowImage = rewardGlow.Get();
    if (glow && glowImage != nullptr) glowImage->Owner().SetActive(true);
    engine::ui::SpriteImage* picture = art.Get();
    if (picture == nullptr || !picture->enabled()) return;
    const Color artFrom = picture->color;
    const Color glowFrom = glowImage != nullptr ? glowImage->color : Color{0, 0, 0, 0};
    const Color glowTo = glow ? Color{1, 1, 1, 0.6f} : Color{0, 0, 0, 0};
    engine::core::ObjectRef<engine::ui::SpriteImage> artRef = picture, glowRef = glowImage;
    const auto mix = [](Color from, Color to, float k) {
        return Color{to.r + k * (from.r - to.r), to.g + k * (from.g - to.g), to.b + k * (from.b - to.b), to.a + k * (from.a - to.a)};
    };
    artFade.Start(
        *this,
        [=](float k) {
            const float keep = std::clamp(k, 0.0f, 1.0f);
            if (engine::ui::SpriteImage* a = artRef.Get()) a->color = mix(artFrom, colour, keep);
            if (engine::ui::SpriteImage* g = glowRef.Get()) g->color = mix(glowFrom, glowTo, keep);
        },
        duration);
}

configs::CutsceneRoutinePtr CutsceneScreen::FadeShutters(bool fadeIn) {
    float longest = 0;
    for (const auto& shutter : shutters) {
        if (AnimatedLayoutElement* element = shutter.Get()) longest = std::max(longest, element->Fade(fadeIn, false));
    }
    return ToCutsceneRoutine(FadeShuttersRoutine(longest));
}

std::shared_ptr<Icon> CutsceneScreen::GetRightIconReplacement(const std::shared_ptr<Icon>& icon) const {
    if (!icon) return icon;
    for (const RightIconReplacements& pair : rightIconReplacements) {
        if (pair.from.assetGuid == icon->assetGuid) return std::make_shared<Icon>(pair.to.assetGuid);
    }
    return icon;
}

configs::CutsceneRoutinePtr CutsceneScreen::Finish() { return ToCutsceneRoutine(FinishRoutine(this)); }

configs::CutsceneRoutinePtr CutsceneScreen::ShowSplitPanels(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right,
                                                            float ratio) {
    korv::Task<void> leftShown = leftSplit.Get() != nullptr ? leftSplit->Show(left, ratio) : korv::Task<void>::Completed();
    korv::Task<void> rightShown = rightSplit.Get() != nullptr ? rightSplit->Show(right, ratio) : korv::Task<void>::Completed();
    return ToCutsceneRoutine(SplitPanelsRoutine(std::move(leftShown), std::move(rightShown)));
}

// --- The world operations ---

configs::CutsceneRoutinePtr CutsceneScreen::FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint,
                                                    bool animate) {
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

korv::Task<void> ShowCutsceneLater::ShowScreen() { return CutsceneScreen::Show(cutscene, entity.Get(), true); }

// --- Start-up ---

void InstallCutsceneServices(WorldServices& services) {
    services.showCutscene = [](const configs::Cutscene& cutscene, EntityController* entity, bool popToHome) {
        AwaitableExtensions::Eat(CutsceneScreen::Show(cutscene, entity, popToHome));
    };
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
    types.Component<CutsceneScreen>("CutsceneScreen");
    types.Component<CutsceneCharacterView>("CutsceneCharacterView");
    types.Component<CutsceneCharacterAnimationView>("CutsceneCharacterAnimationView");
    types.Component<CutsceneSplit>("CutsceneSplit");
    types.Component<CutsceneObliqueImage>("CutsceneObliqueImage");
    types.Component<CutsceneObliqueLine>("CutsceneObliqueLine");
}

}  // namespace tamrows::client
