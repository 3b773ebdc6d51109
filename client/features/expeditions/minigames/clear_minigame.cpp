/*
 * Runs the clearing game from the map tap to the win: the tap opens the screen, SetData starts a
 * coroutine that copies the content into the container, and the field's completion event ends the
 * game. A dragged brush hands its pointer data and a tip offset to the field, which does the
 * clearing, and tells the screen when the drag starts and ends so that the hint timer stops or
 * restarts. OnBeginDrag measures the offsets OnDrag relies on, so it has to come first. Coroutines
 * and callbacks keep object references and resolve them again later, since the object may be gone
 * by then.
 */
#include "client/features/expeditions/minigames/clear_minigame.h"

#include <exception>
#include <string>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/gui/text/lkey_field.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/audio_utils.h"
#include "client/scene/scene_utils.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/ui/canvas.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// Puts `node` at a world point (a rect's anchored position with it).
void PlaceAt(engine::core::SceneObject& node, engine::math::Vector3 world) {
    // Without a parent, local and world space are the same, so the point is used as it is.
    const engine::core::SceneObject* parent = node.Parent();
    MoveLocal(node, parent != nullptr ? parent->ToLocalPoint(world) : world);
}

}  // namespace

// ---- ClearMinigame ----

void ClearMinigame::Tap(engine::ui::PointerData*) { (void)ClearMinigameScreen::Show(*this); }

// ---- ClearBrush ----

ClearBrush::ClearBrush(const ClearBrush& other)
    : BoundView(other), clearPoint(other.clearPoint), clearField(other.clearField), brushStartSound(other.brushStartSound),
      brushDragSound(other.brushDragSound), brushReleaseSound(other.brushReleaseSound), dragAnimation(other.dragAnimation) {}

void ClearBrush::OnPointerDown(engine::ui::PointerData&) { AudioUtils::PlayUi(brushStartSound); }

void ClearBrush::OnBeginDrag(engine::ui::PointerData& data) {
    engine::core::SceneObject& self = Owner();
    const engine::ui::UiRect* rect = self.Get<engine::ui::UiRect>();
    // The rect is placed first so that the position read next is the laid-out one; it is also
    // where the brush returns on release.
    if (rect != nullptr) rect->Place();
    _startPosition = self.Position();
    std::optional<engine::math::Vector3> grabbed;
    if (rect != nullptr) grabbed = engine::ui::ScreenToWorldInRect(*rect, data.position, data.pressCamera.Get());
    // Keeping the grab distance stops the brush from jumping its pivot to the finger. With no hit
    // on the rect's plane the offset is zero and the pivot follows the pointer.
    _dragOffset = grabbed ? _startPosition - *grabbed : engine::math::Vector3{};
    const engine::ui::UiRect* tip = clearPoint.Get();
    // Measured in screen pixels before the brush moves. With the pointer at (100, 200) and the tip
    // at (130, 260) the offset is (30, 60), so a drag to (150, 200) clears at (180, 260).
    _clearOffset = tip != nullptr ? SceneUtils::GetScreenPos(tip->Owner()) - data.position : engine::math::Vector2{};
    if (ClearMinigameScreen* screen = owner()) screen->OnMoveStart();
    (void)dragAnimation.Play();
}

void ClearBrush::OnDrag(engine::ui::PointerData& data) {
    _isDraging = true;
    engine::core::SceneObject& self = Owner();
    // Two steps: the brush goes exactly under the pointer, then shifts by the world offset from
    // the grab. The offset is added to the fresh position, so it does not build up over a drag.
    SceneUtils::SetScreenPos(self, data.position);
    PlaceAt(self, self.Position() + _dragOffset);
    if (ClearField* field = clearField.Get()) field->OnBrushMoved(data, _clearOffset);
}

void ClearBrush::OnEndDrag(engine::ui::PointerData&) {
    PlaceAt(Owner(), _startPosition);
    if (engine::audio::Source* source = _audio.Get()) source->Stop();
    AudioUtils::PlayUi(brushReleaseSound);
    if (ClearMinigameScreen* screen = owner()) screen->OnMoveFinished();
    if (ClearField* field = clearField.Get()) field->OnBrushDropped();
    dragAnimation.StopAndReset();
}

void ClearBrush::OnEnabled() {
    // A clip already loaded or still loading is not requested again; after a failed load both
    // checks pass, so the next enabling tries once more.
    if (!dragClip_ && !loading_ && brushDragSound.IsSet()) AwaitableExtensions::Eat(LoadDragClip());
}

korv::Task<void> ClearBrush::LoadDragClip() {
    // The brush can be destroyed during the load, so members are touched afterwards only through
    // this reference.
    const engine::core::ObjectRef<ClearBrush> self(this);
    loading_ = true;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = co_await brushDragSound.Load(false);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("The brush's drag sound did not load: ") + error.what());
    }
    if (ClearBrush* brush = self.Get()) {
        // Cleared after a failure too, with a null clip stored; otherwise no later load could
        // start.
        brush->loading_ = false;
        brush->dragClip_ = std::move(clip);
    }
}

void ClearBrush::OnFrameEnd() {
    // Acts only on a change between moving and still. An idle first frame sets the pause flag, the
    // first frame with a drag starts the loop, further moving frames do nothing, and the first
    // still frame lets the loop run out.
    if (_isDraging && _pauseDraging) {
        _pauseDraging = false;
        _audio = AudioUtils::PlayUi(dragClip_, true);
    } else if (!_isDraging && !_pauseDraging) {
        _pauseDraging = true;
        // The current loop plays out; a source handed to another sound since is left alone.
        engine::audio::Source* source = _audio.Get();
        if (source != nullptr && dragClip_ && source->clip == dragClip_->clip) source->loop = false;
    }
    // OnDrag has to set this again in the next frame for the brush to count as moving.
    _isDraging = false;
}

// ---- ClearMinigameScreen ----

GUIPromise<ClearMinigameScreen> ClearMinigameScreen::Show(ClearMinigame& minigame) {
    const engine::core::ObjectRef<ClearMinigame> target(&minigame);
    return ShowRaw<ClearMinigameScreen>([target](ClearMinigameScreen& screen) {
        if (ClearMinigame* behaviour = target.Get()) screen.SetData(*behaviour);
    });
}

void ClearMinigameScreen::SetData(ClearMinigame& data) {
    MinigameScreen::SetData(data);
    AwaitableExtensions::Eat(ApplyContent(engine::core::ObjectRef<ClearMinigame>(&data)));
}

korv::Task<void> ClearMinigameScreen::ApplyContent(engine::core::ObjectRef<ClearMinigame> data) {
    const engine::core::ObjectRef<ClearMinigameScreen> self(this);
    {
        // Held to the end of this block, across the load, and released on the early returns as
        // well; the preset below is applied after it is released.
        const expeditions::ScreenLockHold lock;
        DestroyContent();
        ClearMinigame* behaviour = data.Get();
        if (behaviour == nullptr) co_return;
        // Copied before the wait, so the load does not depend on the behaviour staying alive.
        const ObjectTemplateReference reference = behaviour->minigameContent;
        engine::core::SceneObject* made = nullptr;
        try {
            made = co_await BundlerImageUtils::InstantiateAsync(reference, container.Get(), false);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("The clearing game's content did not load: ") + error.what());
        }
        ClearMinigameScreen* screen = self.Get();
        if (screen == nullptr) {
            // No screen is left to own the copy, so it is destroyed here.
            if (made != nullptr) engine::core::Destroy(made);
            co_return;
        }
        screen->minigameContent = made;
        if (made != nullptr) {
            made->SetActive(true);
            if (ClearField* field = made->FindInChildren<ClearField>(true)) {
                // The subscription lives in the screen and is dropped by DestroyContent; the
                // listener resolves the screen when called.
                screen->complete_ = field->clearComplete.AddListener([self] {
                    if (ClearMinigameScreen* open = self.Get()) open->OnGameComplete();
                });
            }
        }
    }
    // Both are looked up again because the wait may have outlived either. A failed load still gets
    // here, so the preset applies even without content.
    ClearMinigameScreen* screen = self.Get();
    ClearMinigame* behaviour = data.Get();
    if (screen == nullptr || behaviour == nullptr) co_return;
    screen->preset = behaviour->preset;
    if (screen->preset != nullptr) {
        if (ScenePresetManager* manager = ScenePresetManager::Instance()) manager->SetCutScenePreset(screen->preset);
    }
}

void ClearMinigameScreen::StartGame() {
    MinigameScreen::StartGame();
    ShowHint();
}

void ClearMinigameScreen::ShowHint() {
    if (engine::core::SceneObject* shown = hint.Get()) shown->SetActive(true);
    if (SimpleAnimation* animation = hintAnimation.Get()) animation->Play();
}

void ClearMinigameScreen::HideHint() {
    engine::core::SceneObject* shown = hint.Get();
    // An inactive hint is left alone, its animation included.
    if (shown == nullptr || !shown->ActiveSelf()) return;
    if (SimpleAnimation* animation = hintAnimation.Get()) animation->Stop();
    shown->SetActive(false);
}

void ClearMinigameScreen::OnMoveStart() {
    if (hintPending_) GuiContext::Current().routines().Stop(hintTimer_);
    hintPending_ = false;
    HideHint();
}

void ClearMinigameScreen::OnMoveFinished() {
    // A timer still pending is replaced, so the delay counts from the latest release and only one
    // hint is due.
    if (hintPending_) GuiContext::Current().routines().Stop(hintTimer_);
    hintPending_ = true;
    hintTimer_ = GuiContext::Current().routines().Start(*this, HintAfterDelay());
    // No routine was started, so there is nothing for a later call to stop.
    if (!hintTimer_) hintPending_ = false;
}

engine::loop::RoutineTask ClearMinigameScreen::HintAfterDelay() {
    co_yield engine::loop::Seconds(kHintDelay);
    // Cleared before showing, so that a later drag or close does not stop a timer that has already
    // run out.
    hintPending_ = false;
    ShowHint();
}

void ClearMinigameScreen::OnGameComplete() { Complete(); }

void ClearMinigameScreen::OutsideClick() {
    if (isFinished) {
        MinigameScreen::OutsideClick();
    } else {
        ShowHint();
    }
}

void ClearMinigameScreen::Close() {
    // The world's preset is reset before the base close, whether or not the load got far enough to
    // set one.
    if (ScenePresetManager* manager = ScenePresetManager::Instance()) manager->SetCutScenePreset(nullptr);
    preset = nullptr;
    if (hintPending_) GuiContext::Current().routines().Stop(hintTimer_);
    hintPending_ = false;
    HideHint();
    DestroyContent();
    MinigameScreen::Close();
}

void ClearMinigameScreen::DestroyContent() {
    // The listener goes before the content, so the old field can no longer win the game for this
    // screen.
    complete_ = {};
    if (engine::core::SceneObject* content = minigameContent.Get()) engine::core::Destroy(content);
    minigameContent = nullptr;
}

void RegisterClearMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<ClearMinigame>("ClearMinigame");
    types.Component<ClearField>("ClearField");
    types.Component<ClearBrush>("ClearBrush");
    types.Component<ClearMinigameScreen>("ClearMinigameScreen");
    // These two can be called by name from authored events; changing a string breaks the content
    // that uses it.
    types.Invokable<ClearField>("OnFinishAnimationComplete", &ClearField::OnFinishAnimationComplete);
    types.Invokable<ClearField>("Complete", &ClearField::Complete);
}

}  // namespace tamrows::client
